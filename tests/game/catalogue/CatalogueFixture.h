// A fresh start for catalogue tests: empty global state, a new data folder, and an
// assets folder of its own that a test fills with small documents.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Resources.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/store/SaveMenager.h"
#include "support/TempDataFolder.h"

class CatalogueTest : public ::testing::Test {
protected:
    CatalogueTest() {
        game::GlobalVariables::Reset();
        game::SaveMenager::Reset();
        engine::Resources::SetAssetsPath(assets_.path().string());
        engine::FileSystem::EnsureFolder(assets_.path() / "XML/SAVED_DESIGNS");
    }
    ~CatalogueTest() override {
        engine::Resources::SetAssetsPath({});
        game::GlobalVariables::Reset();
        game::SaveMenager::Reset();
    }

    // Writes the text resource XML/<name>.
    void Resource(const std::string& name, const std::string& text) const {
        engine::FileSystem::WriteFileAtomic(assets_.path() / ("XML/" + name + ".xml"), text);
    }

    // A parts document with the required kinds; `soles` and `regular` go inside.
    static std::string Shoes(const std::string& soles, const std::string& regular = {},
                             const std::string& boots = {}) {
        return "<shoes><soles>" + soles + "</soles><boots>" + boots + "</boots><regular>" +
               regular + "</regular><sandals/></shoes>";
    }

    testing_support::TempDataFolder data_;
    testing_support::TempFolder assets_;
};
