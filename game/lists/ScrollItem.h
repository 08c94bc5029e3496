// ScrollItem: one button of a scrolling list. A parts-list button stands for one part:
// it shows the part's picture and, until the part is owned, its price; a tap puts an
// owned part on the model, or offers the part for sale with the "Buy" mark, whose tap
// buys it with coins and puts it on. A colour button stands for one colour combination
// the same way, and its "Switch" swaps the two colours on the current slot.
//
// A decorations-list button stands for one catalogue decoration: a tap on an owned one
// makes it the kind the next tap on the shoe places.
//
// Children found by name: "Image" (the picture), "Access" (a decoration's icon), "Price" with
// "Text", "PriceIOS", "Buy", "Selected" (the ring on the part the design wears); colour
// buttons also "colors/Group/Rotation" with "Color_1", "Color_2" and "colors/Group/Switch"
// with "Image". Siblings whose name contains "NATIVE" are advert places and are skipped.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/catalogue/Accessories.h"
#include "game/catalogue/MaterialColor.h"
#include "game/catalogue/PartOfShoe.h"
#include "game/catalogue/SaveItem.h"
#include "game/catalogue/SavedDesign.h"
#include "game/catalogue/SubstanceMaterial.h"

namespace game {

class AccessoriesMenager;
class MaterialMenager;
class MenuManager;
class ModelMenager;

class ScrollItem : public engine::Component {
public:
    engine::Ref<ModelMenager> modelMenagerScript;
    engine::Ref<MaterialMenager> materialMenagerScript;
    engine::Ref<AccessoriesMenager> accessoriesMenagerScript;
    engine::Ref<MenuManager> menuManagerScript;
    bool isRotatedColors = false;
    std::shared_ptr<BackShoe> currentBackShoe;
    std::shared_ptr<FrontShoe> currentFrontShoe;
    std::shared_ptr<FrontSole> currentFrontSole;
    std::shared_ptr<BackSole> currentBackSole;
    std::shared_ptr<SubstanceMaterial> currentMaterial;
    std::shared_ptr<MaterialColorCombination> currentColorCobination;
    std::shared_ptr<Accessories> currentAccessories;  // a decorations-list button's
    std::shared_ptr<SaveItem> saveItem;

    // Set-up by the list that makes the button: stores the part, then names the button
    // "Button_<id>" and shows the part's price and picture.
    void SetBackShoe(std::shared_ptr<BackShoe> part);
    void SetFrontShoe(std::shared_ptr<FrontShoe> part);
    void SetFrontSole(std::shared_ptr<FrontSole> part);
    void SetBackSole(std::shared_ptr<BackSole> part);
    void SetImageAndTextToButton(const PartOfShoe& part);
    // A colour button: price, the swap control and the two swatches.
    void SetColor(std::shared_ptr<MaterialColorCombination> combination);
    void SetMaterial(std::shared_ptr<SubstanceMaterial> material) {
        currentMaterial = std::move(material);
    }

    // --- Saved-design buttons (ScrollItemSaves.cpp) ---------------------------------------
    // The record and its date, "dd.MM.yyyy hh:mm:ss" on the 12-hour clock.
    void SetSaveItem(std::shared_ptr<SaveItem> item);
    // Loads the design onto the model with its decorations and goes on to the parts
    // screen; a design that does not load (logged) leaves the current one and the screen.
    void onClickLoad();
    // The loading itself: the design into the current design, its parts seated, its
    // decorations placed. False when the design does not load (logged, nothing changed).
    static bool PutOnStand(const SaveItem& item);
    // A checked design onto the stand: parts, slots and decorations (undo and redo too).
    static void PutOnStand(SavedDesign design);
    // Its "DeleteButton": asks first; on OK, DeleteSavedItem.
    void AskToDeleteSavedItem();
    // The design off the index, then its files; a sample is hidden.
    void DeleteSavedItem();
    // The card's 3D export: the design put on the stand only for the export's copy, then
    // the design that was there put back.
    void ExportSavedItem();

    // A decorations-list button: the record and, until it is owned, its price.
    void SetAccessories(std::shared_ptr<Accessories> decoration);

    void onClick();             // a parts button
    void onColorClick();        // a colour button
    void onSwitchColorClick();  // its "Switch"
    void RotateColors();        // turns the two-colour icon by 180 degrees
    void ApplyMaterial();       // a material button
    void onAccessoriesClick();  // a decorations button: choose the kind
    // "Buy": "mod" buys the part, "col" the colour combination, "acc" the decoration.
    void onBuyClick(const std::string& whatToSave);

    // The part this button stands for, of the four kinds; null for another list.
    PartOfShoe* Part() const;
    // The part of the design of this button's kind.
    const PartOfShoe* DesignPart() const;

    void Awake() override;

private:
    void FindScripts();
    bool ForSale() const;
    void ShowOnSiblings(const char* child, bool show, bool image) const;
};

}  // namespace game
