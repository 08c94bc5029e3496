/*
 * Checks how DisableEnableMeshRender prepares a model and the interface. It cleans the names below
 * the model's root, gives the meshes a collider and a ScrollBarDisableRotOfModel, marks the canvas
 * controls with that same component and switches the price labels. The work is done as soon as the
 * component becomes active, so the tests build the whole scene first and check without stepping a
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "game/lists/ScrollBarDisableRotOfModel.h"
#include "game/shell/DisableEnableMeshRender.h"

using namespace engine;
using game::DisableEnableMeshRender;
using game::ScrollBarDisableRotOfModel;

// Copy marks are cut from the end again and again, with the spaces before them: "Heel (1) (2)"
// loses both. What stands in the brackets need not be a number, as "Heel(x)" shows. A mark
// followed by other text stays, so "Front (1) Upper" and "Heel (1)x" are unchanged.
TEST(DisableEnableMeshRender, CleanNameDropsTrailingCopyNumbers) {
    const std::pair<const char*, const char*> cases[] = {
        {"Heel", "Heel"},
        {"Heel (1)", "Heel"},
        {"Heel  (12) ", "Heel"},
        {"Heel(x)", "Heel"},
        {"Heel (1) (2)", "Heel"},
        {"Heel (1)(2)", "Heel"},
        {"Heel   ", "Heel"},
        {"Front (1) Upper", "Front (1) Upper"},
        {"Front Upper (3)", "Front Upper"},
        {"Heel (1)x", "Heel (1)x"},
        {"Heel)", "Heel)"},  // no "(": not a copy number
        {"   ", ""},
        {"", ""},
    };
    for (const auto& [name, clean] : cases)
        EXPECT_EQ(DisableEnableMeshRender::CleanName(name), clean) << '"' << name << '"';
}

namespace {

// Builds an object with both a filter and a renderer, to set it apart from the plain group object,
// which must get no collider.
GameObject* MeshObject(const char* name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>();
    return go;
}

}  // namespace

TEST(DisableEnableMeshRender, PreparesEveryModelMeshAtAnyDepth) {
    Scene scene;
    GameObject* root = GameObject::Create("Shoes");
    GameObject* group = GameObject::Create("Regular (1)", root->transform());
    GameObject* deep = MeshObject("Heel  (12) ", group->transform());
    GameObject* top = MeshObject("Sole", root->transform());
    GameObject* prep = GameObject::Create("Prep");
    // Held inactive so that the root and the flag are set before the component does its work;
    // switching it on below starts that work at once.
    prep->SetActive(false);
    auto* m = prep->AddComponent<DisableEnableMeshRender>();
    m->rootOfShoe = root;
    // With false, both the renderers and the new colliders end up disabled.
    m->setOnOf = false;
    prep->SetActive(true);

    EXPECT_EQ(group->name(), "Regular");
    EXPECT_EQ(deep->name(), "Heel");
    EXPECT_EQ(root->name(), "Shoes") << "the root itself is left alone";
    for (GameObject* go : {deep, top}) {
        EXPECT_FALSE(go->GetComponent<MeshRenderer>()->enabled()) << go->name();
        ASSERT_NE(go->GetComponent<MeshCollider>(), nullptr) << go->name();
        EXPECT_FALSE(go->GetComponent<MeshCollider>()->enabled()) << go->name();
        EXPECT_NE(go->GetComponent<ScrollBarDisableRotOfModel>(), nullptr) << go->name();
    }
    EXPECT_EQ(group->GetComponent<MeshCollider>(), nullptr) << "no mesh, no collider";
    // The path matches only because the group and the mesh below it were both renamed.
    EXPECT_NE(root->transform()->Find("Regular/Heel"), nullptr) << "found by the clean path";
}

TEST(DisableEnableMeshRender, MarksTheControlsOfTheInterfaceAndShowsThePrices) {
    Scene scene;
    GameObject* canvas = GameObject::Create("UiCanvasMainMenu");
    Transform* c = canvas->transform();
    GameObject* background = GameObject::Create("Background", c);
    // The same kind of control as "Buy", so only its place or name can be the reason it stays
    // unmarked.
    background->AddComponent<Button>();
    GameObject* button = GameObject::Create("Buy", GameObject::Create("Screen", c)->transform());
    button->AddComponent<Button>();
    GameObject* slider = GameObject::Create("Zoom", c);
    slider->AddComponent<Slider>();
    GameObject* list = GameObject::Create("List", c);
    list->AddComponent<ScrollRect>();
    GameObject* label = GameObject::Create("Label", c);
    GameObject* price = GameObject::Create("Price", button->transform());
    // Starts opposite to the expected result, as the active iOS price does, so both checks at the
    // end prove a change.
    price->SetActive(false);
    GameObject* priceIos = GameObject::Create("PriceIOS", button->transform());

    // Comes after the whole canvas is built, because the controls are marked while this line runs.
    // No model root is given here; only the interface is under test.
    GameObject::Create("Prep")->AddComponent<DisableEnableMeshRender>();

    EXPECT_NE(button->GetComponent<ScrollBarDisableRotOfModel>(), nullptr);
    EXPECT_NE(slider->GetComponent<ScrollBarDisableRotOfModel>(), nullptr);
    EXPECT_NE(list->GetComponent<ScrollBarDisableRotOfModel>(), nullptr);
    EXPECT_EQ(label->GetComponent<ScrollBarDisableRotOfModel>(), nullptr) << "not a control";
    EXPECT_EQ(background->GetComponent<ScrollBarDisableRotOfModel>(), nullptr)
        << "the backdrop keeps turning the model";
    EXPECT_TRUE(price->activeSelf());
    EXPECT_FALSE(priceIos->activeSelf());
}
