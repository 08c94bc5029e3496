/*
 * Builds shaders from short source strings and checks what is read out of the text: uniform names,
 * the transparent marker, the cut marker and the use of a light count. No display is opened, so
 * none of it needs a GL context. The last two tests also ask for variants, which come back as
 * plain pointers the caller does not delete. A variant is made once per shader and request, and a
 * variant asked for another returns itself.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

using engine::Shader;

TEST(ShaderProperties, UniformNamesComeFromDeclarationsOnly) {
    // The traps are a precision word before the type, an array size or a space after the name,
    // uniforms inside both kinds of comment, an input, and a variable whose name merely begins
    // with the word uniform.
    const Shader shader("Test",
                        "uniform mat4 _Model;\n"
                        "uniform highp vec4 _MainTex_ST;\n"
                        "// uniform vec4 _Commented;\n"
                        "/* uniform float _Blocked; */\n"
                        "in vec3 position;\n",
                        "uniform sampler2D _MainTex;\n"
                        "uniform lowp vec4 _Lights[4];\n"
                        "uniform float _Shininess ;\n"
                        "float uniformish = 1.0;\n");
    EXPECT_EQ(shader.properties(), (std::set<std::string>{"_Model", "_MainTex_ST", "_MainTex",
                                                          "_Lights", "_Shininess"}));
    EXPECT_FALSE(shader.transparent());

    auto lit = std::make_shared<Shader>("Lit", "uniform vec4 _Color;", "void main() {}");
    engine::Material m("m", lit);
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_FALSE(m.HasProperty("_Diffuse")) << "with a shader, only its uniforms count";
}

TEST(ShaderProperties, QueueMarkerPutsAShaderInTheTransparentPass) {
    // The spaces are optional, but the marker must stand in a comment and its value must be the
    // whole word, so transparentish does not count.
    const struct {
        const char* source;
        bool transparent;
    } cases[] = {
        {"// queue: transparent\n", true},   {"//queue:transparent", true},
        {"// queue: transparentish", false}, {"// queue: opaque", false},
        {"queue: transparent", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(Shader("S", c.source, "").transparent(), c.transparent);
    }
}

TEST(ShaderProperties, CutMarkerNamesTheTextureAndTheVariantWithoutItDefinesTheSwitch) {
    const struct {
        const char* source;
        const char* cut;
    } cases[] = {
        {"#version 300 es\n// cut: _Diffuse\nvoid main() {}\n", "_Diffuse"},
        {"//cut:_Mask", "_Mask"},
        {"// cut:\n", ""},
        {"cut: _Diffuse", ""},
        {"// the cut: _Diffuse", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Shader shader("S", "#version 300 es\nvoid main() {}\n", c.source);
        EXPECT_EQ(shader.cutTexture(), c.cut);
        Shader* variant = shader.withoutCut();
        // An empty name means there is nothing to cut, so the shader serves as its own variant.
        if (!*c.cut) {
            EXPECT_EQ(variant, &shader);
            continue;
        }
        ASSERT_NE(variant, &shader);
        EXPECT_EQ(shader.withoutCut(), variant) << "made once";
        EXPECT_EQ(variant->cutTexture(), "");
        EXPECT_EQ(variant->withoutCut(), variant);
        // The define follows a leading #version line, which must stay first.
        for (const std::string* source : {&variant->vertexSource(), &variant->fragmentSource()}) {
            // Searching backwards from position 0 can only match at the start, so this tests for a
            // prefix. After "#version 300 es" the newline is at index 15 and the define must start
            // at 16; without a version line it must start at 0.
            const bool versioned = source->rfind("#version", 0) == 0;
            const std::size_t line = versioned ? source->find('\n') + 1 : 0;
            EXPECT_EQ(source->compare(line, 22, "#define ENGINE_NO_CUT\n"), 0) << *source;
        }
        EXPECT_EQ(variant->properties(), shader.properties());
    }
}

TEST(ShaderProperties, ShadersThatCountLightsGetOneVariantPerCount) {
    Shader counting("S", "#version 300 es\nvoid main() {}\n",
                    "#version 300 es\n"
                    "void main() { for (int i = 0; i < ENGINE_LIGHT_COUNT; ++i) {} }\n");
    Shader plain("P", "void main() {}", "void main() {}");
    EXPECT_TRUE(counting.countsLights());
    EXPECT_FALSE(plain.countsLights());
    EXPECT_EQ(plain.forLights(2), &plain);
    // The cases mark the ends of the accepted range: 0 and 4 still get a variant, while -1 and 5
    // return the shader itself.
    const struct {
        int count;
        bool variant;
    } cases[] = {{0, true}, {3, true}, {4, true}, {-1, false}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Shader* variant = counting.forLights(c.count);
        if (!c.variant) {
            EXPECT_EQ(variant, &counting);
            continue;
        }
        ASSERT_NE(variant, &counting);
        EXPECT_EQ(counting.forLights(c.count), variant) << "made once";
        EXPECT_EQ(variant->forLights(1), variant);
        const std::string define =
            "#version 300 es\n#define ENGINE_LIGHT_COUNT " + std::to_string(c.count) + "\n";
        // The define must follow the version line in both stages, although only the fragment
        // source uses the count.
        EXPECT_EQ(variant->fragmentSource().rfind(define, 0), 0u) << variant->fragmentSource();
        EXPECT_EQ(variant->vertexSource().rfind(define, 0), 0u) << variant->vertexSource();
    }
    EXPECT_NE(counting.forLights(1), counting.forLights(2));
}
