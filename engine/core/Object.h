// Object: the root of everything that lives in a scene (game objects and components),
// and Ref<T>, the weak handle the rest of the program holds them by.
//
// A Ref reads as none once its object has been destroyed; Destroy takes effect at the
// end of the frame, so a Ref stays valid for the rest of the frame it was destroyed in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
struct Handle {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    std::uint64_t instanceId() const { return id_; }
    // True once Destroy was called (the object still exists until the end of the frame).
    bool destroyRequested() const { return destroyRequested_; }

    // Destroys a game object (with its children) or a component at the end of the frame.
    static void Destroy(Object* object);
    // Destroys at once; for editor-like tools and tests, never from inside a callback of
    // the object itself.
    static void DestroyImmediate(Object* object);

    const std::shared_ptr<detail::Handle>& handle() const { return handle_; }

protected:
    explicit Object(std::string name = {});
    Object(const Object& other);

private:
    friend class Scene;
    std::string name_;
    std::shared_ptr<detail::Handle> handle_;
    std::uint64_t id_;
    bool destroyRequested_ = false;
};

// Weak handle to a scene object or component.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->handle() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        return handle_ && handle_->object ? static_cast<T*>(handle_->object) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { handle_.reset(); }

    // Two refs are equal when they refer to the same live object (or both to none).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // Identity of the referred object, stable after destruction (for maps and sets).
    const detail::Handle* identity() const { return handle_.get(); }

private:
    std::shared_ptr<detail::Handle> handle_;
};

// Orders and hashes refs by the object they were made from, so a map keyed by Ref keeps
// its entries (reading as none) after the object is destroyed.
struct RefLess {
    template <class T>
    bool operator()(const Ref<T>& a, const Ref<T>& b) const {
        return std::less<const void*>()(a.identity(), b.identity());
    }
};
struct RefHash {
    template <class T>
    std::size_t operator()(const Ref<T>& r) const {
        return std::hash<const void*>()(r.identity());
    }
};
struct RefEqual {
    template <class T>
    bool operator()(const Ref<T>& a, const Ref<T>& b) const {
        return a.identity() == b.identity();
    }
};

}  // namespace engine
