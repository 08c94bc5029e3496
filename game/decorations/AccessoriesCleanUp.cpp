// The clean-up of decorations when a part of the shoe changes: the mesh names of the
// old part that the new part does not also show lose their decorations.
#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ShoeKinds.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/model/PartObjectNames.h"
#include "game/model/Shoe.h"

namespace game {

namespace {

namespace names = part_names;

// The only mesh the built-in sole without platform is cleared of.
constexpr const char* kBarePlatformMesh = "ShoeBottomPlatformMediumHeels01";

// Null when no design is loaded, so callers check it before use.
Shoe* Design() { return GlobalVariables::currentShoe.get(); }

// A missing design counts as having no decorations, which lets the clean-up methods leave before
// they build any names.
bool NoDecorations() {
    const Shoe* shoe = Design();
    return !shoe || shoe->accessories.empty();
}

std::string Height() {
    const Shoe* shoe = Design();
    return shoe ? shoe->heightOfHeels.value_or("") : "";
}

// Returns a reference, so a null list needs an empty vector that outlives the call.
const std::vector<std::string>& Pieces(const StringList& list) {
    static const std::vector<std::string> none;
    return list ? *list : none;
}

std::string ObjectName(const PartOfShoe* part) { return part ? part->objectName.value_or("") : ""; }

const std::vector<std::string>& PiecesOf(const PartOfShoe* part) {
    static const std::vector<std::string> none;
    return part ? Pieces(part->listPart) : none;
}

// Pass a ref from a snapshot and not while iterating over accessories, because the erase removes
// the entry the iterator stands on. A null ref skips the destruction but still loses its entry.
void DestroyDecoration(Shoe& shoe, const Shoe::ObjectRef& decoration) {
    if (decoration) engine::Object::Destroy(decoration.get());
    shoe.accessories.erase(decoration);
}

}  // namespace

// Lists the mesh names of both parts and clears the old ones missing from the new list. With no
// old part nothing is cleared; with no new part, all names listed for the old one are.
void AccessoriesMenager::RemoveAccessoriesForBShoe(const BackShoe* oldPart, const BackShoe* newPart,
                                                   const FrontShoe* front) {
    if (NoDecorations()) return;
    const std::string H = Height();
    const std::string middle = front ? front->middleName.value_or("") : "";
    auto namesOf = [&](const BackShoe* part) {
        std::vector<std::string> out;
        if (!part) return out;
        const std::string o = ObjectName(part);
        for (const auto& p : PiecesOf(part)) out.push_back(names::Back(o, H, p));
        // The side pieces carry the front part's middleName, and the same one is used for both
        // back parts. Sides that differ in nothing but the back part's objectName therefore count
        // as different meshes.
        if (part->middleRight) out.push_back(names::Join(o, H, "SideRight", middle));
        if (part->middleLeft) out.push_back(names::Join(o, H, "SideLeft", middle));
        return out;
    };
    // The new names go first: the result is the old list without them. Swapping the arguments
    // would clear meshes of the new part and leave those of the old one.
    ClearAccessoriesWithList(RemoveSameElements(namesOf(newPart), namesOf(oldPart)));
}

// Works like RemoveAccessoriesForBShoe on the front part's two lists. fromBoot changes how the
// names of listPart are built, for the old and the new part alike.
void AccessoriesMenager::RemoveAccessoriesForFShoe(const FrontShoe* oldPart,
                                                   const FrontShoe* newPart, bool fromBoot) {
    if (NoDecorations()) return;
    const std::string H = Height();
    auto namesOf = [&](const FrontShoe* part) {
        std::vector<std::string> out;
        if (!part) return out;
        const std::string o = ObjectName(part);
        for (const auto& p : PiecesOf(part))
            out.push_back(fromBoot ? names::Boot(o, H, p) : names::Front(o, H, p));
        // The middle pieces use the front naming in both cases, boot or not.
        for (const auto& p : Pieces(part->listPartMiddle)) out.push_back(names::Front(o, H, p));
        return out;
    };
    ClearAccessoriesWithList(RemoveSameElements(namesOf(newPart), namesOf(oldPart)));
}

void AccessoriesMenager::RemoveAccessoriesForFSole(const FrontSole* oldPart,
                                                   const FrontSole* newPart, const BackSole* back) {
    if (NoDecorations()) return;
    if (newPart && newPart->id == kBuiltInBareSoleId) {
        ClearAccessoriesWithList({kBarePlatformMesh});
        return;
    }
    const std::string H = Height();
    const bool high = H == kHighHeels;
    const bool oldPlatform = oldPart && oldPart->isPlatform;
    const bool newPlatform = newPart && newPart->isPlatform;
    std::vector<std::string> newNames, oldNames;
    for (const auto& p : PiecesOf(newPart)) {
        const std::string o = ObjectName(newPart);
        if (!oldPlatform) newNames.push_back(high ? names::Join(o, "Platform", H, p) : o + H + p);
        else newNames.push_back(high ? std::string() : names::Front(o, H, p));
    }
    for (const auto& p : PiecesOf(oldPart)) {
        const std::string o = ObjectName(oldPart);
        if (!newPlatform && high) {
            oldNames.push_back(names::Front(o, H, p));
            const auto& heel = PiecesOf(back);
            if (back && !heel.empty())
                oldNames.push_back(names::Back(ObjectName(back), H, heel.front()));
        } else if (!newPlatform) {
            oldNames.push_back(o + H + p);
        } else if (high) {
            oldNames.push_back(names::Front(o, H, p));
        } else {
            oldNames.push_back(names::Front(ObjectName(newPart), H, p));
        }
    }
    ClearAccessoriesWithList(RemoveSameElements(newNames, oldNames));
}

// Compares the two back soles under one front sole, whose isPlatform flag and objectName decide
// how the names are built.
void AccessoriesMenager::RemoveAccessoriesForBSole(const BackSole* oldPart, const BackSole* newPart,
                                                   const FrontSole* front) {
    if (NoDecorations()) return;
    const std::string H = Height();
    const bool high = H == kHighHeels;
    const bool platform = front && front->isPlatform;
    const std::string fo = ObjectName(front);
    std::vector<std::string> newNames, oldNames;
    for (const auto& p : PiecesOf(newPart)) {
        const std::string o = ObjectName(newPart);
        if (high) newNames.push_back(names::Back(o, H, p));
        else newNames.push_back(names::Front(platform ? o : fo, H, p));
    }
    for (const auto& p : PiecesOf(oldPart)) {
        const std::string o = ObjectName(oldPart);
        if (!platform) oldNames.push_back(names::Front(fo, H, p));
        else oldNames.push_back(high ? names::Back(o, H, p) : o + H + p);
    }
    ClearAccessoriesWithList(RemoveSameElements(newNames, oldNames));
}

// Every occurrence of every new name goes: a decoration on a mesh the new part still
// shows keeps its place even when the old list names that mesh twice in a row.
std::vector<std::string> AccessoriesMenager::RemoveSameElements(
    const std::vector<std::string>& newNames, std::vector<std::string> oldNames) {
    // For new names {A, B} and old names {A, A, C}, {C} is left. An empty set of new names leaves
    // the old list whole, duplicates included.
    const std::set<std::string> kept(newNames.begin(), newNames.end());
    std::erase_if(oldNames, [&](const std::string& n) { return kept.count(n) > 0; });
    return oldNames;
}

// accessories maps each decoration to the name of its mesh, so every name takes a pass over the
// whole map. One mesh can carry several decorations, and all of them go.
void AccessoriesMenager::ClearAccessoriesWithList(const std::vector<std::string>& meshNames) {
    Shoe* shoe = Design();
    for (const std::string& name : meshNames) {
        engine::Log::Info("NAME " + name);
        if (!shoe) continue;
        // Matches are collected first, because erasing inside the loop over the map would
        // invalidate its iterator.
        std::vector<Shoe::ObjectRef> snapshot;
        for (const auto& [decoration, mesh] : shoe->accessories)
            if (mesh == name) snapshot.push_back(decoration);
        for (const auto& decoration : snapshot) DestroyDecoration(*shoe, decoration);
    }
}

// Entries with a null ref have nothing to destroy, but clear() drops them along with the rest.
void AccessoriesMenager::ClearAllAccesories() {
    Shoe* shoe = Design();
    if (!shoe || shoe->accessories.empty()) return;
    std::vector<Shoe::ObjectRef> snapshot;
    for (const auto& entry : shoe->accessories) snapshot.push_back(entry.first);
    for (const auto& decoration : snapshot)
        if (decoration) engine::Object::Destroy(decoration.get());
    shoe->accessories.clear();
}

// Compares against the objects now in refToOriginalModels instead of old and new parts. That list
// must already describe the model being shown: if it is empty, every decoration is removed.
void AccessoriesMenager::ClearAccessoriesOffModel() {
    Shoe* shoe = Design();
    if (!shoe || shoe->accessories.empty()) return;
    std::set<std::string> shown;
    for (const auto& object : shoe->refToOriginalModels)
        if (object) shown.insert(object->name());
    std::vector<Shoe::ObjectRef> off;
    for (const auto& [decoration, mesh] : shoe->accessories)
        if (!shown.count(mesh)) off.push_back(decoration);
    for (const auto& decoration : off) DestroyDecoration(*shoe, decoration);
}

}  // namespace game
