// SaveMenager: the player's coins, user name and bought items, kept in the preferences
// store, the balance label on screen, and buying with coins. Main thread only.
//
// Bought items are stored per kind under user + "_" + code ("acc" decorations, "mod"
// parts, "col" colour combinations, "mat" materials) as ids joined by "_" ("3_12_7").
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "game/catalogue/Collections.h"

namespace game {

class SaveMenager {
public:
    SaveMenager() = delete;

    // Every coin that moves is logged here, so a long play can be audited against the
    // stored balance: "Coins at start: B", "Coins paid: N, balance B", "Coins spent: N,
    // balance B".
    static constexpr const char* kCoinsAtStart = "Coins at start: ";
    static constexpr const char* kCoinsPaid = "Coins paid: ";
    static constexpr const char* kCoinsSpent = "Coins spent: ";

    static int isFirstStart;  // "isFirstStartPlayer" as read at start: 0 on the first start
    static bool isInPhotoMode;
    static int myMoney;
    static NullableString myUser;
    static IntList purchasedAccessories;
    static IntList purchasedModels;
    static IntList purchasedColors;
    static IntList purchasedMaterials;
    static std::string purchasedAccessoriesStr;
    static std::string purchasedModelsStr;
    static std::string purchasedColorsStr;
    static std::string purchasedMaterialsStr;
    static std::string myDataUpdateAt;
    static engine::Ref<engine::GameObject> moneyText;  // the balance label
    static bool updated;                               // SetPlayer has finished

    // Reads the player record at start; the first start grants 1000 coins to "guest".
    static void SetPlayer();
    // Finds the balance label of the current scene and shows the balance in it (the
    // game scene is built after the player record was read).
    static void ShowBalanceLabel();
    // Replaces the four lists with the ones in the store.
    static void GetPurchasedItems();
    // Stores and flushes the balance and shows it.
    static void SetMyMoney();
    static void AddMoney(int pare);
    static void SpentMoney(int pare);
    static bool isEnoughMoney(int pare);
    // Whether the player has the item of kind `code` ("acc", "mod", "col", "mat") and `id`:
    // an item priced 0 is everyone's, a bought one is listed. Every screen that shows a
    // price or a lock asks this.
    static bool IsOwned(const std::string& code, int id, int price);
    // Whether `id` is in the list of items bought of kind `code`.
    static bool IsBought(const std::string& code, int id);
    // Spends the price and records the id under the code's key. With too few coins it
    // opens the coins panel instead and returns false. Once it returns true the item is listed.
    static bool BuyItem(int idOfItem, int priceOfItem, const std::string& typeOfItem);
    // Reloads the four lists from the store.
    static void ReturnFromPreferences();
    // Writes the four lists under their keys, without flushing.
    static void SetArraysToPreferences();
    static void PrintArraysOfPurchedItems();
    // Deletes every key of the store and empties the lists; the balance shown stays.
    static void DeletePurchedItems();

    // Back to the state before anything ran (a fresh start in one process, for tests).
    static void Reset();
};

}  // namespace game
