/*
 * Builds the shoe parts: each kind passes its id, price and names down to PartOfShoe and keeps
 * only its own extra fields, and piece lists start out empty for the parser to fill.
 */
#include "game/catalogue/PartOfShoe.h"

namespace game {

// Price comes second here but after the names in the derived constructors, so their calls reorder
// the arguments.
PartOfShoe::PartOfShoe(int id, int price, std::string grName, std::string objName)
    : ItemForBuying(id, price),
      groupName(std::move(grName)),
      objectName(std::move(objName)),
      listPart(std::make_shared<std::vector<std::string>>()) {}

// The side pieces get their own list, never null after this constructor, so ParseFrontShoe can
// fill it directly.
FrontShoe::FrontShoe(int id, std::string grName, std::string obName, bool pointy, int price,
                     std::string middleName, bool large)
    : PartOfShoe(id, price, std::move(grName), std::move(obName)),
      pointy(pointy),
      listPartMiddle(std::make_shared<std::vector<std::string>>()),
      middleName(std::move(middleName)),
      large(large) {}

BackShoe::BackShoe(int id, std::string grName, std::string obName, int price, bool middleLeft,
                   bool middleRight)
    : PartOfShoe(id, price, std::move(grName), std::move(obName)),
      middleLeft(middleLeft),
      middleRight(middleRight) {}

FrontSole::FrontSole(int id, std::string grName, std::string obName, int price, bool isPlatform)
    : PartOfShoe(id, price, std::move(grName), std::move(obName)), isPlatform(isPlatform) {
    listPart = std::make_shared<std::vector<std::string>>();
}

BackSole::BackSole(int id, std::string grName, std::string obName, int price)
    : PartOfShoe(id, price, std::move(grName), std::move(obName)) {}

}  // namespace game
