// ScrollItem: one button of a scrolling list. A parts-list button stands for one part:
// it shows the part's picture and, until the part is owned, its price; a tap puts an
// owned part on the model, or offers the part for sale with the "Buy" mark, whose tap
// buys it with coins and puts it on.
//
// Children found by name: "Image" (the picture), "Price" with "Text", "PriceIOS", "Buy",
// "Selected" (the ring on the part the design wears). Siblings whose name contains
// "NATIVE" are advert places and are skipped.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/catalogue/PartOfShoe.h"
#include "game/catalogue/SaveItem.h"

namespace game {

class AccessoriesMenager;
class MenuManager;
class ModelMenager;

class ScrollItem : public engine::Component {
public:
    engine::Ref<ModelMenager> modelMenagerScript;
    engine::Ref<engine::Component> materialMenagerScript;
    engine::Ref<AccessoriesMenager> accessoriesMenagerScript;
    engine::Ref<MenuManager> menuManagerScript;
    bool isRotatedColors = false;
    std::shared_ptr<BackShoe> currentBackShoe;
    std::shared_ptr<FrontShoe> currentFrontShoe;
    std::shared_ptr<FrontSole> currentFrontSole;
    std::shared_ptr<BackSole> currentBackSole;
    std::shared_ptr<SaveItem> saveItem;

    // Set-up by the list that makes the button: stores the part, then names the button
    // "Button_<id>" and shows the part's price and picture.
    void SetBackShoe(std::shared_ptr<BackShoe> part);
    void SetFrontShoe(std::shared_ptr<FrontShoe> part);
    void SetFrontSole(std::shared_ptr<FrontSole> part);
    void SetBackSole(std::shared_ptr<BackSole> part);
    void SetImageAndTextToButton(const PartOfShoe& part);

    // --- Saved-design buttons (ScrollItemSaves.cpp) ---------------------------------------
    // The record and its date, "dd.MM.yyyy hh:mm:ss" on the 12-hour clock.
    void SetSaveItem(std::shared_ptr<SaveItem> item);
    // Loads the design onto the model with its decorations and goes on to the parts
    // screen; a design that does not load (logged) leaves the current one and the screen.
    void onClickLoad();
    // The loading itself: the design into the current design, its parts seated, its
    // decorations placed. False when the design does not load (logged, nothing changed).
    static bool PutOnStand(const SaveItem& item);
    // Its "DeleteButton": the design off the index, then its files; a sample is hidden.
    void DeleteSavedItem();

    void onClick();                                  // a parts button
    void onBuyClick(const std::string& whatToSave);  // its "Buy": "mod" buys the part

    // The part this button stands for, of the four kinds; null for another list.
    PartOfShoe* Part() const;
    // The part of the design of this button's kind.
    const PartOfShoe* DesignPart() const;
    // Owned: free, or bought with coins.
    static bool IsOwned(const PartOfShoe& part);

    void Awake() override;

private:
    void FindScripts();
    bool ForSale() const;
    void ShowOnSiblings(const char* child, bool show, bool image) const;
};

}  // namespace game
