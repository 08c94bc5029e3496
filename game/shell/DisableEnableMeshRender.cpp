/*
 * Walks two object trees once, in Awake: the model under rootOfShoe and the interface under
 * rootOfGUI. Both walks are recursive and begin at the children, so the roots themselves are not
 * changed. Without a rootOfShoe the model is skipped, while a missing rootOfGUI is first looked up
 * by name.
 */
#include "game/shell/DisableEnableMeshRender.h"

#include "engine/core/Registry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace game {

namespace {

constexpr const char* kGuard = "ScrollBarDisableRotOfModel";

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool IsControl(const engine::GameObject& go) {
    return go.GetComponent<engine::Button>() || go.GetComponent<engine::Slider>() ||
           go.GetComponent<engine::ScrollRect>() || go.GetComponent<engine::Scrollbar>();
}

}  // namespace

std::string DisableEnableMeshRender::CleanName(std::string_view name) {
    std::string_view s = TrimEnd(name);
    while (!s.empty() && s.back() == ')') {
        const std::size_t open = s.rfind('(');
        // A ")" with no "(" is not a copy number; leave it.
        if (open == std::string_view::npos) break;
        // The last "(" is taken, so nested brackets come apart: "Heel (a(b))" gives "Heel (a". A
        // name that is only a group, such as "(1)", comes out empty.
        s = TrimEnd(s.substr(0, open));
    }
    return std::string(s);
}

void DisableEnableMeshRender::Awake() {
    if (rootOfShoe) PrepareModel(*rootOfShoe->transform());
    if (!rootOfGUI) rootOfGUI = engine::GameObject::FindIncludingInactive("UiCanvasMainMenu");
    if (rootOfGUI) {
        const engine::Transform* background = rootOfGUI->transform()->Find("Background");
        PrepareInterface(*rootOfGUI->transform(), background);
    }
}

void DisableEnableMeshRender::PrepareModel(engine::Transform& parent) const {
    for (engine::Transform* child : parent.children()) {
        engine::GameObject& go = *child->gameObject();
        go.SetName(CleanName(go.name()));
        if (auto* renderer = go.GetComponent<engine::MeshRenderer>()) {
            renderer->SetEnabled(setOnOf);
            auto* collider = go.AddComponent<engine::MeshCollider>();
            go.AddComponent(kGuard);
            // Switched off right after it is added, so the model takes no hits through it until
            // other code enables it.
            collider->SetEnabled(false);
        }
        PrepareModel(*child);
    }
}

void DisableEnableMeshRender::PrepareInterface(engine::Transform& parent,
                                               const engine::Transform* background) const {
    for (engine::Transform* child : parent.children()) {
        engine::GameObject& go = *child->gameObject();
        // Only the background object itself is passed over; the walk still enters its children. A
        // null background matches no child.
        if (child != background) {
            // A control that carries LazyLoadMenuLoad gets no guard.
            if (IsControl(go) && !go.GetComponent("LazyLoadMenuLoad")) go.AddComponent(kGuard);
            if (go.name() == "Price") go.SetActive(true);
            else if (go.name() == "PriceIOS") go.SetActive(false);
        }
        PrepareInterface(*child, background);
    }
}

ENGINE_REGISTER_COMPONENT(DisableEnableMeshRender, engine::Component) {
    type.Field("setOnOf", &DisableEnableMeshRender::setOnOf);
    type.Field("rootOfShoe", &DisableEnableMeshRender::rootOfShoe);
    type.Field("rootOfGUI", &DisableEnableMeshRender::rootOfGUI);
}

}  // namespace game
