#include "engine/render/Shader.h"

#include <cctype>
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Resources.h"

namespace engine {

namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The words of a source, comments skipped, with ';' '[' ']' as words of their own.
std::vector<std::string_view> Words(std::string_view src) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < src.size()) {
        const char c = src[i];
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string_view::npos) break;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i + 2);
            if (i == std::string_view::npos) break;
            i += 2;
        } else if (IsWordChar(c)) {
            std::size_t j = i;
            while (j < src.size() && IsWordChar(src[j])) ++j;
            words.push_back(src.substr(i, j - i));
            i = j;
        } else {
            if (c == ';' || c == '[' || c == ']') words.push_back(src.substr(i, 1));
            ++i;
        }
    }
    return words;
}

// "uniform [precision] type name[array];": the name is the last word before ';' or '['.
void CollectUniforms(const std::string& source, std::set<std::string>& out) {
    const std::vector<std::string_view> w = Words(source);
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (w[i] != "uniform") continue;
        std::size_t j = i + 1;
        while (j < w.size() && w[j] != ";" && w[j] != "[") ++j;
        if (j < w.size() && j >= i + 3) out.insert(std::string(w[j - 1]));
    }
}

// A "// queue: transparent" line marks a shader for the transparent pass.
bool MarkedTransparent(const std::string& source) {
    for (std::size_t at = source.find("//"); at != std::string::npos;
         at = source.find("//", at + 2)) {
        std::size_t k = at + 2;
        while (k < source.size() && (source[k] == ' ' || source[k] == '\t')) ++k;
        if (source.compare(k, 6, "queue:") != 0) continue;
        k += 6;
        while (k < source.size() && (source[k] == ' ' || source[k] == '\t')) ++k;
        if (source.compare(k, 11, "transparent") == 0 &&
            (k + 11 >= source.size() || !IsWordChar(source[k + 11])))
            return true;
    }
    return false;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)) {
    CollectUniforms(vertexSource_, properties_);
    CollectUniforms(fragmentSource_, properties_);
    transparent_ = MarkedTransparent(vertexSource_) || MarkedTransparent(fragmentSource_);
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
