/*
 * Shapes a stored Arabic string and puts it on a label when the component starts; changing the
 * field later leaves the label as it is. All three components find their label through LabelOf on
 * their own object, so a missing label costs a warning and nothing else.
 */
#include "game/localisation/ArabicTextFixers.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/text/ArabicShaping.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace game {

namespace {

// The label of type T on the fixer's object, or null (logged).
template <class T>
T* LabelOf(engine::Component& fixer, const char* kind) {
    T* label = fixer.gameObject()->GetComponent<T>();
    if (!label) engine::Log::Warning(fixer.name() + ": no " + kind + " to fix");
    return label;
}

}  // namespace

void FixGUITextCS::Start() {
    if (auto* label = LabelOf<engine::Text>(*this, "Text")) {
        // The fixed text is already reordered, so the label must not apply its own right-to-left
        // ordering on top.
        label->bidi = false;
        label->SetText(engine::ArabicShaping::Fix(text, tashkeel, hinduNumbers));
    }
}

void Fix3dTextCS::Start() {
    if (auto* label = LabelOf<engine::TextMesh>(*this, "TextMesh")) {
        label->bidi = false;
        label->SetText(engine::ArabicShaping::Fix(text, tashkeel, hinduNumbers));
    }
}

void SetArabicTextExample::Start() {
    if (auto* label = LabelOf<engine::Text>(*this, "Text")) {
        label->bidi = false;
        // The first copy is the raw string, drawn with bidi off and so in stored order. The second
        // is fixed with both options false, unlike the defaults of the other two components.
        label->SetText("This sentence (wrong display):\n" + text +
                       "\n\nWill appear correctly as:\n" +
                       engine::ArabicShaping::Fix(text, false, false));
    }
}

ENGINE_REGISTER_COMPONENT(FixGUITextCS, engine::Component) {
    type.Field("text", &FixGUITextCS::text);
    type.Field("tashkeel", &FixGUITextCS::tashkeel);
    type.Field("hinduNumbers", &FixGUITextCS::hinduNumbers);
}

ENGINE_REGISTER_COMPONENT(Fix3dTextCS, engine::Component) {
    type.Field("text", &Fix3dTextCS::text);
    type.Field("tashkeel", &Fix3dTextCS::tashkeel);
    type.Field("hinduNumbers", &Fix3dTextCS::hinduNumbers);
}

ENGINE_REGISTER_COMPONENT(SetArabicTextExample, engine::Component) {
    type.Field("text", &SetArabicTextExample::text);
}

}  // namespace game
