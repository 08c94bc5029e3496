// RunGame: the built executable run as a player starts it, in a process of its own, with
// its exit status and everything it printed. Optionally under a command that watches it
// (strace).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace testing_support {

struct GameRun {
    int status = -1;  // the exit status; -1 when it did not exit by itself
    std::string output;
};

inline GameRun RunGame(const std::vector<std::string>& arguments,
                       const std::vector<std::string>& under = {}) {
    std::vector<std::string> all = under;
    all.push_back(HEELCRAFT_EXECUTABLE);
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::string command;
    for (const std::string& a : all) command += "'" + a + "' ";
    command += "2>&1";
    GameRun run;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) run.output.append(buffer, n);
    const int status = ::pclose(out);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

}  // namespace testing_support
