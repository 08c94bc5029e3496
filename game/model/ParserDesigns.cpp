// Saving the design being edited and loading a saved one back onto the model. The
// document form is ParserDesignFile.cpp's; these are the steps around it that touch the
// design, the model and the files.
//
// Save: the design file is written (atomically) before the index lists it, so the index
// never names a design that is not there. Load: the whole file is read and checked
// first; only then are the model cleared, the kind, height and parts set, the slots
// filled and the decorations queued for placing.
#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Persistence.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/catalogue/SavedDesignFiles.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/materials/MaterialMenager.h"
#include "game/model/ModelMenager.h"
#include "game/model/Shoe.h"
#include "game/shell/StandComponents.h"

namespace game {

namespace {

namespace fs = std::filesystem;

ModelMenager* Model() {
    engine::GameObject* camera = SceneCameraObject();
    return camera ? camera->GetComponent<ModelMenager>() : nullptr;
}

void ApplyMaterials(const SavedDesign& design, Shoe& shoe) {
    for (const SavedMaterialSlot& slot : design.materials) {
        // The catalogue record carries the slot's values on to the slot, as it always has.
        SubstanceMaterial& m = *GlobalVariables::dicOfAllMaterials->at(slot.id);
        m.idOfCombination = slot.idOfCombination;
        m.materialName = slot.materialName;
        m.reverseColorsComb = slot.reverseColorsComb;
        shoe.SetMaterial(m);
    }
    // Drawn by the material component alone, so a loaded design looks as it did while
    // the player made it (the outline included).
    engine::GameObject* camera = SceneCameraObject();
    if (MaterialMenager* materials = camera ? camera->GetComponent<MaterialMenager>() : nullptr)
        materials->UpdateMaterialsWinAndroid("");
}

}  // namespace

SavedDesign Parser::CurrentDesign() {
    const Shoe& shoe = *GlobalVariables::currentShoe;
    SavedDesign d;
    d.typeOfShoes = shoe.typeOfShoes.value_or("");
    d.heightOfShoes = shoe.heightOfHeels.value_or("");
    d.isPlatform = shoe.frontSole && shoe.frontSole->isPlatform;
    d.frontShoe = shoe.frontShoe;
    d.backShoe = shoe.backShoe;
    d.frontSole = shoe.frontSole;
    d.backSole = shoe.backSole;
    for (const char* name : kSavedSlots) {
        const SubstanceMaterial& m = *shoe.ReturnMaterial(name);
        d.materials.push_back({name, m.id, m.idOfCombination, m.reverseColorsComb});
    }
    for (const auto& [placed, meshName] : shoe.accessories) {
        if (!placed) continue;
        // The file keeps the catalogue name, the placed copy's name up to its "_<counter>".
        const std::string& name = placed->name();
        auto a = std::make_shared<Accessories>(name.substr(0, name.find('_')), meshName);
        a->SetTransoform(*placed->transform());
        a->id = AccessoriesMenager::IdOf(*placed);
        d.decorations.push_back(std::move(a));
    }
    return d;
}

void Parser::SaveCurrentDesign(int id) {
    engine::Log::Info("SaveCurrentDesign(" + std::to_string(id) + ")");
    const std::string user = SavedDesignFiles::CurrentUser();
    const fs::path path = SavedDesignFiles::DesignFile(user, id);
    engine::Log::Info("SAVE " + path.string());
    engine::FileSystem::WriteFileAtomic(path, SaveDesign(CurrentDesign()).ToDocumentText());
    engine::Log::Info("filePath " + path.string());
    SaveSaveItems(std::make_shared<game::SaveItem>(id, user, SavedDesignFiles::Now()));
}

std::optional<SavedDesign> Parser::ReadCheckedDesign(const game::SaveItem& sItem) {
    std::string name = sItem.userName.value_or("") + "_" + std::to_string(sItem.indexName);
    try {
        const auto doc = ReadDesignDocument(sItem);
        name = doc->file();
        return ReadSavedDesign(*doc);
    } catch (const std::exception& e) {
        engine::Log::Warning("Saved design " + name + " not loaded: " + e.what());
        return std::nullopt;
    }
}

bool Parser::GetCurrentDesign(const game::SaveItem& sItem) {
    std::optional<SavedDesign> design = ReadCheckedDesign(sItem);
    if (!design) return false;
    PutDesign(std::move(*design));
    return true;
}

void Parser::PutDesign(SavedDesign design) {
    Shoe& shoe = *GlobalVariables::currentShoe;
    if (ModelMenager* model = Model()) {
        model->ClearModel();
        model->SetTypeOfShoes(design.typeOfShoes);
        model->SetHeightOfHeels(design.heightOfShoes);
    } else {
        shoe.typeOfShoes = design.typeOfShoes;
        shoe.heightOfHeels = design.heightOfShoes;
    }
    // Below high heels the file keeps only whether the shoe stands on a platform.
    if (design.frontSole) {
        design.frontSole->isPlatform = design.isPlatform;
    } else if (const auto& platforms = GlobalVariables::listTypeOfPlatform;
               platforms && platforms->size() >= 2) {
        design.frontSole = (*platforms)[design.isPlatform ? 0 : 1];
    }
    if (ModelMenager* model = Model()) {
        model->ResetSelection(design.backShoe, design.backSole, design.frontSole, design.frontShoe);
    } else {
        shoe.backShoe = design.backShoe;
        shoe.backSole = design.backSole;
        shoe.frontSole = design.frontSole;
        shoe.frontShoe = design.frontShoe;
    }
    ApplyMaterials(design, shoe);
    shoe.listOfAccessories = std::move(design.decorations);
}

void Parser::DeleteSavedDesign(const std::shared_ptr<game::SaveItem>& item) {
    // Our own hold on the record: the caller's may be an element of the list erased below.
    const std::shared_ptr<game::SaveItem> sItem = item;
    if (!sItem) return;
    auto& list = *GlobalVariables::listSaveItem;
    const std::string user = sItem->userName.value_or("");
    if (sItem->indexName < 0) {
        engine::PlayerPrefs::SetString(user + "_" + std::to_string(sItem->indexName), "deleted");
        engine::PlayerPrefs::Save();
        std::erase(list, sItem);
        return;
    }
    // Off the index first: a crash between the two leaves stray files, never an entry
    // without its design.
    const auto at = std::find(list.begin(), list.end(), sItem);
    if (at == list.end()) return;
    const auto position = at - list.begin();
    list.erase(at);
    try {
        SaveSaveItems(nullptr);
    } catch (...) {
        // The index still lists it, so the list does too.
        list.insert(list.begin() + position, sItem);
        throw;
    }
    const std::pair<fs::path, const char*> files[] = {
        {SavedDesignFiles::DesignFile(user, sItem->indexName),
         "Ne postoji putanja do xml gde se cuvaju podaci o dizajnu:  "},
        {SavedDesignFiles::ThumbnailFile(user, sItem->indexName),
         "Ne postoji putanja do thumbnaila za sacuvan dizajn:  "},
    };
    for (const auto& [path, missing] : files) {
        std::error_code ec;
        if (!fs::remove(path, ec)) {
            if (ec) engine::Log::Warning("cannot delete " + path.string() + ": " + ec.message());
            else engine::Log::Info(missing + path.string());
        }
    }
    engine::Persistence::Changed();
}

}  // namespace game
