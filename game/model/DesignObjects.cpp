/*
 * Works out from a kind, a height and optional parts which scene objects make up a shoe, without
 * touching the scene. Missing parts are filled from the catalogue first; then the upper, the
 * shadow and the sole with its heel each add their paths. The front upper's toe shape steers the
 * shadow and sole names, and whether the sole is a platform decides the lift and whose pieces are
 * listed.
 */
#include "game/model/DesignObjects.h"

#include <stdexcept>

#include "game/catalogue/GlobalVariables.h"
#include "game/model/PartObjectNames.h"

namespace game {

namespace {

namespace names = part_names;

// Throws unless the name is a known heel height and a lift exists for its key, so a bad height
// never yields a position.
float Lift(const std::string& height, bool platform) {
    if (const auto y = ModelLift(ModelHeightKey(height, platform)); y && IsHeelHeight(height))
        return *y;
    throw std::invalid_argument("unknown heel height '" + height + "'");
}

// The result refers to the catalogue's own record, so it is valid only while that list lives.
template <class T>
const T& First(const List<T>* list, const std::string& what) {
    if (!list || list->empty() || !list->front())
        throw std::invalid_argument("no " + what + " in the catalogue");
    return *list->front();
}

// The shared empty list lets the loops below run zero times for a part without pieces.
const std::vector<std::string>& Pieces(const StringList& list) {
    static const std::vector<std::string> none;
    return list ? *list : none;
}

}  // namespace

DesignObjects FormDefaultDesign(const std::string& kind, const std::string& H) {
    return FormDesign(kind, H, {});
}

DesignObjects FormDesign(const std::string& kind, const std::string& H, const DesignParts& parts) {
    const bool high = H == kHighHeels;
    DesignObjects d;
    // Assumes a platform for now, and being first it rejects an unknown height before the
    // catalogue is read. A sole without platform overwrites y further down.
    d.shoesPosition = {kModelRootX, Lift(H, true), kModelRootZ};

    const auto& fronts = GlobalVariables::dicFrontShoes;
    const auto& backs = GlobalVariables::dicBackShoes;
    // The kind must be in the catalogue even when a front upper is supplied.
    if (!fronts || !fronts->count(kind))
        throw std::invalid_argument("no kind of shoe '" + kind + "'");
    // Defaults are looked up only for parts not given, so an empty catalogue list throws only when
    // its first entry is needed.
    const FrontShoe& front =
        parts.frontShoe ? *parts.frontShoe : First(&fronts->at(kind), kind + " front uppers");
    const FrontSole& sole =
        parts.frontSole ? *parts.frontSole
        : high          ? First(GlobalVariables::listFrontSoles.get(), "front soles")
                        : First(GlobalVariables::listTypeOfPlatform.get(), "built-in soles");
    const BackSole& heel =
        parts.backSole ? *parts.backSole : First(GlobalVariables::listBackSoles.get(), "heels");
    // The back upper alone may stay null: a kind without backs is no error and just gets no middle
    // or back pieces.
    const BackShoe* back = parts.backShoe.get();
    if (!back && backs && backs->count(kind) && !backs->at(kind).empty())
        back = backs->at(kind).front().get();

    // Builds height/group node/position/name. The group comes from the part passed in, so the
    // caller's choice of part decides the folder as well as the pieces do.
    auto add = [&](const char* category, const PartOfShoe& part, std::string_view position,
                   const std::string& name) {
        d.objects.push_back({H + "/" + names::GroupNode(part.groupName.value_or(""), H) + "/" +
                                 std::string(position) + "/" + name,
                             category});
    };
    const std::string fo = front.objectName.value_or("");
    // Boots are made of front pieces alone; a back upper, even a supplied one, adds nothing to
    // them.
    if (kind == "boots") {
        for (const auto& p : Pieces(front.listPart))
            add("frontShoes", front, kFrontNode, names::Boot(fo, H, p));
    } else {
        for (const auto& p : Pieces(front.listPart))
            add("frontShoes", front, kFrontNode, names::Front(fo, H, p));
        if (back) {
            for (bool right : {false, true}) {
                // The back upper decides which sides have a middle, but the names and the category
                // come from the front upper. Each side present adds two Side objects, one for
                // either value of the last argument.
                if (!(right ? back->middleRight : back->middleLeft)) continue;
                const std::string middle = front.middleName.value_or("");
                add("frontShoes", front, kMiddleNode, names::Side(fo, H, right, middle, true));
                add("frontShoes", front, kMiddleNode, names::Side(fo, H, right, middle, false));
                for (const auto& p : Pieces(front.listPartMiddle))
                    add("frontShoes", front, kFrontNode, names::Front(fo, H, p));
            }
            for (const auto& p : Pieces(back->listPart))
                add("backShoes", *back, kBackNode,
                    names::Back(back->objectName.value_or(""), H, p));
        }
    }
    // A pointy upper at "HighHeels" gives "ShadowHighSolePointy"; a rounded one at any lower
    // height gives "ShadowKittenSole".
    d.shadow =
        std::string(high ? "ShadowHighSole" : "ShadowKittenSole") + (front.pointy ? "Pointy" : "");
    const bool pointy = front.pointy;
    const std::string so = sole.objectName.value_or("");
    if (sole.isPlatform) {
        // Below high heels a platform sits with the heel in "Back"; the built-in one has no
        // pieces, the heel carries it.
        for (const auto& p : Pieces(sole.listPart))
            add("frontSoles", sole, high ? kFrontNode : kBackNode,
                high ? names::FrontSole(so, H, p, pointy) : names::LowSole(so, H, p, pointy));
        const std::string ho = heel.objectName.value_or("");
        for (const auto& p : Pieces(heel.listPart))
            add("backSoles", heel, kBackNode,
                high ? names::Back(ho, H, p) : names::LowSole(ho, H, p, pointy));
    } else {
        // A sole without platform borrows the heel's pieces: sole and heel are one object.
        d.shoesPosition.y = Lift(H, false);
        // The piece list is the heel's, while group, name and category are the sole's, so no
        // "backSoles" entry appears for such a design.
        for (const auto& p : Pieces(heel.listPart))
            add("frontSoles", sole, kFrontNode, names::FrontSole(so, H, p, pointy));
    }
    return d;
}

}  // namespace game
