#include "game/shell/MenuAssets.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/AssetPacks.h"
#include "engine/scene/LateMeshes.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ScenePaths.h"
#include "game/catalogue/ShoeKinds.h"
#include "game/model/PartPictures.h"
#include "game/model/Shoe.h"

namespace game {

namespace {

// The shoe model's heights (their meshes may come after the start: LateMeshes.h).
std::vector<std::string> ModelFilesAwaited(std::string_view height = {}) {
    std::string path(scene::kShoes);
    if (!height.empty()) path += "/" + std::string(height);
    engine::GameObject* shoes = engine::GameObject::FindIncludingInactive(path);
    return shoes ? engine::LateMeshes::AwaitedUnder(*shoes->transform())
                 : std::vector<std::string>{};
}

std::string HeightBeingBuilt() {
    const auto& shoe = GlobalVariables::currentShoe;
    return shoe && shoe->heightOfHeels ? *shoe->heightOfHeels : std::string();
}

std::string KindBeingBuilt() {
    const auto& shoe = GlobalVariables::currentShoe;
    return shoe && shoe->typeOfShoes ? *shoe->typeOfShoes : std::string(kStartKind);
}

void AddNew(std::vector<std::string>& to, std::vector<std::string> folders) {
    for (auto& f : folders)
        if (std::find(to.begin(), to.end(), f) == to.end()) to.push_back(std::move(f));
}

}  // namespace

std::vector<std::string> AssetsNeededBy(std::string_view menu) {
    std::vector<std::string> folders;
    // The height choice puts the kind's first parts on (their pictures go on the parts
    // screen's category buttons); the parts screen's lists show the kind's pictures on the
    // shoe of the height chosen. A design loaded may be of any kind and height.
    if (menu == "BuildMode1.5" || menu == "BuildMode2")
        folders = PartPictureFolders(KindBeingBuilt());
    if (menu == "BuildMode2")
        if (const std::string height = HeightBeingBuilt(); !height.empty())
            AddNew(folders, ModelFilesAwaited(height));
    if (menu == "Load") {
        for (std::string_view kind : kShoeKinds) AddNew(folders, PartPictureFolders(kind));
        AddNew(folders, ModelFilesAwaited());
    }
    return folders;
}

std::vector<std::string> AssetsAheadOf(std::string_view menu) {
    std::vector<std::string> folders;
    // The parts screen is a few taps away: from the main menu the kind being built (the
    // last one, or the first of the choice); from the kind choice every kind, that one
    // first.
    if (menu == "MainMenu" || menu == "Load" || menu == "BuildMode1") {
        AddNew(folders, PartPictureFolders(KindBeingBuilt()));
        AddNew(folders, ModelFilesAwaited());
    }
    if (menu == "BuildMode1")
        for (std::string_view kind : kShoeKinds) AddNew(folders, PartPictureFolders(kind));
    return folders;
}

bool AssetsReadyFor(std::string_view menu) {
    bool ready = true;
    for (const std::string& folder : AssetsNeededBy(menu))
        ready = engine::AssetPacks::Need(folder) && ready;
    return ready;
}

}  // namespace game
