// The start-up load, where catalogue documents are read from, and the data paths.
#include <filesystem>
#include <span>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "engine/render/Texture2D.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/model/Shoe.h"

namespace game {

namespace {

// Shared by the reader and GetPathForFile, so with the flag clear a document is written to the
// very file that the next start reads.
std::string CopyName(std::string_view nameOfFIle) {
    return "savedXML/" + std::string(nameOfFIle) + ".xml";
}

}  // namespace

void Parser::ParseXMLS() {
    GlobalVariables::currentShoe = std::make_shared<Shoe>();
    ParseModelXML("Shoes");
    ParseSaveItems();
    ParseColors("SavedColors");
    ParseMaterialXML("SavedMaterials");
    ParseAccesoriesXML("Decorations");
    RecoverSavedDesigns();
}

// Object, component and field are found by their text names, so renaming one of them silently
// selects the shipped resources. Nothing is cached: each call looks the flag up again.
bool Parser::ReadFromProjectXml() {
    const engine::GameObject* canvas = engine::GameObject::Find("UiCanvasMainMenu");
    const engine::Component* menu = canvas ? canvas->GetComponent("MenuManager") : nullptr;
    const engine::TypeInfo* type = menu ? menu->type() : nullptr;
    const engine::FieldInfo* flag = type ? type->FindField("READ_FROM_PROJECT_XML") : nullptr;
    if (!flag) return true;
    const engine::FieldValue value = flag->get(*menu);
    // A field of another type gives null here and counts as true.
    const bool* b = std::get_if<bool>(&value);
    return b ? *b : true;
}

std::unique_ptr<XmlDocument> Parser::GetRootXElementFromFile(std::string_view nameOfFIle) {
    std::string text;
    if (ReadFromProjectXml()) {
        std::optional<std::string> resource =
            engine::Resources::LoadText("XML/" + std::string(nameOfFIle));
        if (!resource)
            throw CatalogueError(nameOfFIle, "no text resource XML/" + std::string(nameOfFIle) +
                                                 " in " + engine::Resources::assetsPath());
        text = std::move(*resource);
    } else {
        // The path is built inside the try too, so a failure in either call reaches the caller as
        // a CatalogueError.
        try {
            text = engine::FileSystem::ReadFile(engine::FileSystem::JoinUnder(
                engine::Application::persistentDataPath(), CopyName(nameOfFIle)));
        } catch (const std::exception& e) {
            throw CatalogueError(nameOfFIle, e.what());
        }
    }
    // Parse gets the bare document name for both sources, so "Shoes" is named alike whether it
    // came from a resource or a file.
    return XmlDocument::Parse(std::string(nameOfFIle), std::move(text));
}

std::string Parser::GetPathForFile(std::string_view nameOfFIle) {
    const std::string folder = ReadFromProjectXml() ? engine::Application::dataPath()
                                                    : engine::Application::persistentDataPath();
    return engine::FileSystem::JoinUnder(folder, CopyName(nameOfFIle)).string();
}

std::string Parser::GetDataPath() { return engine::Application::persistentDataPath(); }

std::shared_ptr<engine::Texture2D> Parser::GetTextureFormPath(const std::string& filePath) {
    std::error_code ec;
    // With an error_code the test gives false instead of throwing, so a path that cannot be
    // examined counts as no file.
    if (!std::filesystem::is_regular_file(filePath, ec)) return nullptr;
    const std::string bytes = engine::FileSystem::ReadFile(filePath);
    auto texture = std::make_shared<engine::Texture2D>(512, 512, engine::TextureFormat::RGBA32);
    if (!texture->LoadImage(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())))
        engine::Log::Warning("GetTextureFormPath: '" + filePath + "' is not an image");
    return texture;
}

// The address itself is the preference key. This function does not set it, so repeated calls
// return the same page until other code stores that key.
std::string Parser::GetUrlDownloadInstall() {
    for (const std::string& url : GlobalVariables::arrDownloadInstall)
        if (!engine::PlayerPrefs::HasKey(url)) return url;
    // This is the four-letter text, not an empty string, so callers have to compare with "null"
    // before opening the result.
    return "null";
}

}  // namespace game
