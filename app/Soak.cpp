#include "app/Soak.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include <fmt/format.h>

#include "app/CoinLedger.h"
#include "app/GameStart.h"
#include "app/Restart.h"
#include "engine/automation/Driver.h"
#include "engine/automation/RandomPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/ImageCodec.h"
#include "engine/scene/SceneManager.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/catalogue/SavedDesignFiles.h"
#include "game/catalogue/Xml.h"
#include "game/store/SaveMenager.h"

namespace app {

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr double kMinute = 60;
constexpr double kMemorySlack = 1.15;  // the peak may pass the early peak by 15 %
// The early peak's span, in seconds of play (frames run, not wall time): the random player
// restarts every hundred actions or so, and its first minute of play (130 actions) often
// ends before the finished design and its export, the build screens' heaviest moment.
constexpr double kEarlyPlay = 2 * kMinute;
// The memory is judged only after this much play, a minute past the early span.
constexpr double kJudgedPlay = kEarlyPlay + kMinute;
constexpr double kSampleSeconds = 15;  // a line of figures this often

long long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the process holds itself; the pages mapped from files grow only as far as the files
// go, with each new path through the driver's code (10 MB in a play).
long long PrivateResidentKb() {
    const std::size_t bytes = SystemInfo::privateResidentBytes();
    return bytes > 0 ? static_cast<long long>(bytes / 1024) : ResidentKb();
}

fs::path DataFolder() { return fs::path(Application::persistentDataPath()); }

// A design file: <user>_<n>.xml right in the designs folder (not the index).
bool IsDesignFile(const fs::path& p) {
    return p.parent_path().filename() == game::SavedDesignFiles::kFolder &&
           p.extension() == ".xml" && p.filename() != game::SavedDesignFiles::kIndexName;
}

// Counts each design file written (a new file, or one written again) since the last look.
class DesignWatch {
public:
    int Look() {
        std::error_code ec;
        for (fs::directory_iterator it(DataFolder() / game::SavedDesignFiles::kFolder, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (!IsDesignFile(it->path())) continue;
            const auto written = it->last_write_time(ec);
            auto [at, fresh] = seen_.try_emplace(it->path().string(), written);
            if (fresh || at->second != written) ++saves_;
            at->second = written;
        }
        return saves_;
    }

private:
    std::map<std::string, fs::file_time_type> seen_;
    int saves_ = 0;
};

// The preferences database opens, is whole, and holds the balance the coins came to.
std::string CheckPreferences(const CoinLedger& coins, SoakReport& report) {
    const fs::path db = PlayerPrefs::databasePath();
    const int expectedCoins = coins.expected();
    // A play that ended before the game read the player (on the loading screen) wrote none.
    std::error_code ec;
    if (!fs::exists(db, ec) && !coins.started()) return {};
    sqlite3* handle = nullptr;
    std::string fault;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        fault = "the preferences " + db.string() + " do not open: " + sqlite3_errmsg(handle);
    } else {
        sqlite3_stmt* check = nullptr;
        std::string verdict = "no answer";
        if (sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &check, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
        if (verdict != "ok") fault = "the preferences " + db.string() + " are damaged: " + verdict;
    }
    sqlite3_close(handle);
    if (!fault.empty()) return fault;
    ++report.filesChecked;
    // Through the game's own store, as the next start reads it.
    report.coinsStored = PlayerPrefs::GetInt("myMoney", -1);
    PlayerPrefs::Close();
    if (report.coinsStored != expectedCoins)
        return fmt::format("the preferences hold {} coins; payments and purchases left {}",
                           report.coinsStored, expectedCoins);
    return {};
}

// Every XML document and picture in the data folder loads; design files through the
// game's own reader.
std::string CheckFiles(SoakReport& report) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(DataFolder(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path& p = it->path();
        const std::string ext = p.extension().string();
        try {
            if (ext == ".xml") {
                const auto doc =
                    game::XmlDocument::Parse(p.string(), FileSystem::ReadFile(p.string()));
                if (IsDesignFile(p)) {
                    game::Parser::ReadSavedDesign(*doc);
                    ++report.designFiles;
                }
            } else if (ext == ".png" || ext == ".jpg") {
                const std::string bytes = FileSystem::ReadFile(p.string());
                DecodedImage image;
                std::string problem;
                if (!DecodeImage(
                        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, image,
                        problem))
                    return p.string() + " is no picture: " + problem;
            } else {
                continue;
            }
        } catch (const std::exception& e) {
            return p.string() + " does not load: " + e.what();
        }
        ++report.filesChecked;
    }
    if (ec) return "the data folder cannot be read: " + ec.message();
    return {};
}

// The designs' index reads without a skipped entry, and every design it lists (the
// player's and the samples) reads whole, as the load screen would open it.
std::string CheckDesignIndex() {
    std::string fault;
    {
        const int sink = Log::AddSink([&](const LogLine& line) {
            if (fault.empty() && line.level != LogLevel::Info &&
                line.text.starts_with("Saved designs:"))
                fault = line.text;
        });
        try {
            game::Parser::ParseSaveItems();
        } catch (const std::exception& e) {
            fault = std::string("the designs' index does not load: ") + e.what();
        }
        Log::RemoveSink(sink);
    }
    if (fault.empty() && game::GlobalVariables::listSaveItem)
        for (const auto& item : *game::GlobalVariables::listSaveItem) {
            try {
                game::Parser::ReadSavedDesign(*game::Parser::ReadDesignDocument(*item));
            } catch (const std::exception& e) {
                fault = fmt::format("the listed design {} does not load: {}", item->indexName,
                                    e.what());
                break;
            }
        }
    PlayerPrefs::Close();
    return fault;
}

// The player and the catalogue as the next start reads them (the play may have ended
// half-way through a start); the ledger hears this start too.
std::string LoadCatalogue() {
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    try {
        game::SaveMenager::SetPlayer();
        game::Parser::ParseXMLS();
    } catch (const std::exception& e) {
        return std::string("the catalogue does not load: ") + e.what();
    }
    return {};
}

void StartSoakGame() {
    StartGame();
    // One batch of the scene a frame, however long it takes: the load lasts the same
    // frames every run, so the seed's actions meet the same screens.
    SceneManager::SetFrameBudget(0);
}

}  // namespace

SoakReport RunSoak(const SoakOptions& options) {
    using Wall = std::chrono::steady_clock;
    SoakReport report;
    CoinLedger coins;
    DesignWatch designs;
    // A fixed morning, whatever the seed: the rewards fall due as the player's clock runs.
    Clock::Set(std::chrono::sys_days(std::chrono::year(2026) / 3 / 2) + std::chrono::hours(9));
    Driver driver;
    InstallRestart(driver, StartSoakGame);
    StartSoakGame();
    RandomPlayer player(driver, options.seed);
    // The buttons that lead on through the build steps to a saved design, so a play gets
    // there now and then through all the buttons beside them.
    for (const char* name : {"NewDesignButton", "NextButton", "SaveButton"}) player.Favour(name, 6);

    const auto began = Wall::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(Wall::now() - began).count(); };
    double nextSample = kSampleSeconds;
    while (elapsed() < options.seconds &&
           (options.maxActions <= 0 || player.actions() < options.maxActions)) {
        const std::string& action = player.PlayOne();
        // Line by line as it is played, so a crash's output ends with the action that made it.
        std::string lines;
        for (std::size_t at = 0, next; at < action.size(); at = next + 1) {
            next = action.find('\n', at);
            if (next == std::string::npos) next = action.size();
            lines += "soak| " + action.substr(at, next - at) + "\n";
        }
        std::fputs(lines.c_str(), stdout);
        std::fflush(stdout);
        const long long kb = PrivateResidentKb();
        report.memoryPeakKb = std::max(report.memoryPeakKb, kb);
        report.residentPeakKb = std::max(report.residentPeakKb, ResidentKb());
        // Play, not the wall: on a busy machine a wall minute plays a third of the
        // actions it plays on an idle one, and the same seed's figures would differ.
        report.playSeconds = static_cast<double>(player.frames()) * driver.frameSeconds();
        if (report.playSeconds <= kEarlyPlay) report.memoryEarlyKb = report.memoryPeakKb;
        if (elapsed() >= nextSample) {
            std::printf("soak: %.0f s, %lld actions, %d restarts, %lld MB\n", elapsed(),
                        player.actions(), player.restarts(), kb / 1024);
            nextSample += kSampleSeconds;
        }
        report.designsSaved = designs.Look();
        if (!player.restartFault().empty()) report.fault = "restart: " + player.restartFault();
        else report.fault = coins.fault();
        if (!report.fault.empty()) break;
    }
    report.seconds = elapsed();
    report.actions = player.actions();
    report.restarts = player.restarts();
    report.recent = player.recent();

    // The end of play, as a quit ends it: the quit notice, the scene, the last commit.
    Runtime::SetPaused(false);
    Runtime::Quit();
    SceneManager::TearDown();
    PlayerPrefs::Close();
    report.coinsAtStart = coins.atStart();
    report.coinsPaid = coins.paid();
    report.coinsSpent = coins.spent();
    if (report.fault.empty()) report.fault = coins.fault();
    if (report.fault.empty()) report.fault = CheckPreferences(coins, report);
    if (report.fault.empty()) report.fault = LoadCatalogue();
    if (report.fault.empty()) report.fault = coins.fault();
    if (report.fault.empty()) report.fault = CheckFiles(report);
    if (report.fault.empty()) report.fault = CheckDesignIndex();
    if (report.fault.empty() && report.playSeconds >= kJudgedPlay &&
        report.memoryPeakKb > kMemorySlack * report.memoryEarlyKb)
        report.fault = fmt::format(
            "memory grew after the first {:.0f} minutes of play: {} MB at the peak, {} MB "
            "before",
            kEarlyPlay / kMinute, report.memoryPeakKb / 1024, report.memoryEarlyKb / 1024);
    report.ok = report.fault.empty();
    return report;
}

std::string FormatSoakReport(const SoakOptions& options, const SoakReport& r) {
    std::string out = fmt::format(
        "soak: seed {}, {:.0f} s, {} actions, {} restarts, {} designs saved ({} design files "
        "at the end), {} files loaded\n"
        "soak: coins {} at start + {} paid - {} spent = {}; stored {}\n"
        "soak: memory {} MB peak, {} MB peak in the first {:.0f} minutes of play ({:+.1f} %{}); "
        "{} MB resident with the files' pages\n",
        options.seed, r.seconds, r.actions, r.restarts, r.designsSaved, r.designFiles,
        r.filesChecked, r.coinsAtStart, r.coinsPaid, r.coinsSpent,
        r.coinsAtStart + r.coinsPaid - r.coinsSpent, r.coinsStored, r.memoryPeakKb / 1024,
        r.memoryEarlyKb / 1024, kEarlyPlay / kMinute,
        r.memoryEarlyKb > 0 ? 100.0 * (static_cast<double>(r.memoryPeakKb) / r.memoryEarlyKb - 1)
                            : 0.0,
        r.playSeconds >= kJudgedPlay ? ""
                                     : fmt::format(", not judged: {:.1f} of {:.0f} minutes of play",
                                                   r.playSeconds / kMinute, kJudgedPlay / kMinute),
        r.residentPeakKb / 1024);
    if (r.ok) return out + "soak: passed\n";
    out += "soak: FAILED: " + r.fault + "\n";
    out += fmt::format(
        "soak: replay with scripts/soak {:.0f} {} (the first {} actions: "
        "--soak-actions {})\n",
        options.seconds, options.seed, r.actions, r.actions);
    out += fmt::format("soak: the last {} actions:\n", r.recent.size());
    for (const std::string& action : r.recent) out += action;
    return out;
}

}  // namespace app
