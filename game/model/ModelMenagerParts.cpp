// The five part setters of ModelMenager. Each refreshes its category button's picture,
// lets the decorations on meshes that go be removed, hides the old part, shows the new
// part's objects, learns its materials and puts the part's camera anchor at their centre.
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/model/DesignHistory.h"
#include "game/model/ModelMenager.h"
#include "game/model/PartObjectNames.h"
#include "game/model/Shoe.h"

namespace game {

namespace {

namespace names = part_names;

// The centre anchor's rest heights above the turntable: a shoe, a boot, a tall boot.
constexpr float kCentreShoe = 0.5f;
// PlaceCenterAnchor gets this height for a boot whose large flag is false; large boots use the
// tall one.
constexpr float kCentreBoot = 0.9f;
constexpr float kCentreTallBoot = 1.3f;
constexpr float kTallBootFov = 58;
constexpr float kBootFov = 40;

// Dereferences the current shoe without a check, so GlobalVariables::currentShoe must be set
// before a part setter runs.
Shoe& Design() { return *GlobalVariables::currentShoe; }

// A null list gives one shared empty vector, so the loops over pieces simply do nothing. The
// result is a reference, so the list must outlive the loop.
const std::vector<std::string>& Pieces(const StringList& list) {
    static const std::vector<std::string> none;
    return list ? *list : none;
}

std::string ObjectOf(const PartOfShoe& part) { return part.objectName.value_or(""); }

}  // namespace

// Shows a front upper together with the middle pieces and the sole that depend on it. fromShoe
// forces a rebuild when the part itself is unchanged: SetBackShoeOnModel passes the same front
// upper because its sides depend on the back one. Setter calls run back upper to front upper to
// soles, and SetBackSoleOnModel calls no further setter, so the chain ends there.
void ModelMenager::SetFrontShoeOnModel(std::shared_ptr<FrontShoe> fShoe, bool fromShoe) {
    DesignHistory::Step();
    Shoe& shoe = Design();
    RefreshThumbnails(fShoe.get(), "frontShoes");
    // A shared_ptr copy keeps the old part alive to the end of the method, past the point where
    // shoe.frontShoe is replaced.
    const std::shared_ptr<FrontShoe> old = shoe.frontShoe;
    if (fShoe == old && !fromShoe) return;
    if (old && accessoriesMenagerScript)
        accessoriesMenagerScript->RemoveAccessoriesForFShoe(old.get(), fShoe.get(), false);
    HideNode(old.get(), kFrontNode);
    HideNode(old.get(), kMiddleNode);
    const std::string H = Height();
    if (fShoe) {
        const std::string o = ObjectOf(*fShoe);
        const std::string group = fShoe->groupName.value_or("");
        const std::string middle = fShoe->middleName.value_or("");
        // The back upper decides which sides are filled, through middleLeft and middleRight. With
        // object "A", middle name "1" and HighHeels, the left side shows
        // "AHighHeelsSideLeft1-Inside" and "AHighHeelsSideLeft1-Out". These pieces are not passed
        // to centre, so they do not move the camera anchor.
        if (const BackShoe* back = shoe.backShoe.get()) {
            for (bool right : {false, true}) {
                if (!(right ? back->middleRight : back->middleLeft)) continue;
                ShowDisableModel(group, kMiddleNode, names::Side(o, H, right, middle, true), true);
                ShowDisableModel(group, kMiddleNode, names::Side(o, H, right, middle, false), true);
                for (const auto& p : Pieces(fShoe->listPartMiddle))
                    ShowDisableModel(group, kFrontNode, names::Front(o, H, p), true);
            }
        }
        // The sole follows the new upper's toe.
        if (H == kHighHeels) {
            // The toe is handed over as an argument because shoe.frontShoe still holds the old
            // upper here. The final true gets past the unchanged-part check, since the sole is the
            // same and only its toe may differ.
            if (shoe.frontSole) SetFrontSoleOnModel(shoe.frontSole, fShoe->pointy, true);
        } else {
            // Below HighHeels the back sole's setter picks the pieces by toe, both for a platform
            // and for a sole without one.
            SetBackSoleOnModel(shoe.backSole, fShoe->pointy, true);
        }
        Centre centre;
        for (const auto& p : Pieces(fShoe->listPart))
            ShowPartObject(*fShoe, kFrontNode, names::Front(o, H, p), centre);
        PlaceAnchor(Anchor("frontShoes"), centre);
    }
    PlaceCenterAnchor(kCentreShoe);
    // The shadow is renewed only when the toe shape may differ: round to pointed does it, round to
    // round does not. An old part missing counts as a change; a null new part gets no call.
    const bool change = !old || !fShoe || old->pointy != fShoe->pointy;
    shoe.frontShoe = fShoe;
    if (change && fShoe) SetShadow();
}

// Shows a boot's front upper, whose names have no position word: object "B" with piece "1" at
// KittenHeels is "BKittenHeels1". It fills no middle pieces and leaves the soles as they are. The
// large flag selects the centre anchor's height and, when it changes, the FOV.
void ModelMenager::SetFrontShoeBootOnModel(std::shared_ptr<FrontShoe> fShoe) {
    DesignHistory::Step();
    Shoe& shoe = Design();
    RefreshThumbnails(fShoe.get(), "frontShoes");
    const std::shared_ptr<FrontShoe> old = shoe.frontShoe;
    if (fShoe == old) return;
    if (old && accessoriesMenagerScript)
        accessoriesMenagerScript->RemoveAccessoriesForFShoe(old.get(), fShoe.get(), true);
    HideNode(old.get(), kFrontNode);
    if (fShoe) {
        const std::string H = Height(), o = ObjectOf(*fShoe);
        Centre centre;
        for (const auto& p : Pieces(fShoe->listPart))
            ShowPartObject(*fShoe, kFrontNode, names::Boot(o, H, p), centre);
        engine::Log::Info(std::string("HEIGHT OF SHOE ") + (fShoe->large ? "True" : "False"));
        // Needs an old part to compare with, so the first boot set on an empty design leaves the
        // FOV untouched.
        const bool largeChanged = old && old->large != fShoe->large;
        if (fShoe->large) {
            PlaceCenterAnchor(kCentreTallBoot);
            if (largeChanged) {
                if (accessoriesMenagerScript) accessoriesMenagerScript->FOV = kTallBootFov;
                engine::Log::Info("50");
            }
        } else {
            if (largeChanged) {
                engine::Log::Info("28");
                if (accessoriesMenagerScript) accessoriesMenagerScript->FOV = kBootFov;
            }
            PlaceCenterAnchor(kCentreBoot);
        }
        PlaceAnchor(Anchor("frontShoes"), centre);
    }
    const bool change = !old || !fShoe || old->pointy != fShoe->pointy;
    shoe.frontShoe = fShoe;
    if (change && fShoe) SetShadow();
}

// Shows a back upper, then rebuilds the front upper around it. Choosing the same part again
// returns early, after the button picture is refreshed.
void ModelMenager::SetBackShoeOnModel(std::shared_ptr<BackShoe> bShoe) {
    DesignHistory::Step();
    Shoe& shoe = Design();
    RefreshThumbnails(bShoe.get(), "backShoes");
    const std::shared_ptr<BackShoe> old = shoe.backShoe;
    if (bShoe == old) return;
    if (old && accessoriesMenagerScript)
        accessoriesMenagerScript->RemoveAccessoriesForBShoe(old.get(), bShoe.get(),
                                                            shoe.frontShoe.get());
    HideNode(old.get(), kBackNode);
    if (bShoe) {
        const std::string H = Height(), o = ObjectOf(*bShoe);
        Centre centre;
        for (const auto& p : Pieces(bShoe->listPart))
            ShowPartObject(*bShoe, kBackNode, names::Back(o, H, p), centre);
        PlaceAnchor(Anchor("backShoes"), centre);
    }
    // Must be stored before the next call, which reads shoe.backShoe to choose the left and right
    // sides.
    shoe.backShoe = bShoe;
    // The front upper's sides follow the back upper.
    SetFrontShoeOnModel(shoe.frontShoe, true);
}

// Shows a front sole, then settles the model's lift and the heel to match it. The last part runs
// even when the sole is unchanged, because the lift and the heel depend on the platform flag and
// not only on a new choice.
void ModelMenager::SetFrontSoleOnModel(std::shared_ptr<FrontSole> fSole, bool isPointy,
                                       bool isFromShoes) {
    DesignHistory::Step();
    Shoe& shoe = Design();
    RefreshThumbnails(fSole.get(), "frontSoles");
    const std::string H = Height();
    const bool high = H == kHighHeels;
    const std::shared_ptr<FrontSole> old = shoe.frontSole;
    if (fSole != old || isFromShoes) {
        if (old && accessoriesMenagerScript)
            accessoriesMenagerScript->RemoveAccessoriesForFSole(old.get(), fSole.get(),
                                                                shoe.backSole.get());
        if (old) {
            HideNode(old.get(), kFrontNode);
            // Below HighHeels platform soles and heels both have their pieces in "Back", so the
            // heel's node is cleared too. The platform branch at the end shows the heel again if a
            // back sole and a front upper are set.
            if (!high) HideNode(shoe.backSole.get(), kBackNode);
        }
        // The borrowed list is written to the part itself, not to a copy, so every holder of this
        // FrontSole sees it.
        if (fSole) {
            // A sole without platform is one piece with the heel: it borrows its pieces.
            if (!fSole->isPlatform && shoe.backSole) fSole->listPart = shoe.backSole->listPart;
            const std::string o = ObjectOf(*fSole);
            // With object "S", piece "1", MediumHeels and a pointed toe, a platform sole is
            // "SMediumHeelsPointy1" in "Back", and one without platform is
            // "SMediumHeelsFrontPointy1" in "Front".
            const bool inFront = high || !fSole->isPlatform;
            Centre centre;
            for (const auto& p : Pieces(fSole->listPart))
                ShowPartObject(*fSole, inFront ? kFrontNode : kBackNode,
                               inFront ? names::FrontSole(o, H, p, isPointy)
                                       : names::LowSole(o, H, p, isPointy),
                               centre);
            PlaceAnchor(Anchor("frontSoles"), centre);
        }
        // Must precede the SetBackSoleOnModel call below, which reads shoe.frontSole to learn
        // whether there is a platform.
        shoe.frontSole = fSole;
    }
    if (fSole && !fSole->isPlatform && shoe.backSole) {
        // The lift is lower without a platform: 0.612 instead of 0.829 at HighHeels. The separate
        // heel is hidden because the sole's own pieces include it.
        TranslateModelByY(ModelHeightKey(H, false));
        HideNode(shoe.backSole.get(), kBackNode);
    } else {
        TranslateModelByY(H);
        if (shoe.backSole && shoe.frontShoe)
            SetBackSoleOnModel(shoe.backSole, shoe.frontShoe->pointy, true);
    }
}

// Shows a heel on its own under a platform, or as part of the front sole without one.
// fromFrontShoe redraws an unchanged heel, which is needed when the toe or the front sole changed.
void ModelMenager::SetBackSoleOnModel(std::shared_ptr<BackSole> bSole, bool isPointy,
                                      bool fromFrontShoe) {
    DesignHistory::Step();
    Shoe& shoe = Design();
    RefreshThumbnails(bSole.get(), "backSoles");
    const std::string H = Height();
    const bool high = H == kHighHeels;
    const FrontSole* front = shoe.frontSole.get();
    // No front sole counts as a platform, so in the other branch below front is never null.
    const bool platform = !front || front->isPlatform;
    // Done before the early return, so the lift is right even when the heel stays the same.
    TranslateModelByY(ModelHeightKey(H, platform));
    const std::shared_ptr<BackSole> old = shoe.backSole;
    if (bSole == old && !fromFrontShoe) return;
    if (old && accessoriesMenagerScript)
        accessoriesMenagerScript->RemoveAccessoriesForBSole(old.get(), bSole.get(), front);
    if (platform) {
        HideNode(old.get(), kBackNode);
        if (bSole) {
            const std::string o = ObjectOf(*bSole);
            Centre centre;
            for (const auto& p : Pieces(bSole->listPart))
                ShowPartObject(*bSole, kBackNode,
                               high ? names::Back(o, H, p) : names::LowSole(o, H, p, isPointy),
                               centre);
            PlaceAnchor(Anchor("backSoles"), centre);
        }
    } else {
        // The one-piece sole is hidden first, as the round and pointed forms are different
        // objects. Pieces come from the heel's list, but object and group names come from the
        // front sole.
        if (old) HideNode(front, kFrontNode);
        // Sole and heel are one piece of the sole's: its toe follows the upper at every
        // height, so a pointed upper never stands on a round sole.
        if (bSole)
            for (const auto& p : Pieces(bSole->listPart))
                ShowDisableModel(front->groupName.value_or(""), kFrontNode,
                                 names::FrontSole(ObjectOf(*front), H, p, isPointy), true);
    }
    shoe.backSole = bSole;
}

}  // namespace game
