#include "engine/render/Shader.h"

#include <map>
#include <regex>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Resources.h"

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
    static const std::regex queue(R"(//\s*queue:\s*transparent\b)");
    transparent_ = std::regex_search(vertexSource_, queue) || std::regex_search(fragmentSource_, queue);
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const auto vertex = Resources::Resolve("shaders/" + name, {".vert"});
    const auto fragment = Resources::Resolve("shaders/" + name, {".frag"});
    if (!vertex || !fragment) {
        Log::Error("Shader::Find: no shader '" + name + "' under " + Resources::assetsPath() +
                   "/shaders");
        return nullptr;
    }
    auto shader = std::make_shared<Shader>(name, FileSystem::ReadFile(*vertex),
                                           FileSystem::ReadFile(*fragment));
    cache.emplace(name, shader);
    return shader;
}

}  // namespace engine
