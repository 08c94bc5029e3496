// Headless backend: an EGL context without any surface (Mesa's surfaceless platform),
// drawing into a framebuffer object of the chosen size.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/platform/Display.h"
#include "engine/platform/GL.h"

namespace engine {

namespace {

class HeadlessDisplay final : public Display {
public:
    HeadlessDisplay(int width, int height) : width_(width), height_(height) {
        if (width <= 0 || height <= 0)
            throw std::invalid_argument("headless display: size must be positive");
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            display_ =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY) Fail("no surfaceless EGL display");
        if (!eglInitialize(display_, nullptr, nullptr)) Fail("eglInitialize failed");
        if (!eglBindAPI(EGL_OPENGL_ES_API)) Fail("eglBindAPI(GLES) failed");
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                           EGL_SURFACE_TYPE, 0, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1)
            Fail("no EGL config for GLES 3");
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION,
                                            0, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
        if (context_ == EGL_NO_CONTEXT) Fail("eglCreateContext(GLES 3.0) failed");
        MakeCurrent();

        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(2, renderbuffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  renderbuffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  renderbuffers_[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Fail("offscreen framebuffer incomplete");
        Resized(width, height, 96.0f);
    }

    ~HeadlessDisplay() override {
        if (context_ != EGL_NO_CONTEXT) {
            MakeCurrent();
            WaitForFrameInFlight();
            glDeleteFramebuffers(1, &framebuffer_);
            glDeleteRenderbuffers(2, renderbuffers_);
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display_, context_);
        }
        // The display connection is shared by the process; Mesa keeps it cheap to leave.
    }

    bool headless() const override { return true; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    float dpi() const override { return 96.0f; }
    unsigned framebuffer() const override { return framebuffer_; }
    // Keeps one frame in flight, as a window's swap chain does: the frame just drawn goes
    // to the rasterizer and the one before it is waited for, so the next frame's update
    // and draw calls overlap this one's rasterization (waiting for each frame left the
    // rasterizer idle meanwhile). Never waiting would let a software renderer queue every
    // flushed frame in memory. Reading pixels back still waits for the frame it reads.
    void Present() override {
        GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        WaitForFrameInFlight();
        inFlight_ = drawn;
    }
    void MakeCurrent() override {
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
            Fail("eglMakeCurrent failed");
    }

private:
    void WaitForFrameInFlight() {
        if (!inFlight_) return;
        while (glClientWaitSync(inFlight_, 0, kSecond) == GL_TIMEOUT_EXPIRED) {
        }
        glDeleteSync(inFlight_);
        inFlight_ = nullptr;
    }
    static constexpr GLuint64 kSecond = 1000000000;

    [[noreturn]] void Fail(const std::string& what) {
        throw std::runtime_error("headless display: " + what + " (EGL error 0x" +
                                 ToHex(eglGetError()) + ")");
    }
    static std::string ToHex(EGLint v) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%04x", static_cast<unsigned>(v));
        return buffer;
    }

    int width_, height_;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    GLuint framebuffer_ = 0;
    GLuint renderbuffers_[2] = {0, 0};
    GLsync inFlight_ = nullptr;  // the frame presented last, until it is drawn
};

}  // namespace

std::unique_ptr<Display> Display::CreateHeadless(int width, int height) {
    return std::make_unique<HeadlessDisplay>(width, height);
}

}  // namespace engine
