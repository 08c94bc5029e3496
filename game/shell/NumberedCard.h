// NumberedCard: something that shows the card with a running number, as the material
// cards do. The frame-step task of AnimationExtensions turns a card's number through this,
// so the shell needs nothing of the materials module; the card's setter does its own work.
#pragma once

namespace game {

class NumberedCard {
public:
    virtual ~NumberedCard() = default;
    virtual int MyCurrentCardNum() const = 0;
    virtual void SetMyCurrentCardNum(int number) = 0;
};

}  // namespace game
