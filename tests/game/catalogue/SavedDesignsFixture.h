// SavedDesignsTest: the shipped catalogue, a fresh data folder and a design with every
// kind of item, for the tests of saved designs on disk.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Resources.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/decorations/AccessoriesDescription.h"
#include "game/model/Shoe.h"
#include "game/store/SaveMenager.h"
#include "support/TempDataFolder.h"

namespace saved_designs_testing {

using namespace game;
namespace fs = std::filesystem;

template <class T>
std::shared_ptr<T> ById(const List<T>& list, int id) {
    for (const auto& p : list)
        if (p->id == id) return p;
    return nullptr;
}

inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The shipped catalogue, a fresh data folder, and a design with every kind of item.
class SavedDesignsTest : public ::testing::Test {
protected:
    SavedDesignsTest() {
        GlobalVariables::Reset();
        SaveMenager::Reset();
        engine::Resources::SetAssetsPath({});
        SaveMenager::SetPlayer();
        Parser::ParseXMLS();
        decorations_ = engine::GameObject::Create("Created");
    }
    ~SavedDesignsTest() override {
        GlobalVariables::Reset();
        SaveMenager::Reset();
    }

    fs::path Folder() const { return data_.path() / "SAVED_DESIGNS"; }

    // The start's load again, as the next start of the game runs it.
    static void Start() {
        GlobalVariables::Reset();
        SaveMenager::Reset();
        SaveMenager::SetPlayer();
        Parser::ParseXMLS();
    }

    // The numbers of the listed player designs, in list order.
    static std::vector<int> PlayerDesigns() {
        std::vector<int> numbers;
        for (const auto& item : *GlobalVariables::listSaveItem)
            if (item->indexName > 0) numbers.push_back(item->indexName);
        return numbers;
    }

    // A pointed pump on a wave platform and a stiletto, two coloured slots, three decorations.
    void BuildDesign() {
        Shoe& shoe = *GlobalVariables::currentShoe;
        shoe.typeOfShoes = "regular";
        shoe.heightOfHeels = "HighHeels";
        shoe.frontShoe = ById((*GlobalVariables::dicFrontShoes)["regular"], 30);
        shoe.backShoe = ById((*GlobalVariables::dicBackShoes)["regular"], 41);
        shoe.frontSole = ById(*GlobalVariables::listFrontSoles, 2);
        shoe.backSole = ById(*GlobalVariables::listBackSoles, 10);
        for (auto [slot, material, comb, reverse] :
             {std::tuple{"Outside", 3, 12, true}, std::tuple{"Sole", 15, 4, false}}) {
            SubstanceMaterial m = *GlobalVariables::dicOfAllMaterials->at(material);
            m.materialName = slot;
            m.idOfCombination = comb;
            m.reverseColorsComb = reverse;
            shoe.SetMaterial(m);
        }
        const std::tuple<const char*, int, engine::Vector3, const char*> placed[] = {
            {"RibbonBow_1", 1, {0.1f, 0.7f, -0.3333333f}, "PumpPointedHighHeelsFrontVamp"},
            {"RhinestoneRound_2", 8, {1e-7f, 2.5f, 3}, "CounterSlingbackHighHeelsBackCounter"},
            {"RhinestoneHeart", 9, {-0.25f, 0.125f, 1.1f}, "HeelStilettoHighHeelsBackStiletto"},
        };
        for (const auto& [name, id, at, mesh] : placed) {
            engine::GameObject* go = engine::GameObject::Create(name);
            go->transform()->SetParent(decorations_->transform());
            go->transform()->SetLocalPosition(at);
            go->transform()->SetLocalEulerAngles({10, 200.5f, -30});
            go->transform()->SetLocalScale({1.5f, 1.5f, 0.75f});
            go->AddComponent<AccessoriesDescription>()->idOfAccessoires = id;
            shoe.accessories[go] = mesh;
        }
    }

    testing_support::TempDataFolder data_;
    engine::Scene scene_;
    engine::GameObject* decorations_ = nullptr;
};

}  // namespace saved_designs_testing
