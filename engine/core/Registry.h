// Registry: the one table of component types, the methods that may be called by name and
// the fields that may be set by name.
//
// Users: the scene loader (components and field values), UI bindings (button and slider
// targets), Invoke and StartCoroutine by name, SendMessage from the native bridge, the
// animation clips (animated fields) and the automation driver. Each component type
// registers itself in its own .cpp:
//
//   ENGINE_REGISTER_COMPONENT(MenuManager, engine::Component) {
//       type.Method("ShowMenu", &MenuManager::ShowMenu);
//       type.Field("READ_FROM_PROJECT_XML", &MenuManager::READ_FROM_PROJECT_XML);
//       type.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
//   }
//
// Methods take at most one argument: text, number, bool or an object reference.
#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/core/TextValues.h"

namespace engine {

// The argument of a call by name.
class Value {
public:
    enum class Kind { None, String, Number, Bool, Object };
    Value() = default;
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(double d) : v_(d) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(int i) : v_(static_cast<double>(i)) {}
    Value(bool b) : v_(b) {}
    Value(Object* o) : v_(Ref<Object>(o)) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    // Conversions are lenient the way scene files need: numbers and bools read from text.
    std::string AsString() const;
    double AsNumber() const;
    bool AsBool() const;
    Object* AsObject() const;

private:
    // Held weakly: a bound argument reads as none once its object is destroyed.
    std::variant<std::monostate, std::string, double, bool, Ref<Object>> v_;
};

enum class FieldType { Int, Float, Bool, String, Vector2, Vector3, Vector4, Object };
using FieldValue = std::variant<int, float, bool, std::string, Vector2, Vector3, Vector4, Object*>;

struct FieldInfo {
    std::string name;
    FieldType type = FieldType::Int;
    std::function<FieldValue(const Component&)> get;
    std::function<void(Component&, const FieldValue&)> set;

    // Parses text in the scene format ("1.5", "true", "0.5 0.3", "1 0 0 1") and sets it.
    // Returns false (setting nothing) when the text does not fit the field's type.
    // With `problem` given, a refusal says there what is wrong with the text.
    bool SetFromString(Component& c, std::string_view text, std::string* problem = nullptr) const;
    std::string GetAsString(const Component& c) const;
    // For animation: the field as up to four floats (ints and bools included).
    int GetFloats(const Component& c, float out[4]) const;
    void SetFloats(Component& c, const float in[4]) const;
};

struct MethodInfo {
    std::string name;
    Value::Kind argument = Value::Kind::None;
    bool returnsTask = false;
    std::function<void(Component&, const Value&)> call;  // void methods
    std::function<Task(Component&, const Value&)> task;  // task methods
};

template <class T>
class TypeBuilder;

class EventBase;

// An event member (a button's onClick) that scene files bind calls to.
struct EventInfo {
    std::string name;
    std::function<EventBase&(Component&)> access;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    std::type_index baseType = typeid(void);
    std::function<Component*(GameObject&)> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<EventInfo> events;

    const TypeInfo* base() const;
    // Own and inherited members, nearest first.
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    const EventInfo* FindEvent(std::string_view name) const;
    bool IsA(const TypeInfo* other) const;
};

class Registry {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* Of(const Component& component);
    static std::vector<const TypeInfo*> All();

    // Calls a registered method by name; task methods are started on the component.
    // Returns false when the component's type has no such method. Exceptions from the
    // method propagate to the caller.
    static bool Call(Component& component, std::string_view method, const Value& arg = {});

    template <class T, class Base>
    static bool Add(const char* name, void (*build)(TypeBuilder<T>&));

private:
    static TypeInfo& Insert(TypeInfo info);
};

// Calls `method` with a text argument on the active object named `objectName` (the
// native side's way in). Logs and returns false when there is no such object or method.
bool SendMessage(std::string_view objectName, std::string_view method, std::string_view text);

namespace detail {

template <class A>
using Plain = std::remove_cvref_t<A>;

[[noreturn]] void ThrowNumberOutOfRange(double d);

// A call argument as a number type; throws std::out_of_range (the caller logs it) instead
// of casting a value the type cannot hold. Whole-number types take the number truncated,
// as a cast would.
template <class P>
P CheckedNumber(double d) {
    if constexpr (std::is_same_v<P, float>) {
        float f = 0;
        if (!NumberToFloat(d, f)) ThrowNumberOutOfRange(d);
        return f;
    } else if constexpr (std::is_floating_point_v<P>) {
        return static_cast<P>(d);
    } else {
        using N = typename std::conditional_t<std::is_enum_v<P>, std::underlying_type<P>,
                                              std::type_identity<P>>::type;
        constexpr double lo = static_cast<double>(std::numeric_limits<N>::min());
        // One past the largest value: a power of two, exact in a double for every width.
        constexpr double end = 2.0 * static_cast<double>(std::numeric_limits<N>::max() / 2 + 1);
        if (!(d > lo - 1.0 && d < end)) ThrowNumberOutOfRange(d);
        return static_cast<P>(static_cast<N>(d));
    }
}

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Type = T;
};

// Turns a call argument into the parameter type of a registered method.
template <class A>
Plain<A> FromValue(const Value& v) {
    using P = Plain<A>;
    if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
        static thread_local std::string keep;
        keep = v.AsString();
        return P(keep);
    } else if constexpr (std::is_same_v<P, bool>) {
        return v.AsBool();
    } else if constexpr (std::is_enum_v<P> || std::is_arithmetic_v<P>) {
        return CheckedNumber<P>(v.AsNumber());
    } else if constexpr (std::is_pointer_v<P>) {
        using U = std::remove_cv_t<std::remove_pointer_t<P>>;
        Object* o = v.AsObject();
        if (auto* u = dynamic_cast<U*>(o)) return u;
        if constexpr (std::is_base_of_v<Component, U>) {
            if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<U>();
        } else if constexpr (std::is_same_v<U, GameObject>) {
            if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
        }
        return nullptr;
    } else if constexpr (IsRef<P>::value) {
        return P(FromValue<typename IsRef<P>::Type*>(v));
    } else {
        static_assert(sizeof(P) == 0, "unsupported argument type for a registered method");
    }
}

template <class A>
constexpr Value::Kind KindOf() {
    using P = Plain<A>;
    if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>)
        return Value::Kind::String;
    else if constexpr (std::is_same_v<P, bool>) return Value::Kind::Bool;
    else if constexpr (std::is_arithmetic_v<P> || std::is_enum_v<P>) return Value::Kind::Number;
    else return Value::Kind::Object;
}

template <class M>
constexpr FieldType FieldTypeOf() {
    if constexpr (std::is_same_v<M, bool>) return FieldType::Bool;
    else if constexpr (std::is_integral_v<M> || std::is_enum_v<M>) return FieldType::Int;
    else if constexpr (std::is_floating_point_v<M>) return FieldType::Float;
    else if constexpr (std::is_same_v<M, std::string> ||
                       std::is_same_v<M, std::optional<std::string>>)
        return FieldType::String;
    else if constexpr (std::is_same_v<M, Vector2>) return FieldType::Vector2;
    else if constexpr (std::is_same_v<M, Vector3>) return FieldType::Vector3;
    else if constexpr (std::is_same_v<M, Vector4>) return FieldType::Vector4;
    else if constexpr (IsRef<M>::value || std::is_pointer_v<M>) return FieldType::Object;
    else static_assert(sizeof(M) == 0, "unsupported field type");
}

template <class M>
FieldValue ToFieldValue(const M& m) {
    if constexpr (std::is_same_v<M, bool>) return m;
    else if constexpr (std::is_enum_v<M>) return static_cast<int>(m);
    else if constexpr (std::is_integral_v<M>) return static_cast<int>(m);
    else if constexpr (std::is_floating_point_v<M>) return static_cast<float>(m);
    else if constexpr (std::is_same_v<M, std::optional<std::string>>) return m.value_or("");
    else if constexpr (IsRef<M>::value) return static_cast<Object*>(m.get());
    else if constexpr (std::is_pointer_v<M>) return static_cast<Object*>(m);
    else return m;
}

template <class M>
M FromFieldValue(const FieldValue& v) {
    if constexpr (std::is_same_v<M, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return *b;
        if (auto* i = std::get_if<int>(&v)) return *i != 0;
        if (auto* f = std::get_if<float>(&v)) return *f != 0;
        return false;
    } else if constexpr (std::is_integral_v<M> || std::is_enum_v<M> ||
                         std::is_floating_point_v<M>) {
        double d = 0;
        if (auto* i = std::get_if<int>(&v)) d = *i;
        else if (auto* f = std::get_if<float>(&v)) d = *f;
        else if (auto* b = std::get_if<bool>(&v)) d = *b;
        if constexpr (std::is_floating_point_v<M>) return static_cast<M>(d);
        // Saturated: a float far beyond int's range must not reach a cast.
        else return static_cast<M>(RoundToIntSaturated(d));
    } else if constexpr (std::is_same_v<M, std::string> ||
                         std::is_same_v<M, std::optional<std::string>>) {
        if (auto* s = std::get_if<std::string>(&v)) return M(*s);
        return M(std::string());
    } else if constexpr (IsRef<M>::value || std::is_pointer_v<M>) {
        using U =
            std::conditional_t<IsRef<M>::value, typename IsRef<M>::Type, std::remove_pointer_t<M>>;
        Object* o = nullptr;
        if (auto* p = std::get_if<Object*>(&v)) o = *p;
        U* u = dynamic_cast<U*>(o);
        if constexpr (std::is_base_of_v<Component, U>) {
            if (!u)
                if (auto* go = dynamic_cast<GameObject*>(o)) u = go->GetComponent<U>();
        } else if constexpr (std::is_same_v<U, GameObject>) {
            if (!u)
                if (auto* c = dynamic_cast<Component*>(o)) u = c->gameObject();
        }
        return M(u);
    } else {
        if (auto* m = std::get_if<M>(&v)) return *m;
        return M{};
    }
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A method with no argument or one (text, number, bool, object); void or Task.
    template <class C, class R, class... A>
    TypeBuilder& Method(std::string name, R (C::*fn)(A...)) {
        return AddMethod<R, A...>(
            std::move(name), [fn](T& t, A... a) -> R { return (t.*fn)(std::forward<A>(a)...); });
    }
    template <class C, class R, class... A>
    TypeBuilder& Method(std::string name, R (C::*fn)(A...) const) {
        return AddMethod<R, A...>(
            std::move(name), [fn](T& t, A... a) -> R { return (t.*fn)(std::forward<A>(a)...); });
    }

    // A public data member.
    template <class C, class M>
    TypeBuilder& Field(std::string name, M C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = detail::FieldTypeOf<M>();
        f.get = [member](const Component& c) {
            return detail::ToFieldValue(static_cast<const T&>(c).*member);
        };
        f.set = [member](Component& c, const FieldValue& v) {
            static_cast<T&>(c).*member = detail::FromFieldValue<M>(v);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A value behind a getter and a setter.
    template <class G, class S>
    TypeBuilder& Property(std::string name, G getter, S setter) {
        using M = std::remove_cvref_t<decltype((std::declval<const T&>().*getter)())>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = detail::FieldTypeOf<M>();
        f.get = [getter](const Component& c) {
            return detail::ToFieldValue((static_cast<const T&>(c).*getter)());
        };
        f.set = [setter](Component& c, const FieldValue& v) {
            (static_cast<T&>(c).*setter)(detail::FromFieldValue<M>(v));
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // An event member that scene files may bind persistent calls to.
    template <class C, class E>
    TypeBuilder& Event(std::string name, E C::*member) {
        info_.events.push_back({std::move(name), [member](Component& c) -> EventBase& {
                                    return static_cast<T&>(c).*member;
                                }});
        return *this;
    }

private:
    template <class R, class... A, class F>
    TypeBuilder& AddMethod(std::string name, F f) {
        static_assert(sizeof...(A) <= 1, "registered methods take at most one argument");
        MethodInfo m;
        m.name = std::move(name);
        if constexpr (sizeof...(A) == 1) m.argument = detail::KindOf<A...>();
        if constexpr (std::is_same_v<R, Task>) {
            m.returnsTask = true;
            m.task = [f](Component& c, const Value& v) -> Task {
                if constexpr (sizeof...(A) == 0) {
                    (void)v;
                    return f(static_cast<T&>(c));
                } else {
                    return f(static_cast<T&>(c), detail::FromValue<A...>(v));
                }
            };
        } else {
            m.call = [f](Component& c, const Value& v) {
                if constexpr (sizeof...(A) == 0) {
                    (void)v;
                    f(static_cast<T&>(c));
                } else {
                    f(static_cast<T&>(c), detail::FromValue<A...>(v));
                }
            };
        }
        info_.methods.push_back(std::move(m));
        return *this;
    }

    TypeInfo& info_;
};

template <class T, class Base>
bool Registry::Add(const char* name, void (*build)(TypeBuilder<T>&)) {
    TypeInfo info;
    info.name = name;
    info.cppType = typeid(T);
    info.baseType = typeid(Base);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
    TypeInfo& stored = Insert(std::move(info));
    TypeBuilder<T> builder(stored);
    if (build) build(builder);
    return true;
}

}  // namespace engine

// Registers a component type with its base and the members listed in the block that
// follows. Use it once, in the type's own .cpp, inside the type's namespace.
#define ENGINE_REGISTER_COMPONENT(Type, BaseType)                               \
    static void EngineRegister_##Type(::engine::TypeBuilder<Type>& type);       \
    [[maybe_unused]] static const bool engineRegistered_##Type =                \
        ::engine::Registry::Add<Type, BaseType>(#Type, &EngineRegister_##Type); \
    static void EngineRegister_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& type)
