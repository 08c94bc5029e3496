// Picture resources: textures and sprites by path without extension, cached by file. Only
// the header is read when a picture is asked for; its pixels are decoded on first use
// (start-up must not decode the pictures of screens it never opens).
#include <algorithm>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr std::string_view kImageExtensions[] = {".png", ".jpg", ".jpeg"};

struct Cache {
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
};
Cache& C() {
    static Cache c;
    return c;
}

std::shared_ptr<Texture2D> LoadFile(const std::filesystem::path& file, std::string_view name) {
    const std::string key = file.string();
    if (auto it = C().textures.find(key); it != C().textures.end()) return it->second;
    std::shared_ptr<const std::string> bytes;
    try {
        bytes = std::make_shared<const std::string>(FileSystem::ReadFile(file));
    } catch (const std::exception& e) {
        Log::Error(std::string("texture '") + std::string(name) + "': " + e.what());
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(1, 1);
    std::string problem;
    if (!texture->LoadImageDeferred(std::move(bytes), &problem)) {
        Log::Error("texture '" + std::string(name) + "': " + key + ": " + problem);
        return nullptr;
    }
    texture->SetName(std::filesystem::path(name).filename().string());
    C().textures.emplace(key, texture);
    return texture;
}

// Reads the optional "<picture>.sprite" sidecar next to the picture.
std::shared_ptr<Sprite> MakeSprite(const std::filesystem::path& file,
                                   std::shared_ptr<Texture2D> texture) {
    Vector2 pivot(0.5f);
    Vector4 border(0);
    float pixelsPerUnit = 100.0f;
    std::filesystem::path sidecar = file;
    sidecar.replace_extension(".sprite");
    std::error_code ec;
    if (std::filesystem::is_regular_file(sidecar, ec)) {
        std::istringstream in(FileSystem::ReadFile(sidecar));
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::istringstream fields(line);
            std::string key;
            if (!(fields >> key) || key[0] == '#') continue;
            bool ok = false;
            if (key == "border")
                ok = static_cast<bool>(fields >> border.x >> border.y >> border.z >> border.w);
            else if (key == "pivot") ok = static_cast<bool>(fields >> pivot.x >> pivot.y);
            else if (key == "pixelsPerUnit") ok = static_cast<bool>(fields >> pixelsPerUnit);
            if (!ok)
                Log::Warning(sidecar.string() + ":" + std::to_string(number) + ": cannot read '" +
                             line + "'");
        }
    }
    const Rect rect{0, 0, static_cast<float>(texture->width()),
                    static_cast<float>(texture->height())};
    auto sprite = Sprite::Create(texture, rect, pivot, pixelsPerUnit, border);
    sprite->SetName(texture->name());
    return sprite;
}

std::shared_ptr<Sprite> SpriteOf(const std::filesystem::path& file, std::string_view name) {
    const std::string key = file.string();
    if (auto it = C().sprites.find(key); it != C().sprites.end()) return it->second;
    auto texture = LoadFile(file, name);
    if (!texture) return nullptr;
    auto sprite = MakeSprite(file, std::move(texture));
    C().sprites.emplace(key, sprite);
    return sprite;
}

}  // namespace

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view path) {
    const auto file = Resolve(path, kImageExtensions);
    if (!file) {
        Log::Warning("no texture resource '" + std::string(path) + "'");
        return nullptr;
    }
    return LoadFile(*file, path);
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
    const auto file = Resolve(path, kImageExtensions);
    if (!file) {
        Log::Warning("no sprite resource '" + std::string(path) + "'");
        return nullptr;
    }
    return SpriteOf(*file, path);
}

std::vector<std::shared_ptr<Sprite>> Resources::LoadAllSprites(std::string_view folder) {
    std::vector<std::shared_ptr<Sprite>> out;
    std::filesystem::path dir;
    try {
        dir = FileSystem::JoinUnder(assetsPath(), folder);
    } catch (const std::invalid_argument&) {
        return out;
    }
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (entry.is_regular_file(ec) &&
            std::find(std::begin(kImageExtensions), std::end(kImageExtensions), ext) !=
                std::end(kImageExtensions))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string name = std::string(folder) + "/" + file.stem().string();
        if (auto sprite = SpriteOf(file, name)) out.push_back(std::move(sprite));
    }
    return out;
}

}  // namespace engine
