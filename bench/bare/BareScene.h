/* BareScene: what the bare start and frame programs draw — a lit grid of the asked
 * triangle count in the asked number of draws, filling the middle of the picture as the
 * shoe does — and the options and timing they share. The floor the game is measured
 * against: nothing here but GLES 3 calls, one shader, one buffer. */
#pragma once

#include <GLES3/gl3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <spng.h>

typedef struct {
    int width, height;
    int triangles, draws, frames;
    const char* png; /* written from the last frame when set */
    int times;       /* print the median steady frame in ms */
} BareOptions;

static int BareParse(int argc, char** argv, BareOptions* o) {
    o->width = 1280, o->height = 720, o->triangles = 22000, o->draws = 20, o->frames = 1;
    o->png = NULL, o->times = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : NULL;
        if (!strcmp(a, "--times")) o->times = 1;
        else if (v && !strcmp(a, "--size") && sscanf(v, "%dx%d", &o->width, &o->height) == 2) ++i;
        else if (v && !strcmp(a, "--triangles")) o->triangles = atoi(v), ++i;
        else if (v && !strcmp(a, "--draws")) o->draws = atoi(v), ++i;
        else if (v && !strcmp(a, "--frames")) o->frames = atoi(v), ++i;
        else if (v && !strcmp(a, "--png")) o->png = v, ++i;
        else {
            fprintf(stderr,
                    "usage: %s [--size WxH] [--triangles T] [--draws D] [--frames N] "
                    "[--png FILE] [--times]\n",
                    argv[0]);
            return 0;
        }
    }
    if (o->width < 1 || o->height < 1 || o->triangles < 2 || o->draws < 1 || o->frames < 1) {
        fprintf(stderr, "%s: sizes and counts must be positive\n", argv[0]);
        return 0;
    }
    return 1;
}

static double BareNow(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

typedef struct {
    GLuint program, vao, vbo, ibo;
    GLint lightLocation;
    int indexCount, draws;
} BareScene;

static GLuint BareCompile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, NULL);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, NULL, log);
        fprintf(stderr, "bare: shader: %s\n", log);
        exit(1);
    }
    return s;
}

/* A gently bent grid of `triangles` (rounded to whole quads) over the middle of the view,
 * drawn in `draws` equal index ranges with per-pixel diffuse light. */
static void BareSceneMake(BareScene* s, int triangles, int draws) {
    static const char* vs =
        "#version 300 es\n"
        "layout(location=0) in vec3 p; layout(location=1) in vec3 n;\n"
        "out vec3 v_n;\n"
        "void main() { v_n = n; gl_Position = vec4(p.xy, p.z * 0.5 + 0.5, 1.0); }\n";
    static const char* fs =
        "#version 300 es\nprecision highp float;\n"
        "uniform vec3 light; in vec3 v_n; out vec4 color;\n"
        "void main() { float d = max(dot(normalize(v_n), light), 0.0);\n"
        "  color = vec4(vec3(0.2) + vec3(0.8, 0.6, 0.6) * d, 1.0); }\n";
    s->program = glCreateProgram();
    glAttachShader(s->program, BareCompile(GL_VERTEX_SHADER, vs));
    glAttachShader(s->program, BareCompile(GL_FRAGMENT_SHADER, fs));
    glLinkProgram(s->program);
    s->lightLocation = glGetUniformLocation(s->program, "light");

    int quads = triangles / 2, columns = 1;
    while (columns * columns < quads) ++columns;
    const int rows = (quads + columns - 1) / columns;
    const int vx = columns + 1, vy = rows + 1;
    float* vertices = malloc(sizeof(float) * 6 * (size_t)vx * (size_t)vy);
    for (int j = 0; j < vy; ++j)
        for (int i = 0; i < vx; ++i) {
            float* v = vertices + 6 * ((size_t)j * vx + i);
            const float u = (float)i / columns, w = (float)j / rows;
            v[0] = -0.6f + 1.2f * u, v[1] = -0.5f + 1.0f * w;
            v[2] = 0.2f * (u - 0.5f) * (u - 0.5f);
            v[3] = 0.4f * (u - 0.5f), v[4] = 0.2f, v[5] = -1.0f;
        }
    unsigned* indices = malloc(sizeof(unsigned) * 6 * (size_t)quads);
    for (int q = 0; q < quads; ++q) {
        const unsigned i = (unsigned)(q % columns), j = (unsigned)(q / columns);
        const unsigned a = j * vx + i, b = a + 1, c = a + vx, d = c + 1;
        const unsigned quad[6] = {a, d, c, a, b, d}; /* counter-clockwise: front */
        memcpy(indices + 6 * q, quad, sizeof quad);
    }
    s->indexCount = 6 * quads;
    s->draws = draws;
    glGenVertexArrays(1, &s->vao);
    glBindVertexArray(s->vao);
    glGenBuffers(1, &s->vbo);
    glBindBuffer(GL_ARRAY_BUFFER, s->vbo);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(sizeof(float) * 6 * (size_t)vx * vy), vertices,
                 GL_STATIC_DRAW);
    glGenBuffers(1, &s->ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(sizeof(unsigned) * s->indexCount), indices,
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, (const void*)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, (const void*)12);
    free(vertices);
    free(indices);
}

static void BareSceneDraw(const BareScene* s, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.9f, 0.84f, 0.85f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glUseProgram(s->program);
    glUniform3f(s->lightLocation, 0.3f, 0.5f, -0.81f);
    glBindVertexArray(s->vao);
    /* Whole triangles per draw, the last draw takes the rest. */
    const int per = s->indexCount / 3 / s->draws * 3;
    for (int d = 0; d < s->draws; ++d) {
        const int first = d * per;
        const int count = d == s->draws - 1 ? s->indexCount - first : per;
        if (count > 0)
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                           (const void*)(sizeof(unsigned) * (size_t)first));
    }
}

static int BareCompareDoubles(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

/* Median of the frames after the first (which pays for shader compilation). */
static void BarePrintMedian(double* seconds, int frames) {
    if (frames < 2) return;
    qsort(seconds + 1, (size_t)(frames - 1), sizeof(double), BareCompareDoubles);
    printf("frame_ms: %.3f\n", 1000.0 * seconds[1 + (frames - 1) / 2]);
}

/* Reads the frame back as RGB and writes it as a PNG, top row first, as a screenshot is:
 * through libspng at the game's settings (level 3, no filter), so the floor encodes alike. */
static int BareWritePng(const char* path, int width, int height) {
    const size_t stride = (size_t)width * 4;
    unsigned char* rgba = malloc(stride * (size_t)height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const size_t rowBytes = (size_t)width * 3;
    unsigned char* rgb = malloc(rowBytes * (size_t)height);
    for (int y = 0; y < height; ++y) /* GL's rows run from the bottom */
        for (int x = 0; x < width; ++x)
            memcpy(rgb + (size_t)y * rowBytes + 3 * (size_t)x,
                   rgba + (size_t)(height - 1 - y) * stride + 4 * (size_t)x, 3);
    free(rgba);
    int ok = 0;
    FILE* file = fopen(path, "wb");
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    if (file && ctx) {
        struct spng_ihdr ihdr = {0};
        ihdr.width = (uint32_t)width, ihdr.height = (uint32_t)height;
        ihdr.bit_depth = 8, ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
        spng_set_png_file(ctx, file);
        spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 3);
        spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
        ok = spng_set_ihdr(ctx, &ihdr) == 0 &&
             spng_encode_image(ctx, rgb, rowBytes * (size_t)height, SPNG_FMT_PNG,
                               SPNG_ENCODE_FINALIZE) == 0;
    }
    spng_ctx_free(ctx);
    if (file && fclose(file) != 0) ok = 0;
    free(rgb);
    if (!ok) fprintf(stderr, "bare: cannot write %s\n", path);
    return ok;
}
