#include "engine/platform/DesktopNativePlugin.h"

namespace engine {

std::unique_ptr<NativePlugin> NativePlugin::CreateDefault() {
    return std::make_unique<DesktopNativePlugin>();
}

}  // namespace engine
