/*
 * Gives the shared catalogue and settings their storage and their start values. A constant in this
 * file calls Reset during static initialisation, so program start and a later reset go through the
 * same assignments. The definitions stand above that constant because statics of one file are
 * initialised in order, and Reset assigns to strings and pointers that must exist by then.
 */
#include "game/catalogue/GlobalVariables.h"

#include "game/catalogue/ExternalLinks.h"
#include "game/model/Shoe.h"

namespace game {

int GlobalVariables::stepForNativeAds;
bool GlobalVariables::disableGUI;
std::shared_ptr<std::map<std::string, List<BackShoe>>> GlobalVariables::dicBackShoes;
std::shared_ptr<std::map<std::string, List<FrontShoe>>> GlobalVariables::dicFrontShoes;
ListPtr<FrontSole> GlobalVariables::listFrontSoles;
ListPtr<BackSole> GlobalVariables::listBackSoles;
ListPtr<FrontSole> GlobalVariables::listTypeOfPlatform;
ListPtr<SaveItem> GlobalVariables::listSaveItem;
int GlobalVariables::id;
ListPtr<Accessories> GlobalVariables::listOfRibbons;
ListPtr<Accessories> GlobalVariables::listOfRhinestones;
ListPtr<SubstanceMaterial> GlobalVariables::listOfAllMaterials;
MapPtr<int, SubstanceMaterial> GlobalVariables::dicOfAllMaterials;
ListPtr<SubstanceMaterial> GlobalVariables::listOfMaterialsForOtherParts;
ListPtr<SubstanceMaterial> GlobalVariables::listOfMaterialsForMetal;
ListPtr<SubstanceMaterial> GlobalVariables::listOfMaterialsForSole;
ListPtr<MaterialColor> GlobalVariables::listOfColors;
MapPtr<int, MaterialColor> GlobalVariables::dicOfColors;
MapPtr<int, MaterialColorCombination> GlobalVariables::dicOfColorCombinations;
ListPtr<MaterialColorCombination> GlobalVariables::listOfColorCombinations;
int GlobalVariables::durationMultiPlicator;
int GlobalVariables::currentMessageID;
std::shared_ptr<Shoe> GlobalVariables::currentShoe;
std::string GlobalVariables::serverDateTime;
std::array<std::string, 6> GlobalVariables::arrDownloadInstall;
std::string GlobalVariables::serverTimePath;
std::string GlobalVariables::visitPageUrl;
std::string GlobalVariables::rateUrlANDROID;
std::string GlobalVariables::rateUrlIOS;
bool GlobalVariables::socialLogIn;

namespace {
// The static initialiser: the settings and the few fields with a start value.
[[maybe_unused]] const bool initialised = (GlobalVariables::Reset(), true);
}  // namespace

// A static added to the class needs a line here too, or a second start in one process would
// inherit the first run's value.
void GlobalVariables::Reset() {
    stepForNativeAds = 3;
    disableGUI = false;
    // Collections become null, not empty, so code that may run before the load has to test the
    // pointer first, as ReadSlot does with dicOfAllMaterials.
    dicBackShoes.reset();
    dicFrontShoes.reset();
    listFrontSoles.reset();
    listBackSoles.reset();
    listTypeOfPlatform.reset();
    listSaveItem.reset();
    id = 0;
    listOfRibbons.reset();
    listOfRhinestones.reset();
    listOfAllMaterials.reset();
    dicOfAllMaterials.reset();
    listOfMaterialsForOtherParts.reset();
    listOfMaterialsForMetal.reset();
    listOfMaterialsForSole.reset();
    listOfColors.reset();
    dicOfColors.reset();
    dicOfColorCombinations.reset();
    listOfColorCombinations.reset();
    // One day: 24 * 60 * 60 = 86400 seconds.
    durationMultiPlicator = 86400;
    currentMessageID = 0;
    // Stays null until Parser::ParseXMLS makes a new Shoe.
    currentShoe.reset();
    serverDateTime = "----";
    // Both arrays hold six entries, so one index fits both. Their order is the order in which
    // Parser::GetUrlDownloadInstall offers the pages.
    for (std::size_t i = 0; i < arrDownloadInstall.size(); ++i)
        arrDownloadInstall[i] = links::kOtherAppsStorePages[i];
    serverTimePath = links::kServerTime;
    visitPageUrl = links::kSocialPage;
    rateUrlANDROID = links::kStorePageAndroid;
    rateUrlIOS = links::kStorePageIOS;
    socialLogIn = false;
}

}  // namespace game
