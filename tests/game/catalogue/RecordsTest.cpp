/*
 * Checks the plain catalogue records and the global state they lean on, without loading a
 * catalogue. Each test builds its records by hand and looks at what they share and what they copy:
 * list pointers, combination ids, material values and prices. The last two tests also touch
 * GlobalVariables, so they call Reset before relying on it, and the palette test calls it again at
 * its end so that its one colour does not stay behind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ItemForBuying.h"
#include "game/catalogue/MaterialColor.h"
#include "game/catalogue/PartOfShoe.h"
#include "game/catalogue/SaveItem.h"
#include "game/catalogue/SubstanceMaterial.h"

using namespace game;

TEST(Records, PartListsAreNullOnlyWithoutArguments) {
    EXPECT_FALSE(PartOfShoe().listPart);
    EXPECT_FALSE(FrontShoe().listPartMiddle);
    const FrontShoe front(1, "Regular", "PumpRound", false, 0, "Pump", false);
    ASSERT_TRUE(front.listPart && front.listPartMiddle);
    EXPECT_TRUE(front.listPart->empty());
    // Two separate lists, so a piece added to one does not turn up in the other.
    EXPECT_NE(front.listPart, front.listPartMiddle);
    const FrontSole sole(2, "Soles", "PlatformWave", 0, true);
    ASSERT_TRUE(sole.listPart);
    EXPECT_TRUE(sole.listPart->empty());
    EXPECT_FALSE(FrontShoe(1, "Boots", "BootAnkle", true, 0, "Plain", true).hasMetal);
}

TEST(Records, ACombinationSharesTheListItWasMadeWithButSetValuesCopies) {
    auto ids = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    MaterialColorCombination shared(4, ids);
    // The record keeps the pointer it was given, so the third id shows through it.
    ids->push_back(3);
    EXPECT_EQ(shared.colorCobinationIds->size(), 3u);

    shared.price = 25;
    MaterialColorCombination copy;
    copy.SetValues(shared);
    // The fourth id comes after SetValues, so the copy, with a list of its own, still holds 1, 2,
    // 3.
    ids->push_back(4);
    EXPECT_EQ(copy.id, 4);
    EXPECT_EQ(copy.price, 25);
    EXPECT_EQ(*copy.colorCobinationIds, (std::vector<int>{1, 2, 3}));
}

TEST(Records, SetValuesCopiesEveryMaterialValue) {
    SubstanceMaterial source(7, 40, 3, 4);
    source.idOfCombination = 12;
    source.groupName = "Metal";
    source.materialName = "Heel";
    source.oneColor = true;
    source.shininess = 0.5f;
    source.diffuseTextureTileX = 2;
    source.diffuseTextureTileY = 3;
    source.reverseColorsComb = true;
    SubstanceMaterial slot("Sole");
    slot.SetValues(source);
    // Written after the copy to show that the two records are separate: the source keeps its 40.
    slot.price = 1;
    EXPECT_EQ(source.price, 40);
    EXPECT_EQ(slot.id, 7);
    EXPECT_EQ(slot.idOfDiffuseTexture, 3);
    EXPECT_EQ(slot.idOfNormalTexture, 4);
    EXPECT_EQ(slot.idOfCombination, 12);
    EXPECT_EQ(slot.groupName, "Metal");
    EXPECT_EQ(slot.materialName, "Heel");
    EXPECT_TRUE(slot.oneColor);
    EXPECT_EQ(slot.shininess, 0.5f);
    EXPECT_EQ(slot.diffuseTextureTileX, 2);
    EXPECT_EQ(slot.diffuseTextureTileY, 3);
    EXPECT_TRUE(slot.reverseColorsComb);
}

TEST(Records, PriceComparerOrdersByPriceOnly) {
    const PriceComparer compare;
    ItemForBuying three(1, 3), seven(2, 7), five(3, 5), otherFive(4, 5);
    // Same price under ids 3 and 4: the id plays no part.
    EXPECT_EQ(compare.Compare(&five, &otherFive), 0);
    EXPECT_EQ(compare.Compare(&three, &seven), -1);
    EXPECT_EQ(compare.Compare(&seven, &three), 1);
    EXPECT_THROW(compare.Compare(&three, nullptr), std::invalid_argument);

    List<ItemForBuying> items = {std::make_shared<ItemForBuying>(seven),
                                 std::make_shared<ItemForBuying>(three)};
    std::sort(items.begin(), items.end(), compare);
    EXPECT_EQ(items[0]->price, 3);
}

TEST(Records, ASaveItemStartsOnTheFirstOfJanuary2000) {
    using namespace std::chrono;
    const SaveItem item;
    EXPECT_EQ(item.date, local_days{2000y / January / 1});
    EXPECT_EQ(item.indexName, 0);
    EXPECT_FALSE(item.userName);
}

TEST(Records, RandomizeDrawsFromThePalette) {
    GlobalVariables::Reset();
    SubstanceMaterial m(5, 0, 1, 1);
    EXPECT_THROW(m.Randomize(), std::logic_error);
    GlobalVariables::listOfColors = std::make_shared<List<MaterialColor>>();
    // With a single colour in the palette the draw can only give 17, whatever the random numbers
    // are.
    GlobalVariables::listOfColors->push_back(
        std::make_shared<MaterialColor>(17, engine::Colors::red));
    m.Randomize();
    EXPECT_EQ(m.idOfCombination, 17);
    EXPECT_EQ(m.id, 5);
    EXPECT_TRUE(m.price >= 0 && m.price <= 99);
    EXPECT_TRUE(m.diffuseTextureTileX >= 1 && m.diffuseTextureTileX <= 29);
    // A whole number equals its own floor, so this refuses a fraction such as 2.5.
    EXPECT_EQ(m.diffuseTextureTileY, std::floor(m.diffuseTextureTileY));
    GlobalVariables::Reset();
}

TEST(Records, GlobalStateStartsWithItsSettings) {
    GlobalVariables::Reset();
    EXPECT_EQ(GlobalVariables::stepForNativeAds, 3);
    EXPECT_EQ(GlobalVariables::durationMultiPlicator, 86400);
    EXPECT_EQ(GlobalVariables::serverDateTime, "----");
    // rfind from position 0 can match only at the start, so 0 means the address begins with the
    // scheme.
    for (const std::string& url : GlobalVariables::arrDownloadInstall)
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_FALSE(GlobalVariables::dicFrontShoes);
    EXPECT_FALSE(GlobalVariables::currentShoe);
}
