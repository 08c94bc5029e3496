// Picture resources: textures and sprites by path without extension, cached by file. Only
// the header is read when a picture is asked for; its pixels are decoded on first use
// (start-up must not decode the pictures of screens it never opens).
//
// A picture in use (held anywhere outside this cache) is the one every later request gets,
// so a file is one texture. Of the pictures no longer in use the cache keeps the most
// recently asked for, up to a budget, for the screen that shows them again; older ones go
// at the next request, so a long play does not hold every picture it ever showed.
#include <algorithm>
#include <list>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/AssetPacks.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr std::string_view kImageExtensions[] = {".png", ".jpg", ".jpeg"};
// About a dozen of the catalogue's 512 x 512 material pictures.
constexpr std::size_t kDefaultBudget = 16u << 20;

struct Entry {
    std::string file;
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<Sprite> sprite;  // made on the first sprite request
    std::size_t cost = 0;

    // Held by something besides this entry (the entry's sprite holds its texture).
    bool inUse() const {
        return texture.use_count() > (sprite ? 2 : 1) || (sprite && sprite.use_count() > 1);
    }
};

struct Cache {
    std::list<Entry> recent;  // most recently asked for first
    std::map<std::string, std::list<Entry>::iterator, std::less<>> byFile;
    std::size_t budget = kDefaultBudget;
};
Cache& C() {
    static Cache c;
    return c;
}

// The memory a picture may come to hold: its file, and its pixels once decoded (here or
// on the GPU, with the smaller levels).
std::size_t CostOf(const Texture2D& t, std::size_t fileBytes) {
    const std::size_t pixels = static_cast<std::size_t>(t.width()) * t.height() * t.channels();
    return fileBytes + (t.mipChain() ? pixels / 3 * 4 : pixels);
}

// Lets go of the pictures not in use past the budget, oldest first; `asked` (just asked
// for, not yet held by the caller) stays.
void Trim(const Entry* asked = nullptr) {
    Cache& c = C();
    std::size_t kept = 0;
    for (auto it = c.recent.begin(); it != c.recent.end();) {
        if (&*it == asked || it->inUse() || kept + it->cost <= c.budget) {
            if (!it->inUse()) kept += it->cost;
            ++it;
            continue;
        }
        c.byFile.erase(it->file);
        it = c.recent.erase(it);
    }
}

// The entry of a file, made the most recent; null when it cannot be read.
Entry* EntryOf(const std::filesystem::path& file, std::string_view name) {
    Cache& c = C();
    const std::string key = file.string();
    if (auto it = c.byFile.find(key); it != c.byFile.end()) {
        c.recent.splice(c.recent.begin(), c.recent, it->second);
        // Pictures also go out of use without a new one coming in (a scene made again asks
        // for the same files), so every request trims.
        Trim(&c.recent.front());
        return &c.recent.front();
    }
    std::shared_ptr<const std::string> bytes;
    try {
        bytes = std::make_shared<const std::string>(FileSystem::ReadFile(file));
    } catch (const std::exception& e) {
        Log::Error(std::string("texture '") + std::string(name) + "': " + e.what());
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(1, 1);
    const std::size_t fileBytes = bytes->size();
    std::string problem;
    if (!texture->LoadImageDeferred(std::move(bytes), &problem)) {
        Log::Error("texture '" + std::string(name) + "': " + key + ": " + problem);
        return nullptr;
    }
    texture->SetName(std::filesystem::path(name).filename().string());
    const std::size_t cost = CostOf(*texture, fileBytes);
    c.recent.push_front({key, std::move(texture), nullptr, cost});
    c.byFile.emplace(key, c.recent.begin());
    Trim(&c.recent.front());
    return &c.recent.front();
}

std::shared_ptr<Texture2D> LoadFile(const std::filesystem::path& file, std::string_view name) {
    Entry* e = EntryOf(file, name);
    return e ? e->texture : nullptr;
}

// Pictures whose pack was still on its way when asked for (the browser's): the texture
// handed out is white until its file lands, then takes the file's pixels, so whatever
// holds it shows the picture without asking again.
struct Arriving {
    std::string path;
    std::weak_ptr<Texture2D> texture;
};
std::vector<Arriving>& ArrivingPictures() {
    static std::vector<Arriving> arriving;
    return arriving;
}

void FillArrived() {
    auto& arriving = ArrivingPictures();
    for (auto it = arriving.begin(); it != arriving.end();) {
        const auto texture = it->texture.lock();
        const auto file = texture ? Resources::Resolve(it->path, kImageExtensions) : std::nullopt;
        if (texture && !file) {
            ++it;
            continue;
        }
        if (texture) {
            std::string problem;
            try {
                auto bytes = std::make_shared<const std::string>(FileSystem::ReadFile(*file));
                const std::size_t fileBytes = bytes->size();
                if (texture->LoadImageDeferred(std::move(bytes), &problem)) {
                    // From now on the file's entry, as if it had been there all along
                    // (unless the file was asked for since it landed: that one stays).
                    Cache& c = C();
                    if (!c.byFile.count(file->string())) {
                        c.recent.push_front(
                            {file->string(), texture, nullptr, CostOf(*texture, fileBytes)});
                        c.byFile.emplace(file->string(), c.recent.begin());
                    }
                } else {
                    Log::Error("texture '" + it->path + "': " + problem);
                }
            } catch (const std::exception& e) {
                Log::Error("texture '" + it->path + "': " + e.what());
            }
        }
        it = arriving.erase(it);
    }
}

std::shared_ptr<Texture2D> ArrivingPicture(std::string_view path) {
    auto& arriving = ArrivingPictures();
    for (const Arriving& a : arriving)
        if (a.path == path)
            if (auto texture = a.texture.lock()) return texture;
    static const bool listening = (AssetPacks::OnLanded(FillArrived), true);
    (void)listening;
    auto texture = std::make_shared<Texture2D>(1, 1);
    const Color32 white[] = {{255, 255, 255, 255}};
    texture->SetPixels32(white);
    texture->Apply(false);
    texture->SetName(std::filesystem::path(path).filename().string());
    arriving.push_back({std::string(path), texture});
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
    // Clamped, as sprites are drawn: a repeating sample at an edge takes in the opposite
    // edge, and a fade's clear end showed a bright line of its opaque one.
    texture->SetWrapMode(TextureWrapMode::Clamp);
    const Rect rect{0, 0, static_cast<float>(texture->width()),
                    static_cast<float>(texture->height())};
    auto sprite = Sprite::Create(texture, rect, pivot, pixelsPerUnit, border);
    sprite->SetName(texture->name());
    return sprite;
}

std::shared_ptr<Sprite> SpriteOf(const std::filesystem::path& file, std::string_view name) {
    Entry* e = EntryOf(file, name);
    if (!e) return nullptr;
    if (!e->sprite) e->sprite = MakeSprite(file, e->texture);
    return e->sprite;
}

}  // namespace

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view path) {
    const auto file = Resolve(path, kImageExtensions);
    if (!file && AssetPacks::Arriving(path)) return ArrivingPicture(path);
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

void Resources::SetPictureCacheBudget(std::size_t bytes) {
    C().budget = bytes;
    Trim();
}

std::size_t Resources::pictureCacheBudget() { return C().budget; }

std::size_t Resources::unusedPictureBytes() {
    std::size_t bytes = 0;
    for (const Entry& e : C().recent)
        if (!e.inUse()) bytes += e.cost;
    return bytes;
}

}  // namespace engine
