// The start's repair of the player's saved designs: what a kill mid-save or a broken
// index leaves behind. A design file is written before the index lists it, so a kill
// between the two, or an index skipped as unreadable, leaves designs the player saved
// that no entry names; they are listed again here, and the temporary files of writes
// that never finished are deleted.
#include <algorithm>
#include <filesystem>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/catalogue/SavedDesignFiles.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// Past this many, the log line counts the rest instead of naming them.
constexpr std::size_t kNamesLogged = 20;

void RemoveStrayTemporaries(const fs::path& folder) {
    for (const std::string& name : engine::FileSystem::RemoveStrayTemporaries(folder))
        engine::Log::Info("Saved designs: deleted the unfinished write " +
                          (folder / name).string());
}

bool Listed(const List<SaveItem>& saves, const std::string& user, int number) {
    return std::any_of(saves.begin(), saves.end(), [&](const auto& s) {
        return s->indexName == number && s->userName.value_or("") == user;
    });
}

// The design files of the folder that no entry lists and that read and check, oldest first.
List<SaveItem> UnlistedDesigns(const fs::path& folder, const List<SaveItem>& saves) {
    List<SaveItem> found;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const auto named = SavedDesignFiles::ParseDesignFileName(e.path().filename().string());
        std::error_code type;
        if (!named || !e.is_regular_file(type)) continue;
        const auto& [user, number] = *named;
        if (Listed(saves, user, number) ||
            engine::PlayerPrefs::HasKey(SavedDesignFiles::Stem(user, number)))
            continue;
        try {
            auto item =
                std::make_shared<SaveItem>(number, user, SavedDesignFiles::FileDate(e.path()));
            Parser::ReadSavedDesign(*Parser::ReadDesignDocument(*item));
            found.push_back(std::move(item));
        } catch (const std::exception& bad) {
            engine::Log::Warning("Saved designs: " + e.path().string() +
                                 " is not listed again: " + bad.what());
        }
    }
    if (ec)
        engine::Log::Warning("Saved designs: cannot list " + folder.string() + ": " + ec.message());
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::tie(a->date, *a->userName, a->indexName) <
               std::tie(b->date, *b->userName, b->indexName);
    });
    return found;
}

std::string Names(const List<SaveItem>& items) {
    std::string names;
    for (std::size_t i = 0; i < items.size() && i < kNamesLogged; ++i)
        names += (i ? ", " : "") + SavedDesignFiles::Stem(*items[i]->userName, items[i]->indexName);
    if (items.size() > kNamesLogged)
        names += " and " + std::to_string(items.size() - kNamesLogged) + " more";
    return names;
}

}  // namespace

void Parser::RecoverSavedDesigns() {
    fs::path folder;
    try {
        folder = SavedDesignFiles::Folder();
        const fs::path data = engine::Application::persistentDataPath();
        for (const fs::path& f :
             {data, data / "savedXML", folder, SavedDesignFiles::ThumbnailFolder()})
            RemoveStrayTemporaries(f);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Saved designs: no repair of the folder: ") + e.what());
        return;
    }
    if (!GlobalVariables::listSaveItem)
        GlobalVariables::listSaveItem = std::make_shared<List<game::SaveItem>>();
    List<game::SaveItem>& saves = *GlobalVariables::listSaveItem;
    List<game::SaveItem> found = UnlistedDesigns(folder, saves);
    if (found.empty()) return;
    // After the player's entries, before the samples, as the index lists them.
    const auto samples =
        std::find_if(saves.begin(), saves.end(), [](const auto& s) { return s->indexName < 1; });
    saves.insert(samples, found.begin(), found.end());
    engine::Log::Warning("Saved designs: listed " + std::to_string(found.size()) +
                         " design files the index did not name: " + Names(found));
    try {
        SaveSaveItems(nullptr);
    } catch (const std::exception& e) {
        // Listed for this run all the same; the next start finds the files again.
        engine::Log::Error("Saved designs: the index was not rewritten: " + std::string(e.what()));
    }
}

}  // namespace game
