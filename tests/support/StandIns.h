// Stand-ins for component types other modules own (the menu and the UI text), so game
// code that reaches them by registered name can be tested before, and without, them.
//
// Each is registered only when no real type of that name exists; `standIn()` tells a test
// whether it is looking at the stand-in (and may check what it recorded).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace testing_support {

struct StandInMenuManager : engine::Component {
    bool READ_FROM_PROJECT_XML = true;
    std::vector<std::string> shown;  // names of the menus asked for
    void ShowMenu(engine::GameObject* menu) { shown.push_back(menu ? menu->name() : "<none>"); }
};

struct StandInText : engine::Component {
    std::string text;
};

// Registers the stand-ins where no real type is registered; true when the stand-in is used.
inline bool UseStandInMenuManager() {
    static const bool standIn = [] {
        if (engine::Registry::Find("MenuManager")) return false;
        engine::Registry::Add<StandInMenuManager, engine::Component>(
            "MenuManager", [](engine::TypeBuilder<StandInMenuManager>& type) {
                type.Field("READ_FROM_PROJECT_XML", &StandInMenuManager::READ_FROM_PROJECT_XML);
                type.Method("ShowMenu", &StandInMenuManager::ShowMenu);
            });
        return true;
    }();
    return standIn;
}

inline bool UseStandInText() {
    static const bool standIn = [] {
        if (engine::Registry::Find("Text")) return false;
        engine::Registry::Add<StandInText, engine::Component>(
            "Text",
            [](engine::TypeBuilder<StandInText>& type) { type.Field("text", &StandInText::text); });
        return true;
    }();
    return standIn;
}

// Adds the component of a registered type by name and sets one field from text.
inline engine::Component* AddWithField(engine::GameObject* go, const char* type, const char* field,
                                       const char* value) {
    engine::Component* c = go->AddComponent(type);
    if (!c || !field) return c;
    if (const engine::FieldInfo* f = c->type()->FindField(field)) f->SetFromString(*c, value);
    return c;
}

}  // namespace testing_support
