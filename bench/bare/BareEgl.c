/* bare_egl: the floor of a headless run — an EGL surfaceless GLES 3 context, a framebuffer
 * of the asked size, the bare scene drawn for N frames with one in flight (each frame's end
 * waits for the frame before it, as a swap chain and the game's headless display do),
 * optionally the last written as a PNG. With --times it prints the median steady frame. */
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "BareScene.h"

int main(int argc, char** argv) {
    BareOptions o;
    if (!BareParse(argc, argv, &o)) return 2;
    PFNEGLGETPLATFORMDISPLAYEXTPROC getDisplay =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    EGLDisplay display =
        getDisplay ? getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL)
                   : EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, NULL, NULL)) {
        fprintf(stderr, "bare_egl: no surfaceless EGL display\n");
        return 1;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                       0, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        fprintf(stderr, "bare_egl: no GLES 3 config\n");
        return 1;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        fprintf(stderr, "bare_egl: no GLES 3 context\n");
        return 1;
    }
    GLuint framebuffer, renderbuffers[2];
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(2, renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, o.width, o.height);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, o.width, o.height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffers[1]);

    BareScene scene;
    BareSceneMake(&scene, o.triangles, o.draws);
    double* seconds = malloc(sizeof(double) * (size_t)o.frames);
    GLsync inFlight = NULL;
    for (int f = 0; f < o.frames; ++f) {
        const double start = BareNow();
        BareSceneDraw(&scene, o.width, o.height);
        GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        if (inFlight) {
            glClientWaitSync(inFlight, GL_SYNC_FLUSH_COMMANDS_BIT, UINT64_MAX);
            glDeleteSync(inFlight);
        } else {
            glFlush();
        }
        inFlight = drawn;
        /* The first frame pays for shader compilation: it is waited for whole. */
        if (f == 0) {
            glClientWaitSync(inFlight, GL_SYNC_FLUSH_COMMANDS_BIT, UINT64_MAX);
            glDeleteSync(inFlight);
            inFlight = NULL;
        }
        seconds[f] = BareNow() - start;
    }
    if (inFlight) {
        glClientWaitSync(inFlight, GL_SYNC_FLUSH_COMMANDS_BIT, UINT64_MAX);
        glDeleteSync(inFlight);
    }
    int status = 0;
    if (o.png && !BareWritePng(o.png, o.width, o.height)) status = 1;
    if (o.times) BarePrintMedian(seconds, o.frames);
    free(seconds);
    /* Ends as the game ends: output flushed, nothing torn down (the driver's teardown
     * would be a cost the game does not pay). */
    fflush(NULL);
    _Exit(status);
}
