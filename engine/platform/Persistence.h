// Persistence: the data folder kept from one run to the next. On the desktop it is a folder
// on disk and nothing more needs doing. In the browser the folder lives in the page's
// memory and in its IndexedDB: Open reads it back before the game starts, and what the game
// writes (a preferences commit, a design, a picture, a deletion) is copied back after the
// frame in which Changed was called.
//
// Writers call Changed after each write that must last; FileSystem::WriteFileAtomic and the
// preferences' commit already do.
#pragma once

#include <functional>
#include <string>

namespace engine::Persistence {

// Makes the data folder at `path` ready, then calls `ready`: at once on the desktop; in
// the browser once IndexedDB has been read (a failed read is logged and the game starts
// on what there is).
void Open(const std::string& path, std::function<void()> ready);
// Something in the data folder changed and must last.
void Changed();
// Copies what changed now, without waiting for the frame's end (the page is leaving).
void Flush();
// Copies waiting or under way (tests and the page ask before they reload).
bool pending();

}  // namespace engine::Persistence
