// A language document read as the game reads it: the player picks a language and its
// document XML/Language/Language<suffix> comes from the assets. A bad document must end
// in a logged error with the texts left as they were; a fault or an exception is a finding.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/localisation/LanguageManager.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Workspace();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteAsset("XML/Language/Language_uk.xml", data, size);
    engine::Scene scene;
    auto* manager = engine::GameObject::Create("Camera")->AddComponent<game::LanguageManager>();
    manager->ClickOnLanguage("UnitedKingdom");
    return 0;
}
