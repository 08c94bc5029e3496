// The desktop's data folder is on disk already: every write lasts as it is made.
#include "engine/platform/Persistence.h"

namespace engine::Persistence {

void Open(const std::string&, std::function<void()> ready) { ready(); }

void Changed() {}

void Flush() {}

bool pending() { return false; }

}  // namespace engine::Persistence
