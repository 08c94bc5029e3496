/*
 * Keeps whole designs as text in one line of states with an index for the current one. Step only
 * raises a flag; Record turns it into a state if the text really changed. Undo and Redo first call
 * Record, then move the index and return the text there. The caller loads it inside a Restoring
 * scope and then calls Restored.
 */
#include "game/model/DesignHistory.h"

#include <algorithm>
#include <tuple>

#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/model/Shoe.h"

namespace game {

namespace {

// The placed copies sit in a map ordered by address, which changes from one restore to
// the next; the text needs an order of their own values.
bool DecorationBefore(const std::shared_ptr<Accessories>& a,
                      const std::shared_ptr<Accessories>& b) {
    // Equal text for equal designs is what lets Record detect a change that changed nothing.
    const auto key = [](const Accessories& d) {
        return std::tuple(d.name.value_or(""), d.meshName.value_or(""), d.position.x, d.position.y,
                          d.position.z, d.rotation.x, d.rotation.y, d.rotation.z, d.scale.x);
    };
    return key(*a) < key(*b);
}

}  // namespace

void DesignHistory::Step() {
    if (restoring_ == 0) pending_ = true;
}

void DesignHistory::Record() {
    if (!pending_ || restoring_ != 0) return;
    pending_ = false;
    if (!GlobalVariables::currentShoe) return;
    std::string now = Snapshot();
    if (states_.empty()) {
        states_.push_back(std::move(now));
        current_ = 0;
        return;
    }
    if (now == states_[current_]) return;
    // A new change ends the redo branch: with A, B, C and B current, recording D leaves A, B, D.
    states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, states_.end());
    states_.push_back(std::move(now));
    // At most 101 states are held, the current one and 100 behind it; the oldest goes first. The
    // index is set afterwards because dropping the front shifts every position.
    if (states_.size() > kKept + 1) states_.pop_front();
    current_ = states_.size() - 1;
}

void DesignHistory::Start() {
    Clear();
    if (GlobalVariables::currentShoe) states_.push_back(Snapshot());
}

void DesignHistory::Clear() {
    states_.clear();
    current_ = 0;
    pending_ = false;
}

// A pending change counts as undoable before it is recorded, since Undo records it first. It may
// prove to be no change, so Undo can still return null.
bool DesignHistory::CanUndo() { return current_ > 0 || (pending_ && !states_.empty()); }

bool DesignHistory::CanRedo() { return !pending_ && current_ + 1 < states_.size(); }

// The pointer leads into the stored states: Restored rewrites that text and Clear destroys it, so
// use it before either.
const std::string* DesignHistory::Undo() {
    Record();
    if (current_ == 0) return nullptr;
    return &states_[--current_];
}

// A pending change that differs cuts off the redo states inside Record, and the result is then
// null.
const std::string* DesignHistory::Redo() {
    Record();
    if (current_ + 1 >= states_.size()) return nullptr;
    return &states_[++current_];
}

void DesignHistory::Restored() {
    if (current_ < states_.size()) states_[current_] = Snapshot();
}

// A counter rather than a flag, so nested scopes keep Step ignored until the outermost one ends.
DesignHistory::Restoring::Restoring() { ++restoring_; }

DesignHistory::Restoring::~Restoring() {
    --restoring_;
    pending_ = false;
}

std::string DesignHistory::Snapshot() {
    SavedDesign design = Parser::CurrentDesign();
    std::sort(design.decorations.begin(), design.decorations.end(), DecorationBefore);
    return Parser::SaveDesign(design).ToDocumentText();
}

bool DesignHistory::pending() { return pending_; }

std::size_t DesignHistory::size() { return states_.size(); }

}  // namespace game
