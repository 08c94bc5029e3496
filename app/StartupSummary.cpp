#include "app/StartupSummary.h"

#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ShoeKinds.h"
#include "game/store/SaveMenager.h"

namespace app {

namespace {

// The collection is tested before it is followed, so one that was never set gives "-" while one
// that is set but empty gives "0".
template <class P>
std::string Count(const P& collection) {
    return collection ? std::to_string(collection->size()) : "-";
}

}  // namespace

std::string StartupSummary() {
    using game::GlobalVariables;
    std::string out = "catalogue:\n";
    for (const char* kind : {"boots", "regular", "sandals"}) {
        std::string front = "-", back = "-";
        if (GlobalVariables::dicFrontShoes)
            if (auto it = GlobalVariables::dicFrontShoes->find(kind);
                it != GlobalVariables::dicFrontShoes->end())
                front = std::to_string(it->second.size());
        if (GlobalVariables::dicBackShoes)
            if (auto it = GlobalVariables::dicBackShoes->find(kind);
                it != GlobalVariables::dicBackShoes->end())
                back = std::to_string(it->second.size());
        out +=
            "  " + std::string(kind) + ": " + front + " front uppers, " + back + " back uppers\n";
    }
    out += "  front soles: " + Count(GlobalVariables::listFrontSoles) +
           ", heels: " + Count(GlobalVariables::listBackSoles) +
           ", platform choices: " + Count(GlobalVariables::listTypeOfPlatform) + "\n";
    out += "  materials: OtherParts " + Count(GlobalVariables::listOfMaterialsForOtherParts) +
           ", Metal " + Count(GlobalVariables::listOfMaterialsForMetal) + ", Sole " +
           Count(GlobalVariables::listOfMaterialsForSole) + "\n";
    out += "  colours: " + Count(GlobalVariables::listOfColors) +
           ", combinations: " + Count(GlobalVariables::listOfColorCombinations) + "\n";
    out += "  decorations: " + Count(GlobalVariables::listOfRibbons) + " ribbons, " +
           Count(GlobalVariables::listOfRhinestones) + " rhinestones\n";
    out += "  saved designs listed: " + Count(GlobalVariables::listSaveItem) + "\n";
    // Before the game has read its player there is no player to tell of.
    if (game::SaveMenager::myUser)
        out += "player: " + *game::SaveMenager::myUser + ", " +
               std::to_string(game::SaveMenager::myMoney) + " coins\n";
    else out += "player: not read yet\n";
    return out;
}

}  // namespace app
