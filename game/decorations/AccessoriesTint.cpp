// The showcase of the finished design: entering "BuildMode4" blends the stage's tint
// materials toward their showcase colours, sparkles play round the shoe, and the live model
// gives way to the left/right pair with its two shadows and the glow; leaving blends back.
#include <algorithm>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/text/RichText.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ScenePaths.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/model/Shoe.h"

namespace game {

namespace {

// The clamp keeps a curve value outside 0 to 1 from running past either colour. From 0.2 to 0.6 at
// t = 0.25 a channel becomes 0.3.
engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// An object or renderer that is not there is passed over quietly, which lets callers name things
// that come and go.
void SetRendererOn(std::string_view path, bool on) {
    engine::GameObject* go = engine::GameObject::FindIncludingInactive(path);
    if (auto* r = go ? go->GetComponent<engine::Renderer>() : nullptr) r->SetEnabled(on);
}

// The pair's shadows are made with the pair, so they may not exist yet.
void ShowShowcaseStage(bool showcase) {
    SetRendererOn(scene::kShadow, !showcase);
    SetRendererOn("ShadowRight", showcase);
    SetRendererOn("ShadowLeft", showcase);
    SetRendererOn(scene::kGlow, showcase);
}

// The pointer reaches into the list, so it must not be kept across a change to it. Callers treat
// null as a colour of all zeros.
const MaterialNameAndColors* StartValuesOf(const std::vector<MaterialNameAndColors>& list,
                                           const std::string& name) {
    for (const auto& entry : list)
        if (entry.material == name) return &entry;
    return nullptr;
}

}  // namespace

// Tint entries name the stand's materials; the first renderer that draws one gives it.
void AccessoriesMenager::SetMaterialsForTintText(std::string text) {
    // Only the text is stored here. Until FindTintMaterials parses it the list stays empty, and
    // the blending loops have nothing to change.
    materialsForTintText_ = std::move(text);
    materialsForTint.clear();
}

// Entries are separated by ";" and hold a material name and two colours separated by spaces, so a
// name with a space in it cannot be given. The list is rebuilt from the start, so repeated calls
// do not add duplicates.
void AccessoriesMenager::FindTintMaterials() {
    materialsForTint.clear();
    engine::GameObject* stand = engine::GameObject::FindIncludingInactive("ShoeStandScene");
    std::stringstream entries(materialsForTintText_);
    for (std::string entry; std::getline(entries, entry, ';');) {
        std::istringstream words(entry);
        std::string name, main, specular;
        // Blank entries, such as one holding only spaces between two semicolons, are skipped
        // without an error.
        if (!(words >> name)) continue;
        words >> main >> specular;
        const auto mainColor = engine::ParseColor(main);
        const auto specularColor = engine::ParseColor(specular);
        if (!mainColor || !specularColor) {
            engine::Log::Error("AccessoriesMenager: materialsForTint entry '" + entry +
                               "' needs a material and two colours");
            continue;
        }
        MaterialAndColors tint{nullptr, *mainColor, *specularColor};
        if (stand)
            for (engine::Renderer* r : stand->GetComponentsInChildren<engine::Renderer>(true)) {
                for (const auto& m : r->sharedMaterials())
                    if (m && m->name() == name) tint.material = m;
                if (tint.material) break;
            }
        if (!tint.material) {
            engine::Log::Warning("AccessoriesMenager: no tint material " + name + " on the stand");
            continue;
        }
        // Only entries with a material get this far. AnimateTint and ResetTint rely on that and
        // dereference it unchecked.
        materialsForTint.push_back(std::move(tint));
    }
}

// Runs one blend step per call until the duration is passed, then rests while animatedTint is
// true. Clearing that flag starts the next blend, and the current screen picks its direction at
// each step.
void AccessoriesMenager::TintStep(float dt) {
    (void)dt;
    if (!animatedTint) {
        const bool showcase = CurrentScreen() == "BuildMode4";
        if (timer <= durationOfAnimation && showcase) AnimateTint(true);
        if (timer <= durationOfAnimation && !showcase) AnimateTint(false);
    }
    // With a duration of 1 and frames of 0.25, steps run at 0, 0.25, 0.5, 0.75 and 1. The timer
    // then stands at 1.25 and the blend ends, ready at 0 for the next one.
    if (timer > durationOfAnimation) {
        animatedTint = true;
        timer = 0;
    }
}

void AccessoriesMenager::AnimateTint(bool shade) {
    // A zero duration would divide by nothing: it blends the whole way in one step.
    const float t = durationOfAnimation > 0 ? timer / durationOfAnimation : 1.0f;
    // The fraction is applied to the colour the material has now, not to the one it began with, so
    // steps build on each other: two at 0.5 cover 0.75 of the way. The target is reached exactly
    // once the curve gives 1.
    const float k = startAnimationCurve.Evaluate(t);
    Shoe* shoe = GlobalVariables::currentShoe.get();
    if (shade) {
        // This runs at every step, so the check keeps sparkles already playing from being told to
        // play again.
        if (glitter && !glitter->isPlaying()) glitter->Play();
        if (shoe) {
            // The pair is copied from the live model before that model is hidden.
            shoe->CopyRefsToLeftRight();
            shoe->ShowReferentOfOriginalModels(false);
        }
    } else {
        if (glitter) glitter->Stop();
        if (shoe) shoe->ShowReferentOfOriginalModels(true);
    }
    // Comes after the copying above, because the pair's shadows can only be found once the pair
    // exists.
    ShowShowcaseStage(shade);
    const engine::Color none{0, 0, 0, 0};
    for (const MaterialAndColors& entry : materialsForTint) {
        engine::Material& m = *entry.material;
        engine::Color main = entry.mainColor, specular = entry.specularColor;
        if (!shade) {
            const MaterialNameAndColors* start =
                StartValuesOf(materialsForTintStartValues, m.name());
            main = start ? start->mainColor : none;
            specular = start ? start->specularColor : none;
        }
        // Materials differ in which of the two properties they have, so each is checked before it
        // is read or written.
        if (m.HasProperty("_Color")) m.SetColor("_Color", Lerp(m.GetColor("_Color"), main, k));
        if (m.HasProperty("_SpecColor"))
            m.SetColor("_SpecColor", Lerp(m.GetColor("_SpecColor"), specular, k));
    }
    // A zero duration ends after this one step; otherwise the step after the last frame.
    timer += durationOfAnimation > 0 ? engine::Time::deltaTime() : 1.0f;
}

// Puts the stage back at once, without the curve. Materials without a recorded start value go to
// all zeros, as they do at the end of a blend back; timer and animatedTint are not touched.
void AccessoriesMenager::ResetTint() {
    ShowShowcaseStage(false);
    if (Shoe* shoe = GlobalVariables::currentShoe.get()) shoe->ShowReferentOfOriginalModels(true);
    const engine::Color none{0, 0, 0, 0};
    for (const MaterialAndColors& entry : materialsForTint) {
        engine::Material& m = *entry.material;
        const MaterialNameAndColors* start = StartValuesOf(materialsForTintStartValues, m.name());
        if (m.HasProperty("_Color")) m.SetColor("_Color", start ? start->mainColor : none);
        if (m.HasProperty("_SpecColor"))
            m.SetColor("_SpecColor", start ? start->specularColor : none);
    }
}

}  // namespace game
