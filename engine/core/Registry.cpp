/*
 * Keeps the table of component types and does the work of reading, writing and calling their
 * members by name. Registration runs through Insert during static initialisation; later lookups go
 * by name or C++ type and climb from a type to its bases. Text from scene files reaches a field
 * through SetFromString and animation values through SetFloats, both ending in the field's own
 * setter. Calls by name go from Registry::Call to the stored function, with the argument carried
 * as a Value.
 */
#include "engine/core/Registry.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TextValues.h"

namespace engine {

namespace {

// Each TypeInfo is held by pointer so its address stays fixed while the vector grows; both maps
// and all callers keep raw pointers to it. std::less<> lets byName be searched with a string_view
// without building a string.
struct Table {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Component types register from static initialisers in many files, in no fixed order between them,
// so the table has to come into being on first use.
Table& Types() {
    static Table table;
    return table;
}

// Distinct from -1 and from any count, so the caller can report a range problem separately from
// bad syntax.
constexpr int kOutOfRange = -2;

// "1 2 3", "1,2,3" or, for four values, "#rrggbb" / "#rrggbbaa"; -1 when the text is no
// list of numbers, kOutOfRange when a number is beyond a float.
int ParseFloats(std::string_view s, float* out, int max) {
    s = TrimBlanks(s);
    // Hex is tried only when the caller wants four values. "#ff8000" gives 1, about 0.502, 0 and
    // an alpha of 1.
    if (!s.empty() && s.front() == '#' && max == 4 && (s.size() == 7 || s.size() == 9)) {
        for (int i = 0; i < 4; ++i) {
            if (i == 3 && s.size() == 7) {
                out[3] = 1.0f;
                break;
            }
            unsigned v = 0;
            auto [end, ec] = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v, 16);
            // from_chars stops at the first non-hex character without an error, so the end check
            // is what rejects a pair such as "1g".
            if (ec != std::errc() || end != s.data() + 3 + i * 2) return -1;
            out[i] = static_cast<float>(v) / 255.0f;
        }
        return 4;
    }
    int n = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ',')) ++i;
        if (i >= s.size()) break;
        std::size_t j = i;
        while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])) && s[j] != ',') ++j;
        double d;
        // The count is tested before anything is stored, so out is not written past max. A failure
        // can still leave earlier numbers in out.
        if (n >= max || !ParseNumber(s.substr(i, j - i), d)) return -1;
        if (!NumberToFloat(d, out[n])) return kOutOfRange;
        ++n;
        i = j;
    }
    return n;
}

}  // namespace

namespace detail {
// Reached from CheckedNumber while a call's argument is being converted, before the method itself
// runs; the exception leaves through Registry::Call.
void ThrowNumberOutOfRange(double d) {
    throw std::out_of_range(fmt::format("{} is out of range for this argument", d));
}
}  // namespace detail

// --- Value ------------------------------------------------------------------------------

std::string Value::AsString() const {
    switch (kind()) {
        case Kind::String: return std::get<std::string>(v_);
        case Kind::Number: return fmt::format("{}", std::get<double>(v_));
        case Kind::Bool: return std::get<bool>(v_) ? "true" : "false";
        case Kind::Object: {
            Object* o = std::get<Ref<Object>>(v_).get();
            // A destroyed object reads as empty text, the same as no value.
            return o ? o->name() : std::string();
        }
        case Kind::None: break;
    }
    return {};
}

// Text that is not a number, objects and an empty value all give 0, so a caller that must tell
// these from a real zero has to look at kind() first.
double Value::AsNumber() const {
    switch (kind()) {
        case Kind::Number: return std::get<double>(v_);
        case Kind::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
        case Kind::String: {
            double d = 0;
            return ParseNumber(std::get<std::string>(v_), d) ? d : 0.0;
        }
        default: return 0.0;
    }
}

bool Value::AsBool() const {
    switch (kind()) {
        case Kind::Bool: return std::get<bool>(v_);
        case Kind::Number: return std::get<double>(v_) != 0.0;
        case Kind::String: {
            bool b = false;
            return ParseBool(std::get<std::string>(v_), b) && b;
        }
        default: return false;
    }
}

// Text is not looked up as an object name; only a Value made from an object gives one, and null
// once that object is destroyed.
Object* Value::AsObject() const {
    return kind() == Kind::Object ? std::get<Ref<Object>>(v_).get() : nullptr;
}

// --- FieldInfo --------------------------------------------------------------------------

bool FieldInfo::SetFromString(Component& c, std::string_view text, std::string* problem) const {
    // Returns false so that each case can leave with its reason in one statement, before set is
    // reached.
    auto refuse = [&](const char* why) {
        if (problem) *problem = why;
        return false;
    };
    switch (type) {
        case FieldType::Int: {
            double d;
            int i = 0;
            if (!ParseNumber(text, d)) return refuse("is not a whole number");
            // Tested before the range, so "2.5" is refused as not whole instead of being truncated
            // to 2.
            if (d != std::trunc(d)) return refuse("is not a whole number");
            if (!NumberToInt(d, i)) return refuse("is out of range for a whole number");
            set(c, i);
            return true;
        }
        case FieldType::Float: {
            double d;
            float f = 0;
            if (!ParseNumber(text, d)) return refuse("is not a number");
            if (!NumberToFloat(d, f)) return refuse("is out of range for a number");
            set(c, f);
            return true;
        }
        case FieldType::Bool: {
            bool b;
            if (!ParseBool(text, b)) return refuse("is not a bool");
            set(c, b);
            return true;
        }
        // Taken exactly as given, blanks included.
        case FieldType::String: set(c, std::string(text)); return true;
        case FieldType::Vector2:
        case FieldType::Vector3:
        case FieldType::Vector4: {
            const int want = type == FieldType::Vector2 ? 2 : type == FieldType::Vector3 ? 3 : 4;
            // The fourth value starts at 1, so for a Vector4 "1 0 0" becomes 1 0 0 1 and a lone
            // "0.5" becomes 0.5 0.5 0.5 1.
            float f[4] = {0, 0, 0, 1};
            const int n = ParseFloats(text, f, want);
            // A single number fills every component (a uniform scale, a grey).
            if (n == 1) f[1] = f[2] = f[0];
            if (n == 1 && want == 4) f[3] = 1;
            if (n == kOutOfRange) return refuse("has a number out of range");
            // Empty text arrives here as 0 and malformed text as -1; both are refused.
            if (n != want && n != 1 && !(want == 4 && n == 3))
                return refuse(want == 2   ? "is not a 2-vector"
                              : want == 3 ? "is not a 3-vector"
                                          : "is not a 4-vector or colour");
            if (want == 2) set(c, Vector2(f[0], f[1]));
            else if (want == 3) set(c, Vector3(f[0], f[1], f[2]));
            else set(c, Vector4(f[0], f[1], f[2], f[3]));
            return true;
        }
        case FieldType::Object: return refuse("is an object path, set when the scene is wired");
    }
    return false;
}

// Vectors are written with spaces between the numbers, a form ParseFloats reads, so they can go
// back through SetFromString. An object gives its name, which SetFromString does not accept.
std::string FieldInfo::GetAsString(const Component& c) const {
    const FieldValue v = get(c);
    return std::visit(
        [](const auto& x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, bool>) return x ? "true" : "false";
            else if constexpr (std::is_same_v<X, std::string>) return x;
            else if constexpr (std::is_same_v<X, Vector2>) return fmt::format("{} {}", x.x, x.y);
            else if constexpr (std::is_same_v<X, Vector3>)
                return fmt::format("{} {} {}", x.x, x.y, x.z);
            else if constexpr (std::is_same_v<X, Vector4>)
                return fmt::format("{} {} {} {}", x.x, x.y, x.z, x.w);
            else if constexpr (std::is_same_v<X, Object*>) return x ? x->name() : "";
            else return fmt::format("{}", x);
        },
        v);
}

// Returns how many entries of out were filled and leaves the rest untouched; text and object
// fields give 0.
int FieldInfo::GetFloats(const Component& c, float out[4]) const {
    const FieldValue v = get(c);
    if (auto* i = std::get_if<int>(&v)) return out[0] = static_cast<float>(*i), 1;
    if (auto* f = std::get_if<float>(&v)) return out[0] = *f, 1;
    if (auto* b = std::get_if<bool>(&v)) return out[0] = *b ? 1.0f : 0.0f, 1;
    if (auto* v2 = std::get_if<Vector2>(&v)) return out[0] = v2->x, out[1] = v2->y, 2;
    if (auto* v3 = std::get_if<Vector3>(&v)) {
        for (int k = 0; k < 3; ++k) out[k] = (*v3)[k];
        return 3;
    }
    if (auto* v4 = std::get_if<Vector4>(&v)) {
        for (int k = 0; k < 4; ++k) out[k] = (*v4)[k];
        return 4;
    }
    return 0;
}

// The field's type decides how many entries are read, so in must hold that many. A bool switches
// as the value passes 0.5, and text and object fields are left alone.
void FieldInfo::SetFloats(Component& c, const float in[4]) const {
    switch (type) {
        case FieldType::Int: set(c, RoundToIntSaturated(in[0])); break;
        case FieldType::Float: set(c, in[0]); break;
        case FieldType::Bool: set(c, in[0] > 0.5f); break;
        case FieldType::Vector2: set(c, Vector2(in[0], in[1])); break;
        case FieldType::Vector3: set(c, Vector3(in[0], in[1], in[2])); break;
        case FieldType::Vector4: set(c, Vector4(in[0], in[1], in[2], in[3])); break;
        default: break;
    }
}

// --- TypeInfo ---------------------------------------------------------------------------

const TypeInfo* TypeInfo::base() const {
    // void marks a type without a base. The base is looked up on each call instead of at
    // registration, because a derived type may register before its base does; until then the walk
    // ends early.
    return baseType == std::type_index(typeid(void)) ? nullptr : Registry::Find(baseType);
}

// The walk starts at the type itself, so a derived field hides an inherited one of the same name.
// Within one type the first registered wins.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (const FieldInfo& f : t->fields)
            if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (const MethodInfo& m : t->methods)
            if (m.name == name) return &m;
    return nullptr;
}

const EventInfo* TypeInfo::FindEvent(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (const EventInfo& e : t->events)
            if (e.name == name) return &e;
    return nullptr;
}

// A type counts as its own kind, and a null other gives false because the loop ends before
// comparing null.
bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == other) return true;
    return false;
}

// --- Registry ---------------------------------------------------------------------------

TypeInfo& Registry::Insert(TypeInfo info) {
    Table& t = Types();
    // A repeated name keeps the first entry and discards the new info. Add then runs its build
    // function on the entry returned here.
    if (auto it = t.byName.find(info.name); it != t.byName.end()) {
        Log::Error("Registry: component type '" + info.name + "' registered twice");
        return *it->second;
    }
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    // Taken before the move below empties owned; info has been moved from as well, so the map keys
    // are read through raw.
    TypeInfo* raw = owned.get();
    t.types.push_back(std::move(owned));
    t.byName.emplace(raw->name, raw);
    t.byType.emplace(raw->cppType, raw);
    return *raw;
}

const TypeInfo* Registry::Find(std::string_view name) {
    Table& t = Types();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) {
    Table& t = Types();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

// typeid on a reference to a polymorphic object gives its runtime type. The match is exact: a
// subclass that was not registered gives null, not its base's entry.
const TypeInfo* Registry::Of(const Component& component) { return Find(typeid(component)); }

// In registration order, which between source files is not fixed.
std::vector<const TypeInfo*> Registry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& t : Types().types) out.push_back(t.get());
    return out;
}

bool Registry::Call(Component& component, std::string_view method, const Value& arg) {
    const TypeInfo* t = Of(component);
    const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
    if (!m) return false;
    // Only one of task and call is set, as returnsTask says, and invoking the empty one would
    // throw. The coroutine is started under the method's name.
    if (m->returnsTask) component.StartCoroutine(m->task(component, arg), std::string(method));
    else m->call(component, arg);
    return true;
}

bool SendMessage(std::string_view objectName, std::string_view method, std::string_view text) {
    GameObject* go = GameObject::Find(objectName);
    if (!go) {
        Log::Warning("SendMessage: no object '" + std::string(objectName) + "' for " +
                     std::string(method));
        return false;
    }
    if (!go->SendMessage(method, text)) {
        Log::Warning("SendMessage: '" + std::string(objectName) + "' has no method '" +
                     std::string(method) + "'");
        return false;
    }
    return true;
}

// The base of every component: its enabled switch can be set from scene files.
[[maybe_unused]] static const bool componentRegistered =
    Registry::Add<Component, void>("Component", [](TypeBuilder<Component>& type) {
        // Goes through the setter, so a write by name runs the same code as a direct SetEnabled
        // call. Component registers with void as its base, which is where base() ends the climb.
        type.Property("enabled", &Component::enabled, &Component::SetEnabled);
    });

}  // namespace engine
