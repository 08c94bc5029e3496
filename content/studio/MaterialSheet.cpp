#include "content/studio/MaterialSheet.h"

#include <cmath>
#include <stdexcept>

#include "content/studio/ShoeShowcase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/materials/SlotLooks.h"

namespace studio {

using namespace engine;

namespace {

constexpr int kColumns = 6;
constexpr float kSpacing = 1.25f;

// Two colours that show where each colour of a material goes.
struct SheetColours {
    const char* group;
    const char* slot;
    Color first, second;
};
constexpr SheetColours kColours[] = {
    {"OtherParts", "Outside", {0.78f, 0.06f, 0.18f, 1}, {0.98f, 0.94f, 0.86f, 1}},
    {"Metal", "Metal", {0.83f, 0.69f, 0.22f, 1}, {0.83f, 0.69f, 0.22f, 1}},
    {"Sole", "Sole", {0.76f, 0.60f, 0.42f, 1}, {0.35f, 0.22f, 0.14f, 1}},
};

}  // namespace

void BuildMaterialSheet() {
    const auto& all = game::GlobalVariables::listOfAllMaterials;
    if (!all || all->empty()) throw std::runtime_error("no materials in the catalogue");
    const int rows = (static_cast<int>(all->size()) + kColumns - 1) / kColumns;
    const auto ball = Primitives::Sphere(0.5f, 64, 40);
    int index = 0;
    for (const auto& material : *all) {
        const SheetColours* colours = &kColours[0];
        for (const SheetColours& c : kColours)
            if (material->groupName == c.group) colours = &c;
        game::SlotLook look = game::SlotLooks::LookOf(*material, colours->first, colours->second);
        // The ball's uvs wrap once around and once pole to pole; the shoe's run 1.6
        // repeats per unit, so this shows the texture at its size on the shoe.
        look.tiling *= Vector2(1.6f * 3.1416f, 1.6f * 1.5708f);
        auto m = std::make_shared<Material>(colours->slot);
        game::SlotLooks::Prepare(*m, colours->slot);
        game::SlotLooks::Apply(*m, look);
        GameObject* go = Primitives::CreateObject("Ball", ball, m);
        const int col = index % kColumns, row = index / kColumns;
        // The camera looks down -z: +x is on the left of the picture.
        go->transform()->SetPosition(
            {((kColumns - 1) * 0.5f - col) * kSpacing, ((rows - 1) * 0.5f - row) * kSpacing, 0});
        Log::Info("ball " + std::to_string(index + 1) + ": material " +
                  std::to_string(material->id) + " (" + material->groupName.value_or("") + ")");
        ++index;
    }
    AddStudioLights();
    GameObject* go = GameObject::Create("SheetCamera");
    go->SetTag("MainCamera");
    Camera* camera = go->AddComponent<Camera>();
    camera->fieldOfView = 30;
    camera->backgroundColor = {0.90f, 0.84f, 0.85f, 1};
    // Seen from the side the studio lights favour, framing every row.
    const float height = rows * kSpacing * 0.5f + 0.3f;
    const float distance = height / std::tan(glm::radians(15.0f));
    go->transform()->SetPosition({0, 0, distance});
    go->transform()->LookAt({0, 0, 0});
}

}  // namespace studio
