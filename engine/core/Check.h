// CHECK: a state the code relies on, told where it breaks.
//
//   CHECK(panel) return;             // logs, then does what follows it
//   CHECK(record != nullptr) continue;
//   CHECK(list) return false;
//
// When the condition is false, one error line names the source file, the line and the
// condition ("check failed: game/shell/MenuManager.cpp:88: panel"), then the statement
// after the macro runs: the call site says whether to return, continue or go on. It is
// compiled into every build, release too: a broken state in a player's game is logged
// the same way as in a test.
//
// Which to write:
// - CHECK where absence means the program or its content is broken: an object the scene
//   file must have, a record that a load which succeeded must have made, a component
//   the same object always carries.
// - A plain `if (!x) return;` where absence is normal: an optional field left empty in a
//   scene file, a list not loaded yet because the screen has not been opened, an object
//   destroyed on the way (a Ref reads as none), a design the player has not saved.
#pragma once

namespace engine {

// Logs the failed check; the macro's helper.
void ReportFailedCheck(const char* file, int line, const char* condition);

}  // namespace engine

// Under an `if`, give the CHECK braces: the compiler's dangling-else warning (an error
// here) says so when they are missing.
#define CHECK(condition)                \
    if (static_cast<bool>(condition)) { \
    } else if (::engine::ReportFailedCheck(__FILE__, __LINE__, #condition), true)
