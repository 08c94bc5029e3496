/*
 * Checks access to components by name: calling methods, parsing and writing fields, sending
 * messages and wiring events through strings instead of C++ members. One small component is
 * registered below; the tests reach it through the registry and then read its public members
 * directly to see what arrived. A Scene is set up first in the tests because GameObject::Create
 * puts new objects into the current one. Refusals count as much as successes: an unknown name
 * returns false, text that does not parse leaves the field alone, and a call argument out of range
 * throws.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Methods that take nothing, text or an object append a line to calls, so order and arguments can
// be compared in one go; the setters leave their trace in the field they write.
class Panel : public Component {
public:
    std::vector<std::string> calls;
    int count = 0;
    float speed = 1.5f;
    bool open = false;
    std::string title = "t";
    Vector3 offset{0};
    Color tint{1, 1, 1, 1};
    Ref<GameObject> target;
    Event<float> changed;

    void Show() { calls.push_back("Show"); }
    void Say(std::string text) { calls.push_back("Say " + text); }
    void SetCount(int n) { count = n; }
    void SetOpen(bool b) { open = b; }
    // Null is accepted and recorded as "none", so a lost reference shows up in calls instead of
    // crashing the test.
    void Focus(GameObject* go) { calls.push_back("Focus " + (go ? go->name() : "none")); }
    void FocusPanel(Panel* p) { calls.push_back("FocusPanel " + (p ? p->name() : "none")); }
    void SetSpeed(float s) { speed = s; }
};

// These strings are the keys the tests look up. "enabled" is not among them: its lookup succeeds
// through the engine::Component base named here.
ENGINE_REGISTER_COMPONENT(Panel, engine::Component) {
    type.Method("Show", &Panel::Show)
        .Method("Say", &Panel::Say)
        .Method("SetCount", &Panel::SetCount)
        .Method("SetOpen", &Panel::SetOpen)
        .Method("Focus", &Panel::Focus)
        .Method("FocusPanel", &Panel::FocusPanel)
        .Method("SetSpeed", &Panel::SetSpeed)
        .Field("count", &Panel::count)
        .Field("speed", &Panel::speed)
        .Field("open", &Panel::open)
        .Field("title", &Panel::title)
        .Field("offset", &Panel::offset)
        .Field("tint", &Panel::tint)
        .Field("target", &Panel::target)
        .Event("changed", &Panel::changed);
}

}  // namespace

TEST(Registry, CallsEachArgumentKind) {
    Scene scene;
    GameObject* go = GameObject::Create("Menu");
    Panel* p = go->AddComponent<Panel>();
    GameObject* other = GameObject::Create("Other");
    // FocusPanel is later handed this object, not a component, so the object needs a Panel for the
    // call to pass on.
    other->AddComponent<Panel>();

    EXPECT_TRUE(Registry::Call(*p, "Show"));
    EXPECT_TRUE(Registry::Call(*p, "Say", Value("hi")));
    EXPECT_TRUE(Registry::Call(*p, "SetCount", Value(7)));
    EXPECT_TRUE(Registry::Call(*p, "SetOpen", Value(true)));
    EXPECT_TRUE(Registry::Call(*p, "Focus", Value(static_cast<Object*>(other))));
    // An object argument reaches a component parameter through GetComponent.
    EXPECT_TRUE(Registry::Call(*p, "FocusPanel", Value(static_cast<Object*>(other))));
    // An unknown name is reported by the return value, without a throw, and must add nothing to
    // the list compared next.
    EXPECT_FALSE(Registry::Call(*p, "Missing"));

    EXPECT_EQ(p->calls,
              (std::vector<std::string>{"Show", "Say hi", "Focus Other", "FocusPanel Other"}));
    EXPECT_EQ(p->count, 7);
    EXPECT_TRUE(p->open);

    // The int parameter is described as a Number, the same kind a float would need, so range
    // checks have to happen at the call.
    const MethodInfo* m = Registry::Find("Panel")->FindMethod("SetCount");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->argument, Value::Kind::Number);
}

TEST(Registry, FieldsFromText) {
    Scene scene;
    Panel* p = GameObject::Create("P")->AddComponent<Panel>();
    const TypeInfo* t = Registry::Of(*p);
    ASSERT_NE(t, nullptr);
    struct Case {
        const char* field;
        const char* text;
        bool ok;
    };
    // All rows act on one panel in this order, so the refused ones double as a check that nothing
    // was written: count takes 12, then "1.5" and "x" fail, and 12 must still be there at the end.
    const Case cases[] = {
        {"count", "12", true},       {"count", "1.5", false},   {"count", "x", false},
        {"speed", "-0.25", true},    {"open", "True", true},    {"open", "maybe", false},
        {"title", "Hello", true},    {"offset", "1 2 3", true}, {"offset", "1 2", false},
        {"tint", "#ff000080", true}, {"target", "/A", false},   {"enabled", "false", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.text);
        const FieldInfo* f = t->FindField(c.field);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->SetFromString(*p, c.text), c.ok);
    }
    EXPECT_EQ(p->count, 12);
    EXPECT_FLOAT_EQ(p->speed, -0.25f);
    EXPECT_TRUE(p->open);
    EXPECT_EQ(p->title, "Hello");
    EXPECT_EQ(p->offset, Vector3(1, 2, 3));
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(p->tint.r, 1.0f);
    EXPECT_FALSE(p->enabled()) << "inherited from the component base";

    float f[4];
    // The return value is how many of the four floats the field uses. All four are read first so
    // that writing back changes alpha alone.
    ASSERT_EQ(t->FindField("tint")->GetFloats(*p, f), 4);
    f[3] = 0.25f;
    t->FindField("tint")->SetFloats(*p, f);
    EXPECT_FLOAT_EQ(p->tint.a, 0.25f);
}

// Numbers a field's type cannot hold are refused before any conversion (a cast of them
// would be undefined), and the field keeps its value; the edges themselves are taken.
TEST(Registry, NumbersOutOfRangeAreRefusedAndLeaveTheFieldAlone) {
    Scene scene;
    Panel* p = GameObject::Create("P")->AddComponent<Panel>();
    const TypeInfo* t = Registry::Of(*p);
    struct Case {
        const char* field;
        const char* text;
        const char* problem;  // null: taken
    };
    // The int limits are taken and one past them is refused. For speed, the largest float is about
    // 3.403e38, so 3.4e38 still fits and 1e39 does not. Infinity counts as out of range, while NaN
    // is not a whole number at all.
    const Case cases[] = {
        {"count", "2147483647", nullptr},
        {"count", "-2147483648", nullptr},
        {"count", "2147483648", "is out of range for a whole number"},
        {"count", "3e9", "is out of range for a whole number"},
        {"count", "-1e30", "is out of range for a whole number"},
        {"count", "1e400", "is not a whole number"},  // not a double either
        {"count", "nan", "is not a whole number"},
        {"count", "inf", "is out of range for a whole number"},
        {"speed", "3.4e38", nullptr},
        {"speed", "1e39", "is out of range for a number"},
        {"speed", "-inf", "is out of range for a number"},
        {"speed", "nan", "is out of range for a number"},
        {"offset", "1 1e300 0", "has a number out of range"},
        {"tint", "1e39", "has a number out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.text);
        const FieldInfo* f = t->FindField(c.field);
        // Read anew for each row, since accepted rows change the field: when "2147483648" is
        // refused, count must still hold the -2147483648 of the row before.
        const std::string before = f->GetAsString(*p);
        std::string problem;
        EXPECT_EQ(f->SetFromString(*p, c.text, &problem), c.problem == nullptr);
        if (c.problem) {
            EXPECT_EQ(problem, c.problem);
            EXPECT_EQ(f->GetAsString(*p), before) << "the field keeps its value";
        }
    }
}

// A number argument the parameter cannot hold throws (the caller logs it) instead of
// reaching the method as a wrapped or undefined value; animated floats saturate.
TEST(Registry, CallArgumentsOutOfRangeThrowAndAnimatedIntsSaturate) {
    Scene scene;
    Panel* p = GameObject::Create("P")->AddComponent<Panel>();
    // A value none of the calls below would produce, so finding 5 afterwards proves that the
    // refused calls never reached SetCount.
    p->count = 5;
    EXPECT_THROW(Registry::Call(*p, "SetCount", Value(1e30)), std::out_of_range);
    // Text is turned into a number for an int parameter, and then meets the same range check as a
    // numeric argument.
    EXPECT_THROW(Registry::Call(*p, "SetCount", Value(std::string("3e9"))), std::out_of_range);
    EXPECT_THROW(Registry::Call(*p, "SetSpeed", Value(1e300)), std::out_of_range);
    EXPECT_EQ(p->count, 5);
    EXPECT_TRUE(Registry::Call(*p, "SetCount", Value(-2147483648.0)));
    // Spelled as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    EXPECT_EQ(p->count, -2147483647 - 1);

    const FieldInfo* count = Registry::Of(*p)->FindField("count");
    // SetFloats takes an array of four whatever the field; an int uses the first element and
    // ignores the rest.
    const float huge[4] = {3e38f, 0, 0, 0};
    count->SetFloats(*p, huge);
    EXPECT_EQ(p->count, 2147483647);
    // The tie tells the rounding modes apart: truncation or rounding to even would give -2.
    const float half[4] = {-2.5f, 0, 0, 0};
    count->SetFloats(*p, half);
    EXPECT_EQ(p->count, -3) << "halves round away from zero, as before";
}

TEST(Registry, SendMessageReachesTheNamedObject) {
    Scene scene;
    Panel* p = GameObject::Create("KorvaniCMS")->AddComponent<Panel>();
    EXPECT_TRUE(SendMessage("KorvaniCMS", "Say", "from native"));
    EXPECT_EQ(p->calls, (std::vector<std::string>{"Say from native"}));
    // Capturing starts after the successful send, so the text searched below comes from the two
    // failing ones: first no such object, then an object without such a method.
    LogCapture log;
    EXPECT_FALSE(SendMessage("Nobody", "Say", "x"));
    EXPECT_FALSE(SendMessage("KorvaniCMS", "Nothing", "x"));
    EXPECT_TRUE(log.Contains("no object 'Nobody'"));
}

TEST(Registry, EventPersistentCallsThenListeners) {
    Scene scene;
    GameObject* go = GameObject::Create("Slider");
    Panel* source = go->AddComponent<Panel>();
    GameObject* targetObject = GameObject::Create("Target");
    Panel* target = targetObject->AddComponent<Panel>();

    std::vector<std::string> order;
    // Bound without an argument: takes the event's own value.
    source->changed.AddPersistentCall({Ref<Object>(targetObject), "Panel", "SetSpeed", Value()});
    // Bound to the component itself rather than its object, and with a stored argument, so Say
    // receives "fixed" and not the 0.5 of the event.
    source->changed.AddPersistentCall({Ref<Object>(target), "", "Say", Value("fixed")});
    source->changed.AddListener([&](float v) { order.push_back("listener " + std::to_string(v)); });
    source->changed.Invoke(0.5f);
    EXPECT_FLOAT_EQ(target->speed, 0.5f);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Say fixed"}));
    EXPECT_EQ(order.size(), 1u);

    // A copy keeps its bindings, re-pointed inside the copied tree.
    GameObject* holder = GameObject::Create("Holder");
    // Both ends of the bindings have to sit under one root: Instantiate re-points references to
    // objects inside the tree it copies.
    go->transform()->SetParent(holder->transform());
    targetObject->transform()->SetParent(holder->transform());
    GameObject* copy = GameObject::Instantiate(holder);
    Panel* copiedSource = copy->transform()->Find("Slider")->gameObject()->GetComponent<Panel>();
    Panel* copiedTarget = copy->transform()->Find("Target")->gameObject()->GetComponent<Panel>();
    // A new value separates the two trees. Had the copy kept pointing at the original target, that
    // one would now read 2.0 instead of 0.5.
    copiedSource->changed.Invoke(2.0f);
    EXPECT_FLOAT_EQ(copiedTarget->speed, 2.0f);
    EXPECT_FLOAT_EQ(target->speed, 0.5f);
}
