// KorvaniBinding: an empty component; the scene may carry it where the plug-in's
// objects stand.
#pragma once

#include "engine/core/Component.h"

namespace game {

class KorvaniBinding : public engine::Component {};

}  // namespace game
