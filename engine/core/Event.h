// Event: a list of calls made when something happens (a button click, a slider move).
//
// Two kinds of call: listeners added in code (AddListener), and persistent calls that a
// scene file binds by name (target object, component type, method, at most one argument).
// Invoke makes the persistent calls first, in order, then the listeners.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {

struct PersistentCall {
    Ref<Object> target;     // a game object or a component
    std::string component;  // registered type name; empty when target is a component
    std::string method;
    Value argument;  // Kind::None: pass the event's own value, if any
};

class EventBase {
public:
    std::vector<PersistentCall> persistentCalls;

    void AddPersistentCall(PersistentCall call) { persistentCalls.push_back(std::move(call)); }
    int persistentCallCount() const { return static_cast<int>(persistentCalls.size()); }

protected:
    // Makes every persistent call; `dynamic` is the event's value for calls bound without
    // an argument of their own. A missing target or method is logged, not thrown.
    void InvokePersistent(const Value& dynamic) const;
};

template <class... Args>
class Event : public EventBase {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        if constexpr (sizeof...(Args) == 1 && std::is_constructible_v<Value, Args...>)
            InvokePersistent(Value(args...));
        else InvokePersistent(Value());
        // Copy: a listener may change the list.
        const std::vector<Entry> entries = listeners_;
        for (const Entry& e : entries) e.listener(args...);
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
