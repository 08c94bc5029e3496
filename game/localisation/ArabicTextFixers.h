// The Arabic text fixers: each shows one text in joined presentation forms, in display
// order, set once when it starts (engine/text/ArabicShaping.h). For labels drawn
// without their own shaping; the label is told its text is already in display order.
//
// FixGUITextCS sets its object's screen text (Text), Fix3dTextCS its 3D text
// (TextMesh). SetArabicTextExample shows a text as given and as fixed, one under the
// other, to show the difference.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class FixGUITextCS : public engine::Component {
public:
    std::string text;
    bool tashkeel = true;      // keep the diacritics
    bool hinduNumbers = true;  // Eastern Arabic digits

    void Start() override;
};

class Fix3dTextCS : public engine::Component {
public:
    std::string text;
    bool tashkeel = true;
    bool hinduNumbers = true;

    void Start() override;
};

class SetArabicTextExample : public engine::Component {
public:
    std::string text;

    void Start() override;
};

}  // namespace game
