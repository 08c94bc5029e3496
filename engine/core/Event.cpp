/*
 * Runs the calls a scene file bound by name: finds the component, picks the argument and calls the
 * registered method inside Scene::Contain. A call without a target is logged and skipped, and the
 * later ones still run.
 */
#include "engine/core/Event.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void EventBase::InvokePersistent(const Value& dynamic) const {
    // Copy: a call may rebind the event (a screen rebuilding its buttons).
    const std::vector<PersistentCall> calls = persistentCalls;
    for (const PersistentCall& call : calls) {
        Object* target = call.target.get();
        Component* component = dynamic_cast<Component*>(target);
        if (auto* go = dynamic_cast<GameObject*>(target))
            component = call.component.empty() ? nullptr : go->GetComponent(call.component);
        if (!component) {
            Log::Warning("Event: no target " + call.component + " for '" + call.method + "'");
            continue;
        }
        // A bound argument wins: a slider's 0.5 reaches the method only when the call was bound
        // without one.
        const Value& arg = call.argument.kind() == Value::Kind::None ? dynamic : call.argument;
        Scene::Contain(component, call.method, [&] {
            if (!Registry::Call(*component, call.method, arg))
                Log::Warning("Event: " + component->typeName() + " has no method '" + call.method +
                             "'");
        });
    }
}

}  // namespace engine
