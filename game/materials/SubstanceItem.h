// SubstanceItem: the face of a material card ("ThumbTexture"): the material's own
// textures as a thumbnail, its price in 3D text until it is owned, the selection mark on
// the material the current slot wears, and the tap. A tap applies an owned material; on
// one for sale the first tap opens the card's buy panel and the second buys it ("mat").
//
// Children: "Selected0" (first child, the mark), "Price" (a plate with one child and
// "amount", the 3D text), "PriceIOS", "BuyBackground" (clips "BuyOpen", "BuyClosed").
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/catalogue/SubstanceMaterial.h"

namespace game {

class AudioMenager;
class MaterialMenager;
class SubstanceCardsManager;

class SubstanceItem : public engine::Component {
public:
    std::shared_ptr<SubstanceMaterial> currentSubstanceMaterial;
    engine::Ref<MaterialMenager> materialMenagerScript;
    engine::Ref<SubstanceCardsManager> substanceCardsManagerScript;
    engine::Ref<AudioMenager> audioMenagerScript;

    void SetSaveItem(int index);  // the material of this id: picture, price, mark
    void SetMaterial(int index);  // the thumbnail of this material id
    void RefreshSelection();
    void ClikOnMe();

    // The id of the current slot's material; none without a design.
    static bool IsWorn(const SubstanceMaterial& material);

    void Awake() override;

private:
    void FindComponents();
    void ShowMark(bool show);
};

}  // namespace game
