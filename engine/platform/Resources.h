// Resources: assets loaded by a path without extension ("XML/Shoes") from the assets
// folder, as the game names them.
//
// Resolve finds the file for a resource path among a list of extensions; each kind of
// resource (texts here, textures and sprites in the renderer) keeps its own list and
// loader on top of it. The assets folder is a setting: SetAssetsPath (the app passes
// --assets-dir), else the folder the build fills (HEELCRAFT_ASSETS_DIR). How each one
// fails follows the engine's one rule (engine/README.md): none for nothing there, a throw
// for a file that cannot be read, and the picture cache catches its decoder's.
#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Sprite;
class Texture2D;

class Resources {
public:
    static const std::string& assetsPath();
    // An empty path goes back to the build's assets folder.
    static void SetAssetsPath(std::string path);

    // The first existing file assets/<path><ext> for the extensions in order; none when
    // no file exists or the path would leave the assets folder.
    static std::optional<std::filesystem::path> Resolve(
        std::string_view path, std::span<const std::string_view> extensions);
    static std::optional<std::filesystem::path> Resolve(
        std::string_view path, std::initializer_list<std::string_view> extensions) {
        return Resolve(path, std::span(extensions.begin(), extensions.size()));
    }

    // Extensions of text resources, in the order they are tried.
    static constexpr std::string_view kTextExtensions[] = {".xml", ".txt", ".html", ".json"};
    // The text of a text resource; none when there is no such resource. Throws when the
    // file exists but cannot be read.
    static std::optional<std::string> LoadText(std::string_view path);

    // Pictures (.png, .jpg, .jpeg), defined by the renderer (engine/render/
    // TextureResources.cpp): decoded on first use and shared by path while in use; null,
    // with a log line, when missing or undecodable.
    static std::shared_ptr<Texture2D> LoadTexture(std::string_view path);
    static std::shared_ptr<Sprite> LoadSprite(std::string_view path);
    // The sprites of every picture directly in the folder, in file-name order.
    static std::vector<std::shared_ptr<Sprite>> LoadAllSprites(std::string_view folder);
    // Of the pictures no longer in use, the most recently asked for are kept for their
    // next use, up to this many bytes (each counted as its file and its decoded pixels);
    // the rest go at the next request, except the picture asked for.
    static void SetPictureCacheBudget(std::size_t bytes);
    static std::size_t pictureCacheBudget();
    // What the pictures kept but not in use count now.
    static std::size_t unusedPictureBytes();
};

}  // namespace engine
