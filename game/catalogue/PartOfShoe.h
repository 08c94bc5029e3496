// PartOfShoe and its four kinds: the interchangeable parts of the shoe model. A part
// names the mesh objects that show it: its group, an object-name prefix and the list of
// name suffixes of its pieces.
#pragma once

#include "game/catalogue/Collections.h"
#include "game/catalogue/ItemForBuying.h"

namespace game {

class PartOfShoe : public ItemForBuying {
public:
    bool hasMetal = false;      // set by the model once a mesh shows a "Metal" material
    bool hasAccessory = false;  // the same for "Accessory"
    NullableString groupName;
    NullableString objectName;
    StringList listPart;  // null until a full constructor gives a list

    PartOfShoe() = default;
    PartOfShoe(int id, int price, std::string grName, std::string objName);
};

// Front upper.
class FrontShoe : public PartOfShoe {
public:
    bool pointy = false;
    StringList listPartMiddle;  // pieces shown only with the side pieces
    NullableString middleName;  // name part of the side pieces
    bool large = false;         // the tall boot

    FrontShoe() = default;
    FrontShoe(int id, std::string grName, std::string obName, bool pointy, int price,
              std::string middleName, bool large);
};

// Back upper.
class BackShoe : public PartOfShoe {
public:
    bool middleLeft = false;
    bool middleRight = false;

    BackShoe() = default;
    BackShoe(int id, std::string grName, std::string obName, int price, bool middleLeft,
             bool middleRight);
};

// Front sole, platform or not.
class FrontSole : public PartOfShoe {
public:
    bool isPlatform = false;

    FrontSole() = default;
    FrontSole(int id, std::string grName, std::string obName, int price, bool isPlatform);
};

// Back sole with the heel.
class BackSole : public PartOfShoe {
public:
    BackSole() = default;
    BackSole(int id, std::string grName, std::string obName, int price);
};

}  // namespace game
