// Every text of every screen and overlay, laid out in each of the twenty languages at the
// screen shapes the game is laid out for: a label wraps only between words, stays inside
// its box, shows all its lines, and never shows nothing when it has a text. The alert's
// two questions are put on its message as the game shows them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageManager.h"
#include "game/shell/MessageSource.h"
#include "support/HeadlessGame.h"

using namespace engine;
using game::LanguageManager;

namespace {

constexpr float kSlack = 0.5f;  // units: the layout snaps to device pixels

std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// What is wrong with the label as laid out now, or empty.
std::string Fault(const Text& label) {
    const RectTransform* rt = label.rectTransform();
    if (!rt || label.text().empty() || !label.font()) return "";
    const Rect box = rt->rect();
    // A hidden mark inside a layout group that has not placed it yet has no box to fit.
    if (!label.gameObject()->activeInHierarchy() && (box.width <= 0 || box.height <= 0)) return "";
    const TextLayoutResult& r = label.layout();
    std::ostringstream out;
    if (r.quads.empty()) out << "shows nothing; ";
    if (r.wordBreaks > 0) out << r.wordBreaks << " break(s) inside a word; ";
    int clipped = 0;
    for (const TextLine& line : r.lines) {
        if (line.width > box.width + kSlack)
            out << "a line " << line.width << " wide in " << box.width << "; ";
        if (line.quadCount == 0 && line.textEnd > line.textStart) ++clipped;
    }
    if (clipped) out << clipped << " line(s) left out; ";
    if (r.preferredHeight > box.height + kSlack)
        out << r.preferredHeight << " high in " << box.height << "; ";
    const std::string fault = out.str();
    if (fault.empty()) return "";
    return fault + "size " + std::to_string(label.usedFontSize()) + ", \"" + label.text() + "\"";
}

void SetMessage(const std::string& text) {
    GameObject* go =
        GameObject::FindIncludingInactive("UiCanvasMainMenu/Alert/Panel/Panel/Message");
    ASSERT_TRUE(go);
    go->GetComponent<Text>()->SetText(text);
}

struct Shape {
    int width, height;
};

class EveryLabelFits : public ::testing::TestWithParam<Shape> {};

TEST_P(EveryLabelFits, InEveryLanguage) {
    HEADLESS_GAME(game, GetParam().width, GetParam().height);
    ASSERT_TRUE(game.LoadScene("Game"));
    game.Step(2);
    GameObject* canvas = GameObject::Find("UiCanvasMainMenu");
    ASSERT_TRUE(canvas);
    auto* languages = GameObject::Find("SceneCamera")->GetComponent<LanguageManager>();
    ASSERT_TRUE(languages);
    // Every screen and overlay open at once, so their layout groups and fitters place
    // the labels as the player sees them.
    for (Transform* child : canvas->transform()->children()) child->gameObject()->SetActive(true);
    game.Step(1);
    int checked = 0;
    std::vector<std::string> faults;
    for (const auto& language : LanguageManager::Languages()) {
        languages->ClickOnLanguage(language.key);
        Canvas::UpdateAll();
        const auto& messages = languages->Messages();
        // The alert's message in turn shows each text the game asks with.
        for (int message :
             {game::kRemoveAllMessage, game::kDeleteDesignMessage, game::kExitMessage, -1}) {
            SetMessage(message < 0 ? languages->LogInText()
                                   : messages[static_cast<std::size_t>(message)]);
            for (const Text* label : canvas->GetComponentsInChildren<Text>(true)) {
                if (message >= 0 && label->gameObject()->name() != "Message") continue;
                checked += message < 0;
                const std::string fault = Fault(*label);
                if (!fault.empty())
                    faults.push_back(std::string(language.key) + " " + PathOf(label->gameObject()) +
                                     ": " + fault);
            }
        }
    }
    EXPECT_GT(checked, 20 * 90) << "the screens' labels were found";
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " labels do not fit:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Shapes, EveryLabelFits,
                         ::testing::Values(Shape{1920, 1080}, Shape{1024, 768}, Shape{2400, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
