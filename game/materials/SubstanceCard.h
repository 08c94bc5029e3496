// SubstanceCard: one of the six cards "CARD_0" ... "CARD_5" of the material ring. Its
// number says which material of the open group it shows (number modulo the group's
// size); only numbers 0 .. size - 1 are shown, the others stand hidden in the ring and
// mark its ends. The number changes by six each time the card goes once round.
#pragma once

#include "engine/core/Component.h"
#include "game/shell/NumberedCard.h"

namespace game {

class MaterialMenager;
class SubstanceCardsManager;
class SubstanceItem;

class SubstanceCard : public engine::Component, public NumberedCard {
public:
    int myCurrentCardNum = -1;
    engine::Ref<SubstanceItem> loadItem;  // on the child "ThumbTexture"
    engine::Ref<MaterialMenager> materialMenagerScript;
    engine::Ref<SubstanceCardsManager> substanceCardsManagerSript;

    int MyCurrentCardNum() const override { return myCurrentCardNum; }
    // Shows the material of number n and sets the ring's stops when n leaves the list.
    void SetMyCurrentCardNum(int n) override;
    // The number from the card's name ("CARD_3" -> 3).
    void SetStartNum(float wait);
    void SetSubstance();
    void RefreshSelection();

    void Awake() override;
    void Start() override;
};

}  // namespace game
