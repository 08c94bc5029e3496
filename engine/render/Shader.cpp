#include "engine/render/Shader.h"

#include <regex>

namespace engine {

namespace {
void CollectUniforms(const std::string& source, std::set<std::string>& out) {
    // "uniform <precision>? <type> <name>[<array>]?;" — declarations only, one per line.
    static const std::regex uniform(
        R"(\buniform\s+(?:(?:lowp|mediump|highp)\s+)?\w+\s+(\w+)\s*(?:\[[^\]]*\])?\s*;)");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), uniform);
         it != std::sregex_iterator(); ++it)
        out.insert((*it)[1].str());
}
}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)) {
    CollectUniforms(vertexSource_, properties_);
    CollectUniforms(fragmentSource_, properties_);
}

}  // namespace engine
