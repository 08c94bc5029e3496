/*
 * Pins down how a Shoe keeps its state: eight material slots that live as long as the shoe, the
 * chosen parts, the accessories and the set of shown models. Materials go in by slot name through
 * SetMaterial and come out through ReturnMaterial, with the outline as the exception in both
 * directions. The tests compare shared pointers as well as values, because whether a slot is the
 * same record or a new one is part of the behaviour.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/model/Shoe.h"

using namespace game;

namespace {

// Tiling and shininess get values that differ from the zeros of an unused slot, so a copied slot
// can be told from an untouched one by more than its id.
SubstanceMaterial Named(const char* slot, int id) {
    SubstanceMaterial m(id, 10, id + 1, id + 2);
    m.materialName = slot;
    m.diffuseTextureTileX = 4;
    m.shininess = 0.5f;
    return m;
}

}  // namespace

TEST(Shoe, StartsWithEightNamedEmptySlots) {
    const Shoe shoe;
    const std::pair<const char*, std::shared_ptr<SubstanceMaterial>> slots[] = {
        {"Accessory", shoe.accessoryValues}, {"Heel", shoe.heelValues},
        {"Inside", shoe.insideValues},       {"InSole", shoe.inSoleValues},
        {"Metal", shoe.metalValues},         {"Outline", shoe.outlineValues},
        {"Outside", shoe.outsideValues},     {"Sole", shoe.soleValues}};
    for (const auto& [name, slot] : slots) {
        ASSERT_TRUE(slot) << name;
        EXPECT_EQ(slot->materialName, name);
        EXPECT_EQ(slot->id, 0);
        EXPECT_EQ(slot->diffuseTextureTileX, 0);
        EXPECT_FALSE(slot->reverseColorsComb);
    }
    EXPECT_FALSE(shoe.typeOfShoes);
    EXPECT_FALSE(shoe.frontShoe);
    EXPECT_FALSE(shoe.scaleZ);
}

TEST(Shoe, SetMaterialFillsTheNamedSlotAndTheSoleAlsoTheOutline) {
    Shoe shoe;
    // Keeps the pointer from before the call, so the test can show that values are written into
    // the existing record. Holders of a slot pointer therefore see the new material.
    const auto heelBefore = shoe.heelValues;
    shoe.SetMaterial(Named("Heel", 3));
    EXPECT_EQ(shoe.heelValues, heelBefore) << "slots are overwritten, never replaced";
    EXPECT_EQ(shoe.heelValues->id, 3);
    EXPECT_EQ(shoe.heelValues->shininess, 0.5f);

    // The sole's material is copied into the outline with its name, so that slot reads \"Sole\"
    // afterwards.
    shoe.SetMaterial(Named("Sole", 5));
    EXPECT_EQ(shoe.soleValues->id, 5);
    EXPECT_EQ(shoe.outlineValues->id, 5);
    EXPECT_EQ(shoe.outlineValues->materialName, "Sole");

    // Neither name may reach a slot: the outline changes only through the sole, and an unknown
    // name is ignored. Id 9 is used nowhere else, so finding it would show a stray write.
    shoe.SetMaterial(Named("Outline", 9));
    shoe.SetMaterial(Named("Laces", 9));
    for (const auto& slot :
         {shoe.accessoryValues, shoe.heelValues, shoe.insideValues, shoe.inSoleValues,
          shoe.metalValues, shoe.outlineValues, shoe.outsideValues, shoe.soleValues})
        EXPECT_NE(slot->id, 9) << *slot->materialName;
}

// Asking for the outline gives a fresh, blank record even when the slot is filled, so writing to
// the result does not touch the shoe. The other names asked for here return the slot itself.
TEST(Shoe, TheOutlineHasNoMaterialOfItsOwnToHandOut) {
    Shoe shoe;
    shoe.SetMaterial(Named("Sole", 5));
    const auto outline = shoe.ReturnMaterial("Outline");
    EXPECT_NE(outline, shoe.outlineValues);
    EXPECT_EQ(outline->diffuseTextureTileX, 0);
    EXPECT_EQ(outline->shininess, 0);
    EXPECT_NE(shoe.ReturnMaterial("Outline"), outline) << "a new record each time";
    EXPECT_EQ(shoe.ReturnMaterial("InSole"), shoe.inSoleValues);
    EXPECT_EQ(shoe.ReturnMaterial("Sole"), shoe.soleValues);
}

// The four part pointers are cleared together, while kind, height, materials and accessories stay.
// Code that needs a wholly new shoe cannot rely on this call alone.
TEST(Shoe, ResetSelectionForgetsOnlyTheParts) {
    auto front = std::make_shared<FrontShoe>(1, "Regular", "PumpRound", false, 0, "Pump", false);
    Shoe shoe(front, std::make_shared<BackShoe>(), std::make_shared<FrontSole>(),
              std::make_shared<BackSole>());
    EXPECT_EQ(shoe.frontShoe, front) << "the catalogue record itself";
    shoe.typeOfShoes = "regular";
    shoe.heightOfHeels = "HighHeels";
    shoe.SetMaterial(Named("Inside", 2));
    shoe.listOfAccessories.push_back(std::make_shared<Accessories>("RibbonBow"));
    shoe.ResetSelection();
    EXPECT_FALSE(shoe.frontShoe || shoe.backShoe || shoe.frontSole || shoe.backSole);
    EXPECT_EQ(shoe.typeOfShoes, "regular");
    EXPECT_EQ(shoe.heightOfHeels, "HighHeels");
    EXPECT_EQ(shoe.insideValues->id, 2);
    EXPECT_EQ(shoe.listOfAccessories.size(), 1u);
}

TEST(Shoe, ShownModelsAreKeptByObjectEvenAfterTheyAreDestroyed) {
    engine::Scene scene;
    Shoe shoe;
    engine::GameObject* vamp = engine::GameObject::Create("PumpRoundHighHeelsFrontVamp");
    engine::GameObject* toe = engine::GameObject::Create("PumpRoundHighHeelsFrontToe");
    shoe.SetModelRef(vamp);
    // Adding the same object again must not make a second entry, so three calls leave two.
    shoe.SetModelRef(vamp);
    shoe.SetModelRef(toe);
    EXPECT_EQ(shoe.refToOriginalModels.size(), 2u);

    // The reference is made while the object still exists, because the raw pointer must not be
    // used after the destroy. It still finds its entry later, so the lookup does not depend on a
    // living object.
    const Shoe::ObjectRef toeRef(toe);
    engine::Object::Destroy(toe);
    engine::Runtime::Step(0.016f);
    EXPECT_EQ(shoe.refToOriginalModels.size(), 2u) << "a destroyed object's entry stays";
    shoe.RemoveModelRef(toeRef);
    EXPECT_EQ(shoe.refToOriginalModels.size(), 1u) << "and can still be removed";
    shoe.RemoveModelRef(vamp);
    EXPECT_TRUE(shoe.refToOriginalModels.empty());
}
