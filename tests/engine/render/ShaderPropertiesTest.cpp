#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

using engine::Shader;

TEST(ShaderProperties, UniformNamesComeFromDeclarationsOnly) {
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
