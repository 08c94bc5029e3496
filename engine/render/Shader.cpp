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

// The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The words of a source, comments skipped, with ';' '[' ']' as words of their own.
std::vector<std::string_view> Words(std::string_view src) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < src.size()) {
        const char c = src[i];
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            // A comment that never ends swallows the rest of the source, so the scan stops.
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
        // Needs a type and a name at least: in "uniform vec4 _Color;" with i at 0, j stops at 3
        // and the name is word 2. A declaration cut off by the end of the source is ignored.
        if (j < w.size() && j >= i + 3) out.insert(std::string(w[j - 1]));
    }
}

// The word after a "// <key>" comment ("// queue: transparent" gives "transparent" for
// "queue:"); empty when no comment says it.
std::string_view Directive(std::string_view source, std::string_view key) {
    for (std::size_t at = source.find("//"); at != std::string_view::npos;
         at = source.find("//", at + 2)) {
        std::size_t k = at + 2;
        while (k < source.size() && (source[k] == ' ' || source[k] == '\t')) ++k;
        // Only blanks may stand between the slashes and the key; other comments are passed over.
        if (source.compare(k, key.size(), key) != 0) continue;
        k += key.size();
        while (k < source.size() && (source[k] == ' ' || source[k] == '\t')) ++k;
        std::size_t end = k;
        while (end < source.size() && IsWordChar(source[end])) ++end;
        // A key with no word after it does not end the search; a later comment may still supply
        // one.
        if (end > k) return source.substr(k, end - k);
    }
    return {};
}

// The source with "#define <definition>" after its "#version" line.
std::string WithDefine(const std::string& source, const std::string& definition) {
    std::size_t at = 0;
    // GLSL wants #version ahead of everything but comments and blanks, so the define goes on the
    // line below it, or at the very top when the source does not begin with one.
    if (source.rfind("#version", 0) == 0) {
        at = source.find('\n');
        at = at == std::string::npos ? source.size() : at + 1;
    }
    std::string out = source.substr(0, at);
    // Needed when the version line is the whole source and has no line break; the define would
    // otherwise join it.
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out + "#define " + definition + "\n" + source.substr(at);
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)) {
    CollectUniforms(vertexSource_, properties_);
    CollectUniforms(fragmentSource_, properties_);
    // Either source may ask for the transparent queue, but only the fragment source can name a cut
    // texture.
    transparent_ = Directive(vertexSource_, "queue:") == "transparent" ||
                   Directive(fragmentSource_, "queue:") == "transparent";
    cutTexture_ = std::string(Directive(fragmentSource_, "cut:"));
    countsLights_ = vertexSource_.find(kLightCount) != std::string::npos ||
                    fragmentSource_.find(kLightCount) != std::string::npos;
}

Shader* Shader::forLights(int count) {
    // The array has five slots, for 0 to 4 lights; any other count gets the general shader.
    if (!countsLights_ || count < 0 || count >= static_cast<int>(lightVariants_.size()))
        return this;
    auto& variant = lightVariants_[static_cast<std::size_t>(count)];
    if (!variant) {
        const std::string definition = std::string(kLightCount) + " " + std::to_string(count);
        variant = std::make_shared<Shader>(name_ + " (" + std::to_string(count) + " lights)",
                                           WithDefine(vertexSource_, definition),
                                           WithDefine(fragmentSource_, definition));
        // The variant's text still contains the light-count name, so its constructor set this flag
        // again; clearing it keeps a variant from making variants of its own.
        variant->countsLights_ = false;
        variant->cutTexture_.clear();
    }
    // This shader owns the variant, so the plain pointer is good only while this shader lives.
    return variant.get();
}

Shader* Shader::withoutCut() {
    if (cutTexture_.empty()) return this;
    if (!withoutCut_) {
        withoutCut_ =
            std::make_shared<Shader>(name_ + " (no cut)", WithDefine(vertexSource_, kNoCut),
                                     WithDefine(fragmentSource_, kNoCut));
        // With the name cleared, calling withoutCut() on the variant returns the variant itself.
        // Its light flag stays, so forLights() still works on it.
        withoutCut_->cutTexture_.clear();
    }
    return withoutCut_.get();
}

Shader* Shader::untextured() {
    if (!untextured_)
        untextured_ = std::make_shared<Shader>(name_ + " (untextured)",
                                               WithDefine(vertexSource_, kUntextured),
                                               WithDefine(fragmentSource_, kUntextured));
    return untextured_.get();
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const auto vertex = Resources::Resolve("shaders/" + name, {".vert"});
    const auto fragment = Resources::Resolve("shaders/" + name, {".frag"});
    if (!vertex || !fragment) {
        Log::Error("Shader::Find: no shader '" + name + "' under " + Resources::assetsPath() +
                   "/shaders");
        // A failure is not cached, so a later call looks for the files again.
        return nullptr;
    }
    auto shader = std::make_shared<Shader>(name, FileSystem::ReadFile(*vertex),
                                           FileSystem::ReadFile(*fragment));
    cache.emplace(name, shader);
    return shader;
}

}  // namespace engine
