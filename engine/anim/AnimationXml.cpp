#include "engine/anim/AnimationXml.h"

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/TextValues.h"
#include "engine/core/XmlReader.h"

namespace engine {

namespace {

// The element that is wrong travels with the error, so the scene loader can tell its line.
[[noreturn]] void Fail(const pugi::xml_node& at, const std::string& where,
                       const std::string& what) {
    throw XmlNodeError(at.offset_debug(), where + ": " + what);
}

bool ParseFloat(std::string_view text, float& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '+')) text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text == "true") return out = 1, true;
    if (text == "false") return out = 0, true;
    return ReadFloat(text, out);
}

float FloatAttribute(const pugi::xml_node& node, const char* name, float fallback,
                     const std::string& where) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    float v = 0;
    if (!ParseFloat(a.value(), v))
        Fail(node, where, std::string("bad number in ") + name + "=\"" + a.value() + "\"");
    return v;
}

// The words are views into `text`, so its buffer must outlive the result. Runs of whitespace,
// including line breaks, separate words and never yield an empty one.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

// "0:0 0.25:1" or "0:0,0,0 1:1,2,3"
std::vector<Keyframe> ParseKeys(const pugi::xml_node& node, std::string_view text, int channels,
                                const std::string& where) {
    std::vector<Keyframe> keys;
    for (std::string_view word : Words(text)) {
        const auto bad = [&] { Fail(node, where, "bad key \"" + std::string(word) + "\""); };
        const std::size_t colon = word.find(':');
        if (colon == std::string_view::npos) bad();
        Keyframe key;
        if (!ParseFloat(word.substr(0, colon), key.time)) bad();
        std::string_view values = word.substr(colon + 1);
        int n = 0;
        while (true) {
            const std::size_t comma = values.find(',');
            if (n >= 4 || !ParseFloat(values.substr(0, comma), key.value[n])) bad();
            ++n;
            if (comma == std::string_view::npos) break;
            values = values.substr(comma + 1);
        }
        if (n != channels)
            Fail(node, where,
                 "key \"" + std::string(word) + "\" has " + std::to_string(n) +
                     " values, the property takes " + std::to_string(channels));
        keys.push_back(key);
    }
    if (keys.empty()) Fail(node, where, "no keys");
    return keys;
}

AnimationClip ParseClipNamed(const pugi::xml_node& node, std::string_view fallbackName) {
    AnimationClip clip;
    clip.name = node.attribute("name").as_string(std::string(fallbackName).c_str());
    if (clip.name.empty()) Fail(node, "<clip>", "no name");
    const std::string where = "clip '" + clip.name + "'";
    if (const pugi::xml_attribute wrap = node.attribute("wrap"))
        if (!ParseWrapMode(wrap.value(), clip.wrapMode))
            Fail(node, where, std::string("unknown wrap mode \"") + wrap.value() + "\"");

    int index = 0;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view tag = child.name();
        if (tag == "curve") {
            const std::string at = where + ", curve " + std::to_string(++index);
            CurveBinding binding{child.attribute("path").value(),
                                 child.attribute("component").value(),
                                 child.attribute("property").value()};
            if (binding.property.empty()) Fail(child, at, "no property");
            CurveTarget target;
            int offset = 0, count = 0;
            try {
                ResolveCurveTarget(binding, target, offset, count);
            } catch (const std::invalid_argument& e) {
                Fail(child, at, e.what());
            }
            Interpolation interpolation = Interpolation::Linear;
            const std::string_view interp = child.attribute("interpolation").value();
            if (interp == "step") interpolation = Interpolation::Step;
            else if (interp == "smooth") interpolation = Interpolation::Smooth;
            else if (!interp.empty() && interp != "linear")
                Fail(child, at, "unknown interpolation \"" + std::string(interp) + "\"");
            clip.AddCurve(binding, ParseKeys(child, child.attribute("keys").value(), count, at),
                          interpolation);
        } else if (tag == "event") {
            AnimationEvent e;
            e.time = FloatAttribute(child, "time", 0, where + ", event");
            e.method = child.attribute("method").value();
            if (e.method.empty()) Fail(child, where, "event without a method");
            if (const pugi::xml_attribute arg = child.attribute("arg")) {
                e.argument = arg.value();
                e.hasArgument = true;
            }
            clip.AddEvent(std::move(e));
        } else {
            Fail(child, where, "unknown element <" + std::string(tag) + ">");
        }
    }
    if (node.attribute("length")) clip.length = FloatAttribute(node, "length", 0, where);
    if (clip.length < 0) Fail(node, where, "negative length");
    return clip;
}

AnimatorParameterType ParameterType(const pugi::xml_node& node, std::string_view text,
                                    const std::string& where) {
    if (text == "bool") return AnimatorParameterType::Bool;
    if (text == "trigger") return AnimatorParameterType::Trigger;
    if (text == "float") return AnimatorParameterType::Float;
    if (text == "int") return AnimatorParameterType::Int;
    Fail(node, where, "unknown parameter type \"" + std::string(text) + "\"");
}

}  // namespace

AnimationClip ParseClip(const pugi::xml_node& node) { return ParseClipNamed(node, {}); }

std::vector<Keyframe> ParseKeyframes(std::string_view text, int channels) {
    return ParseKeys(pugi::xml_node(), text, channels, "keys");
}

AnimatorController ParseController(const pugi::xml_node& node, const ClipLookup& findClip) {
    AnimatorController controller(node.attribute("name").value());
    if (controller.name.empty()) Fail(node, "<controller>", "no name");
    const std::string where = "controller '" + controller.name + "'";
    const ClipLookup find = findClip ? findClip : ClipLookup(&AnimationLibrary::FindClip);

    // Declarations first, so transitions may name states and parameters in any order.
    for (const pugi::xml_node& p : node.children("param")) {
        const std::string name = p.attribute("name").value();
        const std::string at = where + ", param '" + name + "'";
        if (name.empty()) Fail(p, where, "param without a name");
        const AnimatorParameterType type =
            ParameterType(p, p.attribute("type").as_string("bool"), at);
        try {
            controller.AddParameter(name, type, FloatAttribute(p, "default", 0, at));
        } catch (const std::invalid_argument& e) {
            Fail(p, where, e.what());
        }
    }
    for (const pugi::xml_node& s : node.children("state")) {
        const std::string name = s.attribute("name").value();
        const std::string at = where + ", state '" + name + "'";
        if (name.empty()) Fail(s, where, "state without a name");
        std::shared_ptr<const AnimationClip> clip;
        if (const pugi::xml_node inner = s.child("clip")) {
            clip = std::make_shared<AnimationClip>(ParseClipNamed(inner, name));
        } else if (const pugi::xml_attribute clipName = s.attribute("clip")) {
            clip = find(clipName.value());
            if (!clip) Fail(s, at, std::string("no clip '") + clipName.value() + "'");
        }
        try {
            controller.AddState(name, clip, FloatAttribute(s, "speed", 1, at));
        } catch (const std::invalid_argument& e) {
            Fail(s, where, e.what());
        }
    }
    if (controller.states.empty()) Fail(node, where, "no states");
    if (const pugi::xml_attribute def = node.attribute("default")) {
        controller.defaultState = controller.FindState(def.value());
        if (controller.defaultState < 0)
            Fail(node, where, std::string("no default state '") + def.value() + "'");
    }

    for (const pugi::xml_node& t : node.children("transition")) {
        const std::string from = t.attribute("from").value();
        const std::string to = t.attribute("to").value();
        const std::string at =
            where + ", transition " + (from.empty() ? "any" : from) + " -> " + to;
        try {
            AnimatorTransition& tr =
                controller.AddTransition(from, to, FloatAttribute(t, "duration", 0, at));
            for (std::string_view name : Words(t.attribute("when").value()))
                controller.AddCondition(tr, AnimatorConditionMode::If, name);
            for (std::string_view name : Words(t.attribute("unless").value()))
                controller.AddCondition(tr, AnimatorConditionMode::IfNot, name);
            for (const pugi::xml_node& c : t.children("condition")) {
                static const std::pair<const char*, AnimatorConditionMode> modes[] = {
                    {"greater", AnimatorConditionMode::Greater},
                    {"less", AnimatorConditionMode::Less},
                    {"equals", AnimatorConditionMode::Equals},
                    {"notEqual", AnimatorConditionMode::NotEqual}};
                bool found = false;
                for (const auto& [attr, mode] : modes)
                    if (c.attribute(attr)) {
                        controller.AddCondition(tr, mode, c.attribute("param").value(),
                                                FloatAttribute(c, attr, 0, at));
                        found = true;
                        break;
                    }
                if (!found) Fail(c, at, "condition without greater, less, equals or notEqual");
            }
            if (t.attribute("exitTime")) {
                tr.hasExitTime = true;
                tr.exitTime = FloatAttribute(t, "exitTime", 1, at);
            } else if (tr.conditions.empty()) {
                // Without a condition it would fire at once, every frame.
                tr.hasExitTime = true;
                tr.exitTime = 1;
            }
            tr.canTransitionToSelf = t.attribute("toSelf").as_bool(false);
        } catch (const std::invalid_argument& e) {
            Fail(t, at, e.what());
        }
    }
    return controller;
}

// Every element has its own try block, so a bad one costs only itself. Three clips of which one is
// bad, plus one good controller, return 3.
int LoadAnimations(const pugi::xml_node& parent, std::string_view source) {
    int loaded = 0;
    const auto report = [&](const std::exception& e) {
        Log::Error(std::string(source) + ": " + e.what());
    };
    // Clips go first because ParseController looks up clip names in the library at once; a
    // controller may thus stand above its clips in the file.
    for (const pugi::xml_node& node : parent.children("clip")) {
        try {
            AnimationLibrary::AddClip(std::make_shared<AnimationClip>(ParseClip(node)));
            ++loaded;
        } catch (const std::exception& e) {
            report(e);
        }
    }
    for (const pugi::xml_node& node : parent.children("controller")) {
        try {
            AnimationLibrary::AddController(
                std::make_shared<AnimatorController>(ParseController(node)));
            ++loaded;
        } catch (const std::exception& e) {
            report(e);
        }
    }
    return loaded;
}

}  // namespace engine
