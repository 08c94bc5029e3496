// Addresses the game opens or hands out: the store pages of our other apps (the
// download-and-install gift), the server-time endpoint, the social page and the game's
// own store pages. The one place to change them.
#pragma once

#include <array>

namespace game::links {

inline constexpr std::array<const char*, 6> kOtherAppsStorePages = {
    "https://play.google.com/store/apps/details?id=com.heelcraft.nailstudio",
    "https://play.google.com/store/apps/details?id=com.heelcraft.dressdesigner",
    "https://play.google.com/store/apps/details?id=com.heelcraft.bagatelier",
    "https://play.google.com/store/apps/details?id=com.heelcraft.hairsalon",
    "https://play.google.com/store/apps/details?id=com.heelcraft.jewelrymaker",
    "https://play.google.com/store/apps/details?id=com.heelcraft.makeupartist",
};
inline constexpr const char* kServerTime = "https://time.heelcraft.example/now";
inline constexpr const char* kSocialPage = "https://www.facebook.com/heelcraftgame";
inline constexpr const char* kStorePageAndroid =
    "https://play.google.com/store/apps/details?id=com.heelcraft.game";
inline constexpr const char* kStorePageIOS = "https://apps.apple.com/app/heelcraft/id0000000000";

}  // namespace game::links
