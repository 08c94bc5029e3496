// GlobalVariables: the loaded catalogue, the design being edited and a few shared
// settings and flags, held statically for every screen to read. Collections start null
// and are filled by the catalogue loaders (Parser). Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "game/catalogue/Accessories.h"
#include "game/catalogue/Collections.h"
#include "game/catalogue/MaterialColor.h"
#include "game/catalogue/PartOfShoe.h"
#include "game/catalogue/SaveItem.h"
#include "game/catalogue/SubstanceMaterial.h"

namespace game {

class Shoe;

class GlobalVariables {
public:
    GlobalVariables() = delete;

    static int stepForNativeAds;
    static bool disableGUI;  // a list or control is being pressed or dragged
    static std::shared_ptr<std::map<std::string, List<BackShoe>>> dicBackShoes;
    static std::shared_ptr<std::map<std::string, List<FrontShoe>>> dicFrontShoes;
    static ListPtr<FrontSole> listFrontSoles;
    static ListPtr<BackSole> listBackSoles;
    static ListPtr<FrontSole> listTypeOfPlatform;
    static ListPtr<SaveItem> listSaveItem;
    static int id;  // numbers parts as the catalogue writers write them
    static ListPtr<Accessories> listOfRibbons;
    static ListPtr<Accessories> listOfRhinestones;
    static ListPtr<SubstanceMaterial> listOfAllMaterials;
    static MapPtr<int, SubstanceMaterial> dicOfAllMaterials;
    static ListPtr<SubstanceMaterial> listOfMaterialsForOtherParts;
    static ListPtr<SubstanceMaterial> listOfMaterialsForMetal;
    static ListPtr<SubstanceMaterial> listOfMaterialsForSole;
    static ListPtr<MaterialColor> listOfColors;
    static MapPtr<int, MaterialColor> dicOfColors;
    static MapPtr<int, MaterialColorCombination> dicOfColorCombinations;
    static ListPtr<MaterialColorCombination> listOfColorCombinations;
    static int durationMultiPlicator;  // seconds between two daily rewards
    static int currentMessageID;
    static std::shared_ptr<Shoe> currentShoe;
    static std::string serverDateTime;  // "----" until the time is known
    static std::array<std::string, 6> arrDownloadInstall;
    static std::string serverTimePath;
    static std::string visitPageUrl;
    static std::string rateUrlANDROID;
    static std::string rateUrlIOS;
    // A social sign-in exists (a phone plug-in that has one). The desktop has none, so
    // its log-in offers are not shown and count as used.
    static bool socialLogIn;

    // Back to the values before anything ran (tests, a fresh start in one process).
    static void Reset();
};

}  // namespace game
