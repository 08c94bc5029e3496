#include "engine/platform/AssetPacks.h"

// Every asset is on the disk from the start.
namespace engine::AssetPacks {

bool Need(std::string_view) { return true; }
void Ahead(std::string_view, bool) {}
bool Arriving(std::string_view, bool) { return false; }
bool waiting() { return false; }
void OnLanded(std::function<void()>) {}

}  // namespace engine::AssetPacks
