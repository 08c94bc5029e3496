/*
 * Works out, from catalogue records and a heel height, the names of the model objects that make up
 * one shoe, then switches those on in a loaded model. FormDesign only builds strings and a
 * position and touches no scene; ShowDefaultDesign hides the renderers under Shoes before it
 * enables the listed ones. The catalogue in GlobalVariables must be filled before a design is
 * formed. The names must match the model's object tree, as a path that isn't found is only logged
 * and counted.
 */
#include "app/DefaultDesign.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/catalogue/GlobalVariables.h"

namespace app {

namespace {

using game::GlobalVariables;

// translateByYForHeights: the model root for a platform front sole, and without one.
float Lift(const std::string& height, bool platform) {
    if (height == "HighHeels") return platform ? 0.829f : 0.612f;
    if (height == "MediumHeels") return platform ? 0.651f : 0.54f;
    if (height == "KittenHeels") return platform ? 0.401f : 0.324f;
    throw std::invalid_argument("unknown heel height '" + height + "'");
}

// A missing list, an empty one and a null first entry all throw. The reference points into the
// catalogue, so it holds only while that list keeps its entry.
template <class T>
const T& First(const game::List<T>* list, const std::string& what) {
    if (!list || list->empty() || !list->front())
        throw std::invalid_argument("no " + what + " in the catalogue");
    return *list->front();
}

const std::vector<std::string>& Pieces(const game::StringList& list) {
    // Static, so the reference returned for a null list outlives the call.
    static const std::vector<std::string> none;
    return list ? *list : none;
}

}  // namespace

DefaultDesign FormDefaultDesign(const std::string& kind, const std::string& H) {
    return FormDesign(kind, H, {});
}

DefaultDesign FormDesign(const std::string& kind, const std::string& H, const DesignParts& parts) {
    const bool high = H == "HighHeels";
    DefaultDesign d;
    // Starts from the platform height; Lift also rejects an unknown height here, before the
    // catalogue is read.
    d.shoesPosition = {0.019f, Lift(H, true), -0.593f};

    const auto& fronts = GlobalVariables::dicFrontShoes;
    const auto& backs = GlobalVariables::dicBackShoes;
    if (!fronts || !fronts->count(kind))
        throw std::invalid_argument("no kind of shoe '" + kind + "'");
    const game::FrontShoe& front =
        parts.frontShoe ? *parts.frontShoe : First(&fronts->at(kind), kind + " front uppers");
    const game::FrontSole& sole =
        parts.frontSole ? *parts.frontSole
        : high          ? First(GlobalVariables::listFrontSoles.get(), "front soles")
                        : First(GlobalVariables::listTypeOfPlatform.get(), "built-in soles");
    const game::BackSole& heel =
        parts.backSole ? *parts.backSole : First(GlobalVariables::listBackSoles.get(), "heels");
    // The back upper is optional, unlike the other parts: with none in the catalogue the pointer
    // stays null, and the middle and back pieces are left out.
    const game::BackShoe* back = parts.backShoe.get();
    if (!back && backs && backs->count(kind) && !backs->at(kind).empty())
        back = backs->at(kind).front().get();

    auto add = [&](const char* category, const game::PartOfShoe& part, const std::string& position,
                   const std::string& name) {
        // With height KittenHeels, group G, position Back and name N the path is
        // KittenHeels/GKittenHeelsGroup/Back/N.
        d.objects.push_back(
            {H + "/" + part.groupName.value_or("") + H + "Group/" + position + "/" + name,
             category});
    };
    const std::string fo = front.objectName.value_or("");
    if (kind == "boots") {
        for (const auto& p : Pieces(front.listPart)) add("frontShoes", front, "Front", fo + H + p);
    } else {
        for (const auto& p : Pieces(front.listPart))
            add("frontShoes", front, "Front", fo + H + "Front" + p);
        if (back) {
            // The back upper decides which sides have a middle, but the objects are named after
            // the front upper and sit in its group.
            for (int side = 0; side < 2; ++side) {
                if (!(side ? back->middleRight : back->middleLeft)) continue;
                const std::string stem =
                    fo + H + (side ? "SideRight" : "SideLeft") + front.middleName.value_or("");
                add("frontShoes", front, "Middle", stem + "-Inside");
                add("frontShoes", front, "Middle", stem + "-Out");
                for (const auto& p : Pieces(front.listPartMiddle))
                    add("frontShoes", front, "Front", fo + H + "Front" + p);
            }
            for (const auto& p : Pieces(back->listPart))
                add("backShoes", *back, "Back", back->objectName.value_or("") + H + "Back" + p);
        }
    }
    // MediumHeels shares the kitten shadow: with a pointy upper it gives ShadowKittenSolePointy.
    d.shadow =
        std::string(high ? "ShadowHighSole" : "ShadowKittenSole") + (front.pointy ? "Pointy" : "");
    // The sole and heel follow the upper's toe, as they do once the upper is re-seated.
    const std::string pointy = front.pointy ? "Pointy" : "";
    const std::string so = sole.objectName.value_or("");
    if (sole.isPlatform) {
        // Below high heels a platform sits with the heel in "Back"; the built-in one has no
        // pieces, the heel carries it.
        for (const auto& p : Pieces(sole.listPart))
            add("frontSoles", sole, high ? "Front" : "Back",
                high ? so + H + "Front" + pointy + p : so + H + pointy + p);
        const std::string ho = heel.objectName.value_or("");
        for (const auto& p : Pieces(heel.listPart))
            add("backSoles", heel, "Back", high ? ho + H + "Back" + p : ho + H + pointy + p);
    } else {
        // A sole without platform borrows the heel's pieces: sole and heel are one object.
        d.shoesPosition.y = Lift(H, false);
        // The heel supplies only the piece names; group and object name are the sole's. The lift
        // has just dropped, at HighHeels from 0.829 to 0.612.
        for (const auto& p : Pieces(heel.listPart))
            add("frontSoles", sole, "Front", so + H + "Front" + pointy + p);
    }
    return d;
}

int ShowDefaultDesign(engine::GameObject& stand, const DefaultDesign& design) {
    engine::Transform* shoes = stand.transform()->Find("RotationHolder/Shoes");
    if (!shoes) throw std::invalid_argument("'" + stand.name() + "' has no RotationHolder/Shoes");
    // Everything is hidden first, so no piece of a design shown earlier stays visible.
    for (auto* r : shoes->gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        r->SetEnabled(false);
    int missing = 0;
    for (const DesignObject& object : design.objects) {
        const std::string& path = object.path;
        engine::Transform* t = shoes->Find(path);
        // A path without an object and an object without a renderer both count as missing; the
        // rest of the design is still shown.
        engine::Renderer* r = t ? t->gameObject()->GetComponent<engine::Renderer>() : nullptr;
        if (!r) {
            engine::Log::Warning("default design: no part object Shoes/" + path);
            ++missing;
            continue;
        }
        r->SetEnabled(true);
    }
    shoes->SetLocalPosition(design.shoesPosition);
    return missing;
}

}  // namespace app
