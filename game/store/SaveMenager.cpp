#include "game/store/SaveMenager.h"

#include <algorithm>

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/PlayerPrefs.h"

namespace game {

using engine::Log;
using engine::PlayerPrefs;

int SaveMenager::isFirstStart;
bool SaveMenager::isInPhotoMode;
int SaveMenager::myMoney;
NullableString SaveMenager::myUser;
IntList SaveMenager::purchasedAccessories;
IntList SaveMenager::purchasedModels;
IntList SaveMenager::purchasedColors;
IntList SaveMenager::purchasedMaterials;
std::string SaveMenager::purchasedAccessoriesStr;
std::string SaveMenager::purchasedModelsStr;
std::string SaveMenager::purchasedColorsStr;
std::string SaveMenager::purchasedMaterialsStr;
std::string SaveMenager::myDataUpdateAt;
engine::Ref<engine::GameObject> SaveMenager::moneyText;
bool SaveMenager::updated;

namespace {

constexpr const char* kMoneyTextPath =
    "UiCanvasMainMenu/Panel/Panel1/HolderMoneyAndroid/Image/Text";

// Before SetPlayer or after Reset there is no name, and keys then start with the bare "_", as in
// "_acc".
std::string User() { return SaveMenager::myUser.value_or(""); }

// The ids of a stored list. A piece that is not an id is logged and left out, so one
// damaged key cannot keep the game from starting.
void ReadIds(const std::string& key, const std::string& text, std::vector<int>& into) {
    std::size_t start = 0;
    bool damaged = false;
    // The test is <= so that a piece after a final "_" is looked at too: "3_" gives 3 and an empty
    // piece, which marks the text damaged.
    while (start <= text.size()) {
        std::size_t end = text.find('_', start);
        if (end == std::string::npos) end = text.size();
        int id = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        // from_chars takes a minus sign but no plus, so a leading plus is stepped over here.
        if (first != last && *first == '+') ++first;
        const auto [ptr, ec] = std::from_chars(first, last, id);
        // The whole piece must be a number that fits an int: "3_12x_7" yields 3 and 7, because
        // parsing "12x" stops before its end.
        if (first != last && ec == std::errc() && ptr == last) into.push_back(id);
        else damaged = true;
        start = end + 1;
    }
    if (damaged)
        Log::Error("SaveMenager: stored purchases \"" + key + "\" = \"" + text +
                   "\" are damaged; keeping the ids that read");
}

// Returns a reference so that callers can replace the list itself as well as its contents. Any
// code other than the first three, "mat" included, selects the materials.
IntList& ListOf(const std::string& code) {
    if (code == "acc") return SaveMenager::purchasedAccessories;
    if (code == "mod") return SaveMenager::purchasedModels;
    if (code == "col") return SaveMenager::purchasedColors;
    return SaveMenager::purchasedMaterials;
}

// The reverse of ReadIds: 3, 12, 7 becomes "3_12_7". A null list and an empty one both give empty
// text.
std::string Join(const IntList& ids) {
    std::string out;
    if (ids)
        for (int id : *ids) out += (out.empty() ? "" : "_") + std::to_string(id);
    return out;
}

// The label is the UI toolkit's Text, reached by name so the store needs no UI code.
void ShowBalance() {
    // A missing label, component or field just leaves the balance unshown; the stored amount is
    // not affected.
    engine::GameObject* label = SaveMenager::moneyText.get();
    engine::Component* text = label ? label->GetComponent("Text") : nullptr;
    const engine::FieldInfo* field =
        text && text->type() ? text->type()->FindField("text") : nullptr;
    if (field) field->SetFromString(*text, std::to_string(SaveMenager::myMoney));
}

void ShowCoinsPanel() {
    engine::GameObject* canvas = engine::GameObject::Find("UiCanvasMainMenu");
    engine::Component* menu = canvas ? canvas->GetComponent("MenuManager") : nullptr;
    if (!menu) return;
    engine::Transform* panel = canvas->transform()->Find("InAppAndroid");
    engine::Registry::Call(
        *menu, "ShowMenu",
        engine::Value(panel ? static_cast<engine::Object*>(panel->gameObject()) : nullptr));
}

}  // namespace

void SaveMenager::ShowBalanceLabel() {
    moneyText = engine::GameObject::FindIncludingInactive(kMoneyTextPath);
    ShowBalance();
}

void SaveMenager::SetPlayer() {
    // The label is looked up first so that SetMyMoney below has somewhere to show the balance.
    ShowBalanceLabel();
    isFirstStart = PlayerPrefs::GetInt("isFirstStartPlayer");
    if (isFirstStart != 0) {
        myMoney = PlayerPrefs::GetInt("myMoney");
        myUser = PlayerPrefs::GetString("user");
    } else {
        // Only memory gets the 1000 here; SetMyMoney below puts it in the store. isFirstStart
        // stays 0 for this run although the stored flag becomes 1.
        myMoney = 1000;
        myUser = "guest";
        PlayerPrefs::SetInt("isFirstStartPlayer", 1);
        PlayerPrefs::SetString("user", "guest");
        PlayerPrefs::SetInt("dailyRewadsLevel", 1);
        // Old guest purchases are removed before GetPurchasedItems runs, so a first start ends
        // with four empty lists.
        for (const char* key : {"guest_acc", "guest_mat", "guest_mod", "guest_col"})
            PlayerPrefs::DeleteKey(key);
        PlayerPrefs::Save();
    }
    GetPurchasedItems();
    SetMyMoney();
    Log::Info(kCoinsAtStart + std::to_string(myMoney));
    updated = true;
}

void SaveMenager::GetPurchasedItems() {
    for (const char* code : {"acc", "mod", "mat", "col"}) {
        // A new list object is swapped in rather than the old one refilled, so code still holding
        // the earlier pointer keeps the earlier ids. ReturnFromPreferences differs in this.
        IntList fresh = std::make_shared<std::vector<int>>();
        const std::string key = User() + "_" + code;
        if (PlayerPrefs::HasKey(key))
            if (const std::string text = PlayerPrefs::GetString(key); !text.empty())
                ReadIds(key, text, *fresh);
        ListOf(code) = std::move(fresh);
    }
}

void SaveMenager::SetMyMoney() {
    PlayerPrefs::SetInt("myMoney", myMoney);
    PlayerPrefs::Save();
    ShowBalance();
}

void SaveMenager::AddMoney(int pare) {
    myMoney += pare;
    SetMyMoney();
    Log::Info(kCoinsPaid + std::to_string(pare) + ", balance " + std::to_string(myMoney));
}

// Subtracts without checking the balance; BuyItem asks isEnoughMoney beforehand, and other callers
// need to do the same.
void SaveMenager::SpentMoney(int pare) {
    myMoney -= pare;
    SetMyMoney();
    Log::Info(kCoinsSpent + std::to_string(pare) + ", balance " + std::to_string(myMoney));
}

// A price equal to the balance is affordable: 100 coins against 100 leaves 0, which passes.
bool SaveMenager::isEnoughMoney(int pare) { return myMoney - pare >= 0; }

bool SaveMenager::IsBought(const std::string& code, int id) {
    const IntList& bought = ListOf(code);
    return bought && std::find(bought->begin(), bought->end(), id) != bought->end();
}

bool SaveMenager::IsOwned(const std::string& code, int id, int price) {
    return price == 0 || IsBought(code, id);
}

bool SaveMenager::BuyItem(int idOfItem, int priceOfItem, const std::string& typeOfItem) {
    updated = false;
    if (!isEnoughMoney(priceOfItem)) {
        ShowCoinsPanel();
        return false;
    }
    SpentMoney(priceOfItem);
    const std::string key = User() + "_" + typeOfItem;
    if (PlayerPrefs::HasKey(key)) {
        const std::string old = PlayerPrefs::GetString(key);
        // "3_12" and id 7 give "3_12_7". An empty value takes the id alone, since "_7" would begin
        // with an empty piece that ReadIds reports as damage.
        const std::string now =
            old.empty() ? std::to_string(idOfItem) : old + "_" + std::to_string(idOfItem);
        PlayerPrefs::SetString(key, now);
        Log::Info(key + ":   " + now);
    } else {
        PlayerPrefs::SetString(key, std::to_string(idOfItem));
    }
    PlayerPrefs::Save();
    // Brings the lists and their text copies in line with the key just written.
    ReturnFromPreferences();
    return true;
}

void SaveMenager::ReturnFromPreferences() {
    const std::string user = User();
    purchasedAccessoriesStr = PlayerPrefs::GetString(user + "_acc");
    purchasedModelsStr = PlayerPrefs::GetString(user + "_mod");
    purchasedColorsStr = PlayerPrefs::GetString(user + "_col");
    purchasedMaterialsStr = PlayerPrefs::GetString(user + "_mat");
    Log::Info("ACC____: " + purchasedAccessoriesStr);
    Log::Info("MOD____: " + purchasedModelsStr);
    Log::Info("COL____: " + purchasedColorsStr);
    Log::Info("MAT____: " + purchasedMaterialsStr);
    const std::pair<const char*, const std::string*> kinds[] = {{"acc", &purchasedAccessoriesStr},
                                                                {"mod", &purchasedModelsStr},
                                                                {"col", &purchasedColorsStr},
                                                                {"mat", &purchasedMaterialsStr}};
    for (const auto& [code, text] : kinds) {
        IntList& list = ListOf(code);
        // No stored ids means a new empty list; ReadIds must not see the empty text.
        if (text->empty()) {
            list = std::make_shared<std::vector<int>>();
            continue;
        }
        // Here the existing list is refilled in place, so code sharing the pointer sees the new
        // ids. Clearing first matters because ReadIds appends, and the old ids would otherwise
        // appear twice.
        if (list) list->clear();
        else list = std::make_shared<std::vector<int>>();
        ReadIds(user + "_" + code, *text, *list);
    }
}

// An empty list still creates its key, with empty text, which both loading methods read as no
// purchases. The caller has to save for the change to be flushed.
void SaveMenager::SetArraysToPreferences() {
    const std::string user = User();
    for (const char* code : {"acc", "col", "mat", "mod"})
        PlayerPrefs::SetString(user + "_" + code, Join(ListOf(code)));
}

void SaveMenager::PrintArraysOfPurchedItems() {
    for (const char* code : {"col", "mod", "mat", "acc"}) {
        std::string line = std::string(code) + "_";
        if (const IntList& ids = ListOf(code))
            for (int id : *ids) line += std::to_string(id) + "_";
        Log::Info(line);
    }
}

void SaveMenager::DeletePurchedItems() {
    // The first-start flag goes with the rest, so the next SetPlayer starts over as "guest" with
    // 1000 coins.
    PlayerPrefs::DeleteAll();
    for (const char* code : {"acc", "mod", "col", "mat"}) {
        IntList& list = ListOf(code);
        if (list) list->clear();
        else list = std::make_shared<std::vector<int>>();
    }
}

// Touches memory only; the store keeps its record, and a following SetPlayer reads it again. Until
// then the lists are null rather than empty, which is why the methods above test them before use.
void SaveMenager::Reset() {
    isFirstStart = 0;
    isInPhotoMode = false;
    myMoney = 0;
    myUser.reset();
    purchasedAccessories.reset();
    purchasedModels.reset();
    purchasedColors.reset();
    purchasedMaterials.reset();
    purchasedAccessoriesStr.clear();
    purchasedModelsStr.clear();
    purchasedColorsStr.clear();
    purchasedMaterialsStr.clear();
    myDataUpdateAt.clear();
    moneyText.reset();
    updated = false;
}

}  // namespace game
