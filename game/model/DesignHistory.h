// DesignHistory: the undo and redo steps of the design being edited. Each step is the
// design in its file form (the text a save would write), taken once the change is done;
// undo and redo hand back the text to put on the stand again through the design loader,
// so a restored step is exactly what a saved and loaded design would be.
//
// The components that change the design call Step() wherever the player changes it; the
// snapshot is taken later (UndoRedo's LateUpdate, once no finger is down), so the many
// calls of one tap, or of one drag, make one step, and a change that leaves the design as
// it was makes none. Purchases are no steps: coins and owned items are not in the text.
// Main thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace game {

class DesignHistory {
public:
    DesignHistory() = delete;

    static constexpr std::size_t kKept = 100;  // steps kept behind the current one

    static void Step();  // the design is being changed; recorded at the next Record()
    // Takes the pending step: the current design becomes a new step when it differs
    // from the current one, and the redo steps go. Nothing while restoring.
    static void Record();
    // A fresh history whose only state is the current design (new design, load, save).
    static void Start();
    static void Clear();  // no history at all (tests)

    static bool CanUndo();
    static bool CanRedo();
    // The text of the state to put back, or null when there is none; the caller puts it
    // on the stand inside a Restoring scope.
    static const std::string* Undo();
    static const std::string* Redo();

    // After a step is put back: a turn read back through a rotation can differ from its
    // text in the last bit, so the current step becomes what the stand now shows, and a
    // change that changes nothing stays no step.
    static void Restored();

    // While one lives, Step() is ignored: putting a step back calls the same setters.
    struct Restoring {
        Restoring();
        ~Restoring();
        Restoring(const Restoring&) = delete;
        Restoring& operator=(const Restoring&) = delete;
    };

    // The current design as the text of a design file, decorations in a fixed order.
    static std::string Snapshot();
    static bool pending();
    static std::size_t size();  // states held, the current one included

private:
    static inline std::deque<std::string> states_;
    static inline std::size_t current_ = 0;  // index into states_
    static inline bool pending_ = false;
    static inline int restoring_ = 0;
};

}  // namespace game
