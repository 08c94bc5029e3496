// AssetPacks: assets that may arrive after the game has started. The desktop has every
// asset from the start; the browser fetches them in packs (the first before the game
// starts, the rest as the game asks), so a screen that needs a folder asks first and
// waits while waiting() says so, the frames going on meanwhile.
//
// Folders are resource paths under the assets folder ("Screens/REGULAR").
#pragma once

#include <functional>
#include <string_view>

namespace engine::AssetPacks {

// The game needs the folder's files now: true when they are all here; else their packs
// are fetched and waiting() is true until they land.
bool Need(std::string_view folder);
// The folder's files will likely be needed soon: fetched in the background, one pack
// after another in the order asked (`first`: before those asked earlier), behind anything
// needed now.
void Ahead(std::string_view folder, bool first = false);
// Whether the file of a resource path ("Textures/thumb_diffuse_3", no extension) is still
// to come, for what can do without it meanwhile and take it when it lands (OnLanded). Its
// pack is fetched at once when it `shows` now (a stand-in on screen), else first of what
// is fetched ahead (the music, which a page may play only after a touch).
bool Arriving(std::string_view path, bool shows = true);
// A pack Need asked for is still on its way.
bool waiting();
// Calls `landed` after each pack lands, between frames (never on the desktop): what was
// handed out before its file arrived takes the file then.
void OnLanded(std::function<void()> landed);

}  // namespace engine::AssetPacks
