// Soak: the game played by a seeded random player for a while (`heelcraft --headless
// --soak SECONDS --seed N`, `scripts/soak`), then audited.
//
// The play starts cold on the data folder, with the clock pinned and the fixed frame
// time, so a seed replays the same actions. Restarts, quits and background changes come
// from the player. The coins are followed through SaveMenager's log lines: every start
// must read the balance the payments and purchases left, and never below zero. Afterwards
// the game is ended as a quit ends it and every stored file must load: the preferences
// database (whole, and the balance in it), every XML document (designs and their index
// among them) and every picture. A failure names the seed and the last actions.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace app {

struct SoakOptions {
    double seconds = 60;  // of wall time
    std::uint64_t seed = 1;
    long long maxActions = 0;  // stop after this many (0: no limit), for an exact replay
};

struct SoakReport {
    bool ok = true;
    std::string fault;  // the first check that failed
    long long actions = 0;
    int restarts = 0;
    int designsSaved = 0;  // design files written during the play
    int designFiles = 0;   // design files in the data folder at the end
    int filesChecked = 0;
    int coinsAtStart = 0, coinsPaid = 0, coinsSpent = 0, coinsStored = 0;
    // Private resident memory (not the pages mapped from files): the peak over the first
    // two minutes of play (frames run, not wall time), and over the whole play.
    long long memoryEarlyKb = 0;
    long long memoryPeakKb = 0;
    long long residentPeakKb = 0;    // all resident pages, those from files too
    double seconds = 0;              // of wall time
    double playSeconds = 0;          // the frames the actions ran
    std::deque<std::string> recent;  // the last actions, as play-script lines
};

// Plays on the current display and data folder; the caller has attached the graphics.
SoakReport RunSoak(const SoakOptions& options);

// The figures on a few lines, then (on a failure) the seed and the last actions.
std::string FormatSoakReport(const SoakOptions& options, const SoakReport& report);

}  // namespace app
