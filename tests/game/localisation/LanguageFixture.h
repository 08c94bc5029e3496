// A small game scene for the language tests: the camera object with LanguageManager
// (a few labels wired) and a material list stand-in with a "refresh" flag, the
// "Options" panel's sound button and language list, the click sounds, and the music
// source on "KorvaniCMS". Each start builds the scene again on the same data folder,
// as a restart of the game would.
#pragma once

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageManager.h"
#include "support/TempDataFolder.h"

namespace testing_localisation {

// Stands in for the material list until it exists: a component with the flag alone.
struct StandInMaterialMenager : engine::Component {
    // Tests reach this through the registry by its field name, not through the C++ type.
    bool refresh = false;
};

// Must run before the scene text is loaded, because that text contains a MaterialMenager element.
// A type already registered under the name is left in place.
inline void UseStandInMaterialMenager() {
    // The initialiser of a function-local static runs once per process, so each fixture may call
    // this without registering the type twice.
    static const bool once = [] {
        if (!engine::Registry::Find("MaterialMenager"))
            engine::Registry::Add<StandInMaterialMenager, engine::Component>(
                "MaterialMenager", [](engine::TypeBuilder<StandInMaterialMenager>& type) {
                    type.Field("refresh", &StandInMaterialMenager::refresh);
                });
        return true;
    }();
    (void)once;
}

// A label under the main menu: <name>/Text.
inline std::string Label(const std::string& name) {
    return "<object name=\"" + name +
           "\"><RectTransform/><object name=\"Text\"><RectTransform/><Text/></object></object>";
}

// The key serves as both the object name and the flag's sprite name, so "Italy" gives an object
// "Italy" whose child "Flag" shows "Flags/Italy".
inline std::string LanguageButton(const std::string& key) {
    return "<object name=\"" + key +
           "\"><RectTransform/><Image/><object name=\"Flag\"><RectTransform/><Image "
           "sprite=\"Flags/" +
           key + "\"/></object><object name=\"Text\"><RectTransform/><Text/></object></object>";
}

// The texts of a shipped language document, by position; empty when it is missing.
inline std::vector<std::string> DocumentTexts(const std::string& suffix) {
    // Position is the order of the "xml" children under the root. An element without text adds an
    // empty string, so the ones after it keep their positions.
    std::vector<std::string> texts;
    const auto xml = engine::Resources::LoadText(game::LanguageManager::kDocumentPrefix + suffix);
    pugi::xml_document doc;
    // A document that does not parse also gives an empty list, so callers assert the size before
    // they index.
    if (!xml || !doc.load_string(xml->c_str())) return texts;
    for (pugi::xml_node node : doc.document_element().children("xml"))
        texts.emplace_back(node.text().get());
    return texts;
}

// Built on the first call and kept for the whole process, since every start loads the same text.
inline const std::string& LanguageScene() {
    static const std::string xml = [] {
        std::string languages;
        for (const auto& l : game::LanguageManager::Languages()) languages += LanguageButton(l.key);
        // The component's object fields are filled by absolute path, so a renamed label must be
        // changed in both places. Two flags serve as the sound icons because tests only need to
        // tell on from off. The sources have playOnAwake off, so a sound that plays was started by
        // the code under test.
        return R"(<scene>
  <object name="ShoeStandScene"><object name="HolderCamera"><object name="SceneCamera">
    <LanguageManager enabledSound="Flags/Sweden" disabledSound="Flags/Poland"
        newDesignObj="/UiCanvasMainMenu/MainMenu/NewDesign/Text"
        loadObj="/UiCanvasMainMenu/MainMenu/Load/Text"
        chooseColorObj="/UiCanvasMainMenu/BuildMode3/Title/Text"
        heelObj="/UiCanvasMainMenu/BuildMode3/Heel/Text"
        buyObj3="/UiCanvasMainMenu/BuildMode3/Buy/Text"
        okObj="/UiCanvasMainMenu/Alert/Ok/Text"
        messagePopupObj="/UiCanvasMainMenu/Popup/Message/Text"
        soundOnObj="/UiCanvasMainMenu/Options/Background/MenuHolder/MenuGrid/BackgroundButton/Sound/Text"/>
    <MaterialMenager/>
    <AudioMenager/>
  </object></object></object>
  <object name="KorvaniCMS"><AudioSource clip="Sounds/Music" playOnAwake="false"/></object>
  <object name="AudioSources">
    <object name="Button"><AudioSource clip="Sounds/Button" playOnAwake="false"/></object>
  </object>
  <object name="UiCanvasMainMenu">
    <RectTransform/><Canvas referenceResolution="1920 1080"/>
    <object name="MainMenu"><RectTransform/>)" +
               Label("NewDesign") + Label("Load") + R"(</object>
    <object name="BuildMode3"><RectTransform/>)" +
               Label("Title") + Label("Heel") + Label("Buy") + R"(</object>
    <object name="Alert"><RectTransform/>)" +
               Label("Ok") + R"(</object>
    <object name="Popup"><RectTransform/>)" +
               Label("Message") + R"(</object>
    <object name="Options"><RectTransform/><object name="Background"><RectTransform/>
      <object name="MenuHolder"><RectTransform/><object name="MenuGrid"><RectTransform/>
        <object name="BackgroundButton"><RectTransform/>
          <object name="Sound"><RectTransform/><Button/>
            <object name="Text"><RectTransform/><Text/></object>
            <object name="Image"><RectTransform/><Image/></object>
          </object>
        </object>
        <object name="Languages"><RectTransform/>
          <object name="SCROLLholder"><RectTransform/><object name="ScrollLanguages"><RectTransform/>
            <object name="Scroll"><RectTransform/>)" +
               languages + R"(</object>
          </object></object>
          <object name="CurrentLanguage"><RectTransform/>
            <object name="Image"><RectTransform/><Image/></object>
          </object>
        </object>
      </object></object>
    </object></object>
  </object>
</scene>)";
    }();
    return xml;
}

// Holds one scene at a time on a data folder that lasts for the whole test. Pointers and
// references taken from the scene die with the next StartGame and have to be fetched again.
class LanguageTest : public ::testing::Test {
protected:
    LanguageTest() {
        // Set before anything opens the audio device. The last argument replaces a value already
        // in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card in tests
        UseStandInMaterialMenager();
    }
    ~LanguageTest() override {
        // The scene goes first, so its audio sources are gone before the audio they play through
        // is closed.
        scene_.reset();
        engine::Audio::Close();
    }

    // A start of the game: the scene built anew, one frame run (Start).
    game::LanguageManager& StartGame() {
        // Without this reset, the assignment below would build the new scene while the old one was
        // still alive, and the old objects would also outlast the restart of the data.
        scene_.reset();
        data_.Restart();
        engine::Runtime::ResetClock();
        scene_ = std::make_unique<engine::Scene>("Game");
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(engine::SceneLoader::LoadText(LanguageScene(), scene_.get()));
        engine::Runtime::Step(1.0f / 60);
        // Valid until the next StartGame.
        return *manager();
    }

    static game::LanguageManager* manager() {
        auto* go = engine::GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera");
        return go ? go->GetComponent<game::LanguageManager>() : nullptr;
    }
    // Finds inactive objects too. Null means that either the object or the component is absent.
    template <class T>
    static T* At(const std::string& path) {
        auto* go = engine::GameObject::FindIncludingInactive(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static engine::Text* LabelText(const std::string& path) {
        return At<engine::Text>("UiCanvasMainMenu/" + path + "/Text");
    }
    // Ends in a slash, so callers append the child path directly.
    static constexpr const char* kGrid = "UiCanvasMainMenu/Options/Background/MenuHolder/MenuGrid/";
    static engine::AudioSource* music() { return At<engine::AudioSource>("KorvaniCMS"); }

    // Declared before the scene so that it is destroyed after it.
    testing_support::TempDataFolder data_;
    std::unique_ptr<engine::Scene> scene_;
};

}  // namespace testing_localisation
