#include "game/localisation/LanguageManager.h"
#include "game/catalogue/ScenePaths.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/XmlReader.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "engine/text/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

using LM = LanguageManager;
using TextField = std::string LM::*;
using LabelField = engine::Ref<engine::Text> LM::*;

constexpr const char* kLanguageKey = "choosenLanguage";
constexpr const char* kSoundKey = "sound";
constexpr const char* kDefaultLanguage = "UnitedKingdom";
constexpr const char* kOptionsGrid = "UiCanvasMainMenu/Options/Background/MenuHolder/MenuGrid";
constexpr const char* kMusicObject = "KorvaniCMS";
constexpr const char* kListsObject = scene::kSceneCamera;
constexpr int kFirstMessage = 36, kMessageCount = 7;
// The two questions added after the texts: messages 7 and 8.
constexpr int kFirstQuestion = 56, kQuestionCount = 2;

bool IsMessagePosition(int position) {
    return (position >= kFirstMessage && position < kFirstMessage + kMessageCount) ||
           (position >= kFirstQuestion && position < kFirstQuestion + kQuestionCount);
}

// One row serves both loading, through its position, and registration, through its name. The
// position must lie between 0 and kTextCount - 1, since FieldsByPosition uses it as an index
// unchecked.
struct TextEntry {
    int position;
    const char* name;
    TextField field;
};

// Positions 31 and 32 are reserved, 36-42, 56 and 57 are the messages.
const TextEntry kTexts[] = {
    {0, "newDesign", &LM::newDesign},
    {1, "load", &LM::load},
    {2, "soundOn", &LM::soundOn},
    {3, "soundOff", &LM::soundOff},
    {4, "languages", &LM::languages},
    {5, "rate", &LM::rate},
    {6, "logIn", &LM::logIn},
    {7, "logOut", &LM::logOut},
    {8, "back", &LM::back},
    {9, "exit", &LM::exit},
    {10, "watchVideo", &LM::watchVideo},
    {11, "downloadInstall", &LM::downloadInstall},
    {12, "share", &LM::share},
    {13, "visitPage", &LM::visitPage},
    {14, "dailyReward", &LM::dailyReward},
    {15, "day1", &LM::day1},
    {16, "day2", &LM::day2},
    {17, "day3", &LM::day3},
    {18, "day4", &LM::day4},
    {19, "day5", &LM::day5},
    {20, "chooseType", &LM::chooseType},
    {21, "choseHeels", &LM::choseHeels},
    {22, "editPartsOfTheShoe", &LM::editPartsOfTheShoe},
    {23, "chooseColor", &LM::chooseColor},
    {24, "removeLat", &LM::removeLat},
    {25, "placeAccessories", &LM::placeAccessories},
    {26, "save", &LM::save},
    {27, "mainMenu", &LM::mainMenu},
    {28, "rotate", &LM::rotate},
    {29, "zoom", &LM::zoom},
    {30, "shareYourDesignWithFrie", &LM::shareYourDesignWithFrie},
    {33, "zoomIn", &LM::zoomIn},
    {34, "zoomOut", &LM::zoomOut},
    {35, "removeAll", &LM::removeAll},
    {43, "cancel", &LM::cancel},
    {44, "ok", &LM::ok},
    {45, "no", &LM::no},
    {46, "deleteSelected", &LM::deleteSelected},
    {47, "copy", &LM::copy},
    {48, "buy", &LM::buy},
    {49, "sole", &LM::sole},
    {50, "upper", &LM::upper},
    {51, "insole", &LM::insole},
    {52, "metalParts", &LM::metalParts},
    {53, "lining", &LM::lining},
    {54, "accessory", &LM::accessory},
    {55, "heel", &LM::heel},
    {58, "export3D", &LM::export3D},
    {59, "exportSavedTo", &LM::exportSavedTo},
    {60, "shareWide", &LM::shareWide},
    {61, "shareSquare", &LM::shareSquare},
    {62, "yourDesign", &LM::yourDesign},
    {63, "options", &LM::options},
    {64, "boots", &LM::boots},
    {65, "pumps", &LM::pumps},
    {66, "sandals", &LM::sandals},
    {67, "highHeel", &LM::highHeel},
    {68, "mediumHeel", &LM::mediumHeel},
    {69, "kittenHeel", &LM::kittenHeel},
    {70, "turnThePhone", &LM::turnThePhone},
};

// The text field of each document position (null: reserved or a message).
const std::array<TextField, LM::kTextCount>& FieldsByPosition() {
    // Built once, on the first call. The empty braces make every slot a null member pointer, so
    // positions without a row, such as 31 or 38, stay null and ReadDocument can test for them.
    static const auto fields = [] {
        std::array<TextField, LM::kTextCount> out{};
        for (const auto& t : kTexts) out[static_cast<std::size_t>(t.position)] = t.field;
        return out;
    }();
    return fields;
}

// Ties a label to the string it shows. One string may serve several labels, as load does for
// loadObj and loadObj1. The row points at the member and not at its value, so each ShowTexts picks
// up what the last document stored there.
struct LabelEntry {
    const char* name;
    LabelField label;
    TextField text;
};

// messagePopupObj shows message 0 and is set apart.
const LabelEntry kLabels[] = {
    {"newDesignObj", &LM::newDesignObj, &LM::newDesign},
    {"loadObj", &LM::loadObj, &LM::load},
    {"loadObj1", &LM::loadObj1, &LM::load},
    {"soundOnObj", &LM::soundOnObj, &LM::soundOn},
    {"languagesObj", &LM::languagesObj, &LM::languages},
    {"rateObj", &LM::rateObj, &LM::rate},
    {"logInObj", &LM::logInObj, &LM::logIn},
    {"logInObj_1", &LM::logInObj_1, &LM::logIn},
    {"backObj", &LM::backObj, &LM::back},
    {"exitObj", &LM::exitObj, &LM::exit},
    {"watchVideoObj", &LM::watchVideoObj, &LM::watchVideo},
    {"downloadInstallObj", &LM::downloadInstallObj, &LM::downloadInstall},
    {"shareObj", &LM::shareObj, &LM::share},
    {"share1Obj", &LM::share1Obj, &LM::share},
    {"share2Obj", &LM::share2Obj, &LM::share},
    {"share3Obj", &LM::share3Obj, &LM::share},
    {"share4Obj", &LM::share4Obj, &LM::share},
    {"share5Obj", &LM::share5Obj, &LM::share},
    {"visitPageObj", &LM::visitPageObj, &LM::visitPage},
    {"dailyRewardObj", &LM::dailyRewardObj, &LM::dailyReward},
    {"day1Obj", &LM::day1Obj, &LM::day1},
    {"day2Obj", &LM::day2Obj, &LM::day2},
    {"day3Obj", &LM::day3Obj, &LM::day3},
    {"day4Obj", &LM::day4Obj, &LM::day4},
    {"day5Obj", &LM::day5Obj, &LM::day5},
    {"chooseTypeObj", &LM::chooseTypeObj, &LM::chooseType},
    {"choseHeelsObj", &LM::choseHeelsObj, &LM::choseHeels},
    {"editPartsOfTheShoeObj", &LM::editPartsOfTheShoeObj, &LM::editPartsOfTheShoe},
    {"chooseColorObj", &LM::chooseColorObj, &LM::chooseColor},
    {"removeLatObj", &LM::removeLatObj, &LM::removeLat},
    {"placeAccessoriesObj", &LM::placeAccessoriesObj, &LM::placeAccessories},
    {"saveObj", &LM::saveObj, &LM::save},
    {"mainMenuObj", &LM::mainMenuObj, &LM::mainMenu},
    {"rotateObj", &LM::rotateObj, &LM::rotate},
    {"zoomObj", &LM::zoomObj, &LM::zoom},
    {"shareYourDesignWithFrieObj", &LM::shareYourDesignWithFrieObj, &LM::shareYourDesignWithFrie},
    {"removeAllObj", &LM::removeAllObj, &LM::removeAll},
    {"cancelObj", &LM::cancelObj, &LM::cancel},
    {"okObj", &LM::okObj, &LM::ok},
    {"noObj", &LM::noObj, &LM::no},
    {"deleteSelectedObj", &LM::deleteSelectedObj, &LM::deleteSelected},
    {"copyObj", &LM::copyObj, &LM::copy},
    {"buyObj1", &LM::buyObj1, &LM::buy},
    {"buyObj2", &LM::buyObj2, &LM::buy},
    {"buyObj3", &LM::buyObj3, &LM::buy},
    {"buyObj4", &LM::buyObj4, &LM::buy},
    {"soleObj", &LM::soleObj, &LM::sole},
    {"upperObj", &LM::upperObj, &LM::upper},
    {"insoleObj", &LM::insoleObj, &LM::insole},
    {"metalPartsObj", &LM::metalPartsObj, &LM::metalParts},
    {"liningObj", &LM::liningObj, &LM::lining},
    {"accessoryObj", &LM::accessoryObj, &LM::accessory},
    {"heelObj", &LM::heelObj, &LM::heel},
    {"exportObj", &LM::exportObj, &LM::export3D},
    {"shareWideObj", &LM::shareWideObj, &LM::shareWide},
    {"shareSquareObj", &LM::shareSquareObj, &LM::shareSquare},
    {"yourDesignObj", &LM::yourDesignObj, &LM::yourDesign},
    {"optionsObj", &LM::optionsObj, &LM::options},
    {"bootsObj", &LM::bootsObj, &LM::boots},
    {"pumpsObj", &LM::pumpsObj, &LM::pumps},
    {"sandalsObj", &LM::sandalsObj, &LM::sandals},
    {"highHeelObj", &LM::highHeelObj, &LM::highHeel},
    {"mediumHeelObj", &LM::mediumHeelObj, &LM::mediumHeel},
    {"kittenHeelObj", &LM::kittenHeelObj, &LM::kittenHeel},
    {"visitPageObj1", &LM::visitPageObj1, &LM::visitPage},
    {"shareYourDesignWithFrieObj1", &LM::shareYourDesignWithFrieObj1, &LM::shareYourDesignWithFrie},
    {"cancelObj1", &LM::cancelObj1, &LM::cancel},
};

// Looked up afresh on each call, inactive objects included, so the panel can be redrawn while it
// is not showing.
engine::Transform* OptionsGrid() {
    engine::GameObject* grid = engine::GameObject::FindIncludingInactive(kOptionsGrid);
    return grid ? grid->transform() : nullptr;
}

// A null root, a missing path and a missing component all give null, so callers need only one
// test.
template <class T>
T* ComponentAt(engine::Transform* root, std::string_view path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

// A key is at once the stored preference, the map key and the name of the language's button, which
// RefreshOptionsMenu compares. Renaming one here means renaming the button too, and a player with
// the old key stored starts in UnitedKingdom.
const std::vector<LanguageManager::Language>& LanguageManager::Languages() {
    static const std::vector<Language> table = {
        {"Russian", "_rus", "ru"},     {"Turkey", "_tur", "tr"},
        {"Serbia", "_srb", "sr"},      {"Germany", "_ger", "de"},
        {"China", "_zh", "zh-Hant"},   {"SimplifiedChinese", "_szh", "zh-Hans"},
        {"Spain", "_spa", "es"},       {"Greece", "_gre", "el"},
        {"SaudiArabia", "_sau", "ar"}, {"UnitedKingdom", "_uk", "en-GB"},
        {"Sweden", "_swe", "sv"},      {"Japan", "_jp", "ja"},
        {"Poland", "_pol", "pl"},      {"Indonesia", "_id", "id"},
        {"France", "_fr", "fr"},       {"SouthKorea", "_kor", "ko"},
        {"Portugal", "_por", "pt-PT"}, {"America", "_usa", "en-US"},
        {"Italy", "_ita", "it"},       {"Malesia", "_ms", "ms"},
    };
    return table;
}

const LanguageManager::Language* LanguageManager::FindLanguage(std::string_view key) {
    // The match is exact and case-sensitive, and compares characters, not addresses. The table is
    // static, so the returned row stays valid.
    for (const Language& l : Languages())
        if (key == l.key) return &l;
    return nullptr;
}

bool LanguageManager::IsSoundOn() {
    // No stored value means on; a stored value other than exactly "true" means off.
    return !engine::PlayerPrefs::HasKey(kSoundKey) ||
           engine::PlayerPrefs::GetString(kSoundKey) == "true";
}

void LanguageManager::Awake() {
    // emplace keeps an entry that already exists, so the map is emptied first to let the table's
    // suffixes win.
    dicDugmeJezik.clear();
    for (const Language& l : Languages()) dicDugmeJezik.emplace(l.key, l.suffix);
}

void LanguageManager::Start() {
    // The English messages until a language document replaces them.
    listOfMessages.assign(kEnglishMessages.begin(), kEnglishMessages.end());
    std::string lan = engine::PlayerPrefs::HasKey(kLanguageKey)
                          ? engine::PlayerPrefs::GetString(kLanguageKey)
                          : std::string(kDefaultLanguage);
    // Looked up before anything is stored, so a bad value cannot come back every start.
    if (!dicDugmeJezik.contains(lan)) {
        engine::Log::Warning("LanguageManager: unknown stored language '" + lan + "', using " +
                             kDefaultLanguage);
        lan = kDefaultLanguage;
    }
    chosenLanguage = lan;
    ClickOnLanguage(lan);
    RefreshOptionsMenu();
    if (!engine::PlayerPrefs::HasKey(kSoundKey)) engine::PlayerPrefs::SetString(kSoundKey, "true");
    SetMusicPlaying(IsSoundOn());
}

void LanguageManager::ClickOnLanguage(std::string lan) {
    const auto row = dicDugmeJezik.find(lan);
    if (row == dicDugmeJezik.end()) {
        engine::Log::Warning("LanguageManager: unknown language '" + lan + "'");
        return;
    }
    const std::string& suffix = row->second;
    // Stored before the document is loaded: a choice whose document is missing or does not parse
    // is still kept, while the texts stay as they were.
    engine::PlayerPrefs::SetString(kLanguageKey, lan);
    engine::PlayerPrefs::Save();  // as the sound switch: kept even without a quit
    const std::string path = kDocumentPrefix + suffix;
    const auto xml = engine::Resources::LoadText(path);
    if (!xml) {
        engine::Log::Warning("LanguageManager: no language document " + path);
        return;
    }
    if (!ReadDocument(path, *xml)) return;
    const Language* language = FindLanguage(lan);
    // Has to be set before ShowTexts, because SetStringToText puts this tag on each label it
    // fills.
    languageTag_ = language ? language->tag : "";
    ShowTexts(GetFont(suffix));
    // Comes after ShowTexts, which gives soundOnObj the soundOn text whatever the switch says;
    // this call chooses between soundOn and soundOff for the panel's button.
    RefreshOptionsMenu();
    AskListsToRefresh();
}

// Fills the texts by position; a short document replaces the texts it has and logs.
bool LanguageManager::ReadDocument(const std::string& path, const std::string& xml) {
    std::unique_ptr<engine::XmlFile> doc;
    try {
        doc = engine::XmlFile::Parse(path, xml);
    } catch (const engine::XmlError& e) {
        engine::Log::Error(std::string("LanguageManager: ") + e.what());
        return false;
    }
    std::vector<std::string> texts;
    for (pugi::xml_node node : doc->root().children("xml")) texts.emplace_back(node.text().get());
    const auto& fields = FieldsByPosition();
    for (int position = 0; position < kTextCount; ++position) {
        if (position >= static_cast<int>(texts.size())) {
            engine::Log::Error("Error XML parssing....");
            engine::Log::Error("LanguageManager: " + path + " has " + std::to_string(texts.size()) +
                               " texts of " + std::to_string(kTextCount));
            break;
        }
        std::string& text = texts[static_cast<std::size_t>(position)];
        if (TextField field = fields[static_cast<std::size_t>(position)]) this->*field = text;
        else if (IsMessagePosition(position)) listOfMessages.push_back(text);
        if (position == kFirstMessage - 1) listOfMessages.clear();
    }
    return true;
}

void LanguageManager::ShowTexts(const std::shared_ptr<engine::Font>& font) {
    for (const LabelEntry& l : kLabels)
        SetStringToText(this->*l.text, (this->*l.label).get(), font);
    // The list is empty after a document of exactly 36 texts, which clears it at position 35 and
    // has no message to add.
    if (!listOfMessages.empty()) SetStringToText(listOfMessages[0], messagePopupObj.get(), font);
}

std::shared_ptr<engine::Font> LanguageManager::GetFont(std::string_view lan) const {
    // A substring search in a run of suffixes. With the default lists "_jp" is found here, "_kor"
    // only in the second list, and "_uk" in neither, which gives the regular font. The leading
    // underscore matters: without it "zh" would also match inside "_szh".
    if (badLanguages.find(lan) != std::string::npos) return engine::FontLibrary::Get(fallBackFont);
    if (badLanguages2.find(lan) != std::string::npos) return engine::FontLibrary::Get(koreanFont);
    return engine::FontLibrary::Get(regularFont);
}

void LanguageManager::SetStringToText(const std::string& s, engine::Text* txt,
                                      std::shared_ptr<engine::Font> f) {
    if (!txt) return;  // a label the scene leaves unset
    txt->SetText(s);
    // The font pointer came by value, so moving it leaves the one ShowTexts passes to the next
    // label intact.
    txt->SetFont(std::move(f));
    // The CJK faces draw Chinese, Japanese and Korean ideographs in their own regional forms.
    txt->language = languageTag_;
}

void LanguageManager::RefreshOptionsMenu() {
    engine::Transform* grid = OptionsGrid();
    if (!grid) return;
    const bool on = IsSoundOn();
    if (auto* text = ComponentAt<engine::Text>(grid, "BackgroundButton/Sound/Text"))
        text->SetText(on ? soundOn : soundOff);
    if (auto* icon = ComponentAt<engine::Image>(grid, "BackgroundButton/Sound/Image")) {
        const std::string& sprite = on ? enabledSound : disabledSound;
        if (!sprite.empty()) icon->SetSpritePath(sprite);
    }
    const std::string key = engine::PlayerPrefs::GetString(kLanguageKey);
    if (key.empty()) return;
    engine::Transform* list = grid->Find("Languages/SCROLLholder/ScrollLanguages/Scroll");
    auto* flag = ComponentAt<engine::Image>(grid, "Languages/CurrentLanguage/Image");
    if (!list || !flag) return;
    engine::Transform* currentCard = nullptr;
    for (engine::Transform* child : list->children()) {
        const bool current = child->gameObject()->name() == key;
        if (auto* ring = ComponentAt<engine::Image>(child, "Selected")) ring->SetEnabled(current);
        if (!current) continue;
        currentCard = child;
        // The flag is the button's own image, or that of its child "Flag" when the
        // button draws a card behind it.
        auto* image = ComponentAt<engine::Image>(child, "Flag");
        if (!image) image = child->gameObject()->GetComponent<engine::Image>();
        if (image) flag->sprite = image->sprite;
    }
    if (currentCard) ScrollLanguageIntoView(*list, *currentCard);
}

// The current language's card is brought into the middle of the view, so its ring shows
// when Options opens (it calls this again then, once its layout is done).
void LanguageManager::ScrollLanguageIntoView(engine::Transform& list, engine::Transform& card) {
    engine::Transform* view = list.parent();
    auto* scroll = view ? view->gameObject()->GetComponent<engine::ScrollRect>() : nullptr;
    auto* content = dynamic_cast<engine::RectTransform*>(&list);
    auto* viewRect = view ? dynamic_cast<engine::RectTransform*>(view) : nullptr;
    auto* cardRect = dynamic_cast<engine::RectTransform*>(&card);
    if (!scroll || !content || !viewRect || !cardRect) return;
    const engine::Rect all = content->worldRect(), shown = viewRect->worldRect();
    const float room = all.width - shown.width;
    if (room <= 0) return;
    const float middle = cardRect->worldRect().center().x - all.xMin() - shown.width / 2;
    scroll->SetHorizontalNormalizedPosition(std::clamp(middle / room, 0.0f, 1.0f));
}

void LanguageManager::EnableSound() {
    // Unlike IsSoundOn, an absent value does not count as on here; Start stores one beforehand so
    // that both agree.
    const bool turnOff = engine::PlayerPrefs::HasKey(kSoundKey) &&
                         engine::PlayerPrefs::GetString(kSoundKey) == "true";
    engine::PlayerPrefs::SetString(kSoundKey, turnOff ? "false" : "true");
    // Committed now, like a purchase: a phone may end the app in the background unasked.
    engine::PlayerPrefs::Save();
    SetMusicPlaying(!turnOff);
    // Reads the switch back from the preferences, so it has to follow the store above.
    RefreshOptionsMenu();
}

void LanguageManager::SetMusicPlaying(bool playing) {
    engine::GameObject* go = engine::GameObject::Find(kMusicObject);
    auto* music = go ? go->GetComponent<engine::AudioSource>() : nullptr;
    if (!music) {
        // Only a request to play warns; with the sound off, a missing source makes no difference.
        if (playing) engine::Log::Warning("LanguageManager: no music source on KorvaniCMS");
        return;
    }
    if (!playing) {
        music->Stop();
        return;
    }
    music->SetLoop(true);
    // A track that is already playing is left to run on.
    if (!music->isPlaying()) music->Play();
}

// The part, material and decoration lists carry texts: they are built again when next
// opened. Set by name, so a scene without one of those components is no error.
void LanguageManager::AskListsToRefresh() {
    engine::GameObject* holder = engine::GameObject::FindIncludingInactive(kListsObject);
    if (!holder) return;
    // Each type is handled on its own: a missing component or field is passed over and the
    // remaining ones are still marked.
    for (const char* type : {"MaterialMenager", "ModelMenager", "AccessoriesMenager"}) {
        engine::Component* c = holder->GetComponent(type);
        const engine::FieldInfo* refresh = c ? c->type()->FindField("refresh") : nullptr;
        if (refresh) refresh->set(*c, true);
    }
}

ENGINE_REGISTER_COMPONENT(LanguageManager, engine::Component) {
    type.Field("enabledSound", &LanguageManager::enabledSound);
    type.Field("disabledSound", &LanguageManager::disabledSound);
    type.Field("regularFont", &LanguageManager::regularFont);
    type.Field("fallBackFont", &LanguageManager::fallBackFont);
    type.Field("koreanFont", &LanguageManager::koreanFont);
    type.Field("chosenLanguage", &LanguageManager::chosenLanguage);
    type.Field("badLanguages", &LanguageManager::badLanguages);
    type.Field("badLanguages2", &LanguageManager::badLanguages2);
    // The names come from the same tables as loading and drawing, so a new row is registered
    // without a further line here. Only messagePopupObj, which has no row, is added by hand.
    for (const TextEntry& t : kTexts) type.Field(t.name, t.field);
    for (const LabelEntry& l : kLabels) type.Field(l.name, l.label);
    type.Field("messagePopupObj", &LanguageManager::messagePopupObj);
    type.Method("ClickOnLanguage", &LanguageManager::ClickOnLanguage);
    type.Method("RefreshOptionsMenu", &LanguageManager::RefreshOptionsMenu);
    type.Method("EnableSound", &LanguageManager::EnableSound);
}

}  // namespace game
