/*
 * Checks the rule that turns a category, kind, heel height and id into a picture path, then
 * applies that rule to the parsed shoe catalogue to find and decode the pictures on disk. The path
 * test works from a table of its own and needs no catalogue. The fixture tests depend on static
 * lists in GlobalVariables, which the fixture fills before each of them and from which PartsOfList
 * draws its parts. The last test gathers the file bytes of all paths before it decodes one, so a
 * missing file ends it early.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Resources.h"
#include "engine/render/Texture2D.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/model/PartPictures.h"

using namespace game;

namespace {

constexpr const char* kKinds[] = {"boots", "regular", "sandals"};
constexpr const char* kHeights[] = {"HighHeels", "MediumHeels", "KittenHeels"};
constexpr const char* kCategories[] = {"frontShoes", "backShoes", "frontSoles", "backSoles"};

// The shipped catalogue from the build's assets, as the game reads it.
class PartPicturesTest : public ::testing::Test {
protected:
    // The catalogue lives in static members, so it is emptied before parsing; parts left by an
    // earlier test could otherwise still be there.
    PartPicturesTest() {
        GlobalVariables::Reset();
        engine::Resources::SetAssetsPath({});
        Parser::ParseModelXML("Shoes");
    }
    ~PartPicturesTest() override { GlobalVariables::Reset(); }

    static std::vector<int> Ids(const std::vector<std::shared_ptr<PartOfShoe>>& parts) {
        std::vector<int> ids;
        for (const auto& p : parts) ids.push_back(p->id);
        return ids;
    }
};

}  // namespace

// In these rows an upper's folder comes from its kind, while a sole's path ignores the kind. Only
// HighHeels soles split into FRONT and BACK; the other two heights put the id straight into the
// height's folder.
TEST(PartPicturePath, FollowsTheKindForUppersAndTheHeightForSoles) {
    struct Case {
        const char *category, *kind, *height;
        int id;
        const char* path;
    };
    const Case cases[] = {
        {"frontShoes", "boots", "HighHeels", 20, "Screens/BOOTS/HighHeels/20"},
        {"backShoes", "regular", "KittenHeels", 40, "Screens/REGULAR/KittenHeels/40"},
        {"frontShoes", "sandals", "MediumHeels", 50, "Screens/SANDALS/MediumHeels/50"},
        {"frontShoes", "", "MediumHeels", 7, "Screens/SANDALS/MediumHeels/7"},  // any other kind
        {"frontSoles", "boots", "HighHeels", -1, "Screens/SOLES/HighHeels/FRONT/-1"},
        {"backSoles", "regular", "HighHeels", 10, "Screens/SOLES/HighHeels/BACK/10"},
        {"frontSoles", "regular", "MediumHeels", -2, "Screens/SOLES/MediumHeels/-2"},
        {"backSoles", "sandals", "KittenHeels", 12, "Screens/SOLES/KittenHeels/12"},
        {"accessories", "regular", "HighHeels", 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PartPicturePath(c.category, c.kind, c.height, c.id), c.path)
            << c.category << " " << c.kind << " " << c.height;
}

TEST_F(PartPicturesTest, ListsOfferTheKindsUppersAndTheHeightsSoles) {
    const auto& regularFronts = GlobalVariables::dicFrontShoes->at("regular");
    ASSERT_FALSE(regularFronts.empty());
    EXPECT_EQ(PartsOfList("frontShoes", "regular", "KittenHeels").front(), regularFronts.front());
    // Compared as a vector, so the order of the list counts as well as its ids.
    EXPECT_EQ(Ids(PartsOfList("frontSoles", "regular", "MediumHeels")), (std::vector<int>{-2, -3}));
    EXPECT_EQ(Ids(PartsOfList("frontSoles", "boots", "HighHeels")).back(), -1);
    EXPECT_EQ(PartsOfList("backSoles", "sandals", "KittenHeels").size(),
              GlobalVariables::listBackSoles->size());
    // A kind without such parts, an unknown kind and a category that has no parts list all give an
    // empty list, so a caller can loop over the result without checking first.
    EXPECT_TRUE(PartsOfList("backShoes", "boots", "HighHeels").empty());
    EXPECT_TRUE(PartsOfList("frontShoes", "clogs", "HighHeels").empty());
    EXPECT_TRUE(PartsOfList("colors", "regular", "HighHeels").empty());
}

// Every picture a parts list or a category button can load was rendered: a square PNG
// that shows something besides the backdrop, and no two parts of one folder look alike.
TEST_F(PartPicturesTest, EveryPictureTheListsCanLoadIsThereAndShowsItsPart) {
    std::map<std::string, std::string> bytesByPath;
    for (const char* height : kHeights)
        for (const char* kind : kKinds)
            for (const char* category : kCategories)
                for (const auto& part : PartsOfList(category, kind, height)) {
                    const std::string path = PartPicturePath(category, kind, height, part->id);
                    // A sole has the same path for each kind, so it turns up again under the later
                    // kinds; skipping it here means its file is read once.
                    if (bytesByPath.count(path)) continue;
                    const auto file =
                        std::filesystem::path(engine::Resources::assetsPath()) / (path + ".png");
                    ASSERT_TRUE(std::filesystem::exists(file)) << file;
                    bytesByPath[path] = engine::FileSystem::ReadFile(file);
                }
    ASSERT_GE(bytesByPath.size(), 80u);

    std::map<std::string, std::set<std::string>> picturesByFolder;
    for (const auto& [path, bytes] : bytesByPath) {
        engine::Texture2D picture(1, 1);
        ASSERT_TRUE(
            picture.LoadImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}))
            << path;
        EXPECT_EQ(picture.width(), 256) << path;
        EXPECT_EQ(picture.height(), 256) << path;
        // One corner pixel stands for the backdrop, so a picture has to leave that corner free for
        // the count below to mean anything.
        const engine::Color32 backdrop =
            engine::Color32::FromColor(picture.GetPixel(0, picture.height() - 1));
        // A pixel counts when its three channel differences add up to more than 24: being 8 off in
        // each channel makes 24 and does not count, 9 in each makes 27 and does.
        int shown = 0;
        for (const engine::Color32& c : picture.GetPixels32())
            if (std::abs(c.r - backdrop.r) + std::abs(c.g - backdrop.g) +
                    std::abs(c.b - backdrop.b) >
                24)
                ++shown;
        // At 256 by 256 the bar is 65536 / 16 = 4096 pixels.
        EXPECT_GT(shown, picture.width() * picture.height() / 16) << path << " shows too little";
        const std::string folder = path.substr(0, path.rfind('/'));
        // The set holds whole file contents, so the insert fails only for byte-identical files.
        // Front and back uppers of one kind and height share a folder and are therefore compared
        // with each other too.
        EXPECT_TRUE(picturesByFolder[folder].insert(bytes).second)
            << path << " looks like another picture of " << folder;
    }
}
