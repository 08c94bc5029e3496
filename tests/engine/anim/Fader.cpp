/*
 * Registers Fader's fields and methods under text names, so clips and calls can reach them.
 */
#include "engine/core/Registry.h"
#include "tests/engine/anim/AnimFixtures.h"

namespace animtest {

ENGINE_REGISTER_COMPONENT(Fader, engine::Component) {
    type.Field("alpha", &Fader::alpha);
    type.Field("color", &Fader::color);
    type.Method("Ping", &Fader::Ping);
    type.Method("Note", &Fader::Note);
}

}  // namespace animtest
