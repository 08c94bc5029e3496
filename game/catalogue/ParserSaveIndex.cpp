// The saved-design index: the player's "SAVED_DESIGNS/StartSave.xml" in the data folder
// and the shipped samples' index, read into GlobalVariables::listSaveItem, and the
// player's index written back.
//
// The player's index is the player's own data, so a broken one never stops the start-up:
// a file that does not parse, or an entry that does not read (a missing attribute, a
// date out of pattern, a user name that is not plain, a number below 1), is logged with
// the file and skipped. The samples' index is shipped content and read strictly.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/catalogue/SavedDesignFiles.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// A skipped index that could not be moved aside: no save may write over it.
bool skippedIndexInPlace = false;

List<SaveItem>& Saves() {
    if (!GlobalVariables::listSaveItem)
        GlobalVariables::listSaveItem = std::make_shared<List<SaveItem>>();
    return *GlobalVariables::listSaveItem;
}

// One "saveItem" element; throws XmlFormatError naming what is wrong.
std::shared_ptr<SaveItem> ReadEntry(pugi::xml_node e) {
    const int number = xml::RequiredInt(e, "indexName");
    std::string user = xml::RequiredText(e, "userName");
    const std::string date = xml::RequiredText(e, "date");
    if (!SavedDesignFiles::IsPlainName(user))
        throw XmlFormatError(e, "userName \"" + user + "\" is not a plain name");
    try {
        return std::make_shared<SaveItem>(number, std::move(user),
                                          SavedDesignFiles::ParseDate(date));
    } catch (const std::invalid_argument& bad) {
        throw XmlFormatError(e, bad.what());
    }
}

// A deleted sample (and any entry the player removed that way) is remembered by a key of
// its user and number.
bool Hidden(const SaveItem& item) {
    return engine::PlayerPrefs::HasKey(*item.userName + "_" + std::to_string(item.indexName));
}

// The player's entries, each on its own: a bad one is logged and the rest still read.
void ReadPlayerIndex(const XmlDocument& doc, const std::string& path) {
    std::vector<int> seen;
    for (pugi::xml_node e : doc.root().children("saveItem")) {
        std::shared_ptr<SaveItem> item;
        try {
            item = doc.Read([&](pugi::xml_node) { return ReadEntry(e); });
        } catch (const CatalogueError& bad) {
            engine::Log::Warning("Saved designs: skipped an entry of " + path + ": " + bad.what());
            continue;
        }
        if (item->indexName < 1) {
            engine::Log::Warning("Saved designs: skipped entry " + std::to_string(item->indexName) +
                                 " of " + path + ": a player design is numbered from 1");
            continue;
        }
        // Two entries of one file would show one design twice and delete it once.
        const bool repeat = std::any_of(Saves().begin(), Saves().end(), [&](const auto& s) {
            return s->indexName == item->indexName && s->userName == item->userName;
        });
        if (repeat) {
            engine::Log::Warning("Saved designs: skipped a second entry " +
                                 SavedDesignFiles::Stem(*item->userName, item->indexName) + " of " +
                                 path);
            continue;
        }
        if (!Hidden(*item)) Saves().push_back(std::move(item));
    }
}

// The next save would write only what is listed over the player's file: the file is
// renamed instead, and RecoverSavedDesigns lists the designs again from their files.
void KeepSkippedIndexAside(const fs::path& path) {
    if (path.empty()) return;
    try {
        const fs::path aside = engine::FileSystem::MoveAside(path, "skipped");
        engine::Log::Warning("Saved designs: the skipped index is kept as " + aside.string());
    } catch (const std::exception& e) {
        skippedIndexInPlace = true;
        engine::Log::Error("Saved designs: " + std::string(e.what()) +
                           "; no save writes the index this run");
    }
}

void ParsePlayerIndex() {
    fs::path path;
    try {
        path = SavedDesignFiles::IndexFile();
        std::error_code ec;
        if (!fs::exists(path, ec)) return;
        const std::uintmax_t size = fs::file_size(path, ec);
        if (ec || size > SavedDesignFiles::kMaxIndexBytes)
            throw std::runtime_error(ec ? ec.message()
                                        : "the file is " + std::to_string(size) + " bytes");
        std::string text = engine::FileSystem::ReadFile(path);
        if (text.empty()) return;
        const auto doc = XmlDocument::Parse(path.string(), std::move(text));
        if (std::string_view(doc->root().name()) != "saves")
            throw std::runtime_error("the root is <" + std::string(doc->root().name()) +
                                     ">, not <saves>");
        ReadPlayerIndex(*doc, path.string());
    } catch (const std::exception& e) {
        engine::Log::Warning("Saved designs: the index " + path.string() +
                             " was skipped: " + e.what());
        KeepSkippedIndexAside(path);
    }
}

}  // namespace

void Parser::ParseSaveItems() {
    Saves().clear();
    skippedIndexInPlace = false;
    ParsePlayerIndex();
    const auto samples = GetRootXElementFromFile("SAVED_DESIGNS/StartSave");
    samples->Read([](pugi::xml_node root) { ParseSaveItem(root); });
}

void Parser::ParseSaveItem(pugi::xml_node root) {
    for (pugi::xml_node e : root.children("saveItem")) {
        std::shared_ptr<game::SaveItem> item = ReadEntry(e);
        if (!Hidden(*item)) Saves().push_back(std::move(item));
    }
}

XElement Parser::SaveItem(const game::SaveItem& sItem) {
    XElement out("saveItem");
    out->append_attribute("indexName") = sItem.indexName;
    out->append_attribute("userName") = sItem.userName.value_or("").c_str();
    out->append_attribute("date") = SavedDesignFiles::FormatDate(sItem.date).c_str();
    return out;
}

void Parser::SaveSaveItems(const std::shared_ptr<game::SaveItem>& lastSaveItem) {
    const fs::path path = SavedDesignFiles::IndexFile();
    if (skippedIndexInPlace)
        throw std::runtime_error("the skipped index " + path.string() +
                                 " could not be moved aside and is not written over");
    XElement root("saves");
    for (const auto& entry : Saves())
        if (entry->indexName >= 0) SaveItem(*entry).AppendTo(root.node());
    if (lastSaveItem) SaveItem(*lastSaveItem).AppendTo(root.node());
    const std::string text = root.ToDocumentText();
    engine::FileSystem::WriteFileAtomic(path, text);
    // Listed only once the file holds it, so a failed write leaves list and file alike.
    // It goes after the player's other designs and before the samples: where the next
    // start lists it, so the Load screen shows one order before and after a restart.
    if (lastSaveItem) {
        auto& saves = Saves();
        const auto firstSample = std::find_if(saves.begin(), saves.end(),
                                              [](const auto& s) { return s->indexName < 0; });
        saves.insert(firstSample, lastSaveItem);
    }
    engine::Log::Info("filePath " + path.string());
}

int Parser::NextDesignNumber(int storedCounter) {
    int highest = std::max(storedCounter, 0);
    if (GlobalVariables::listSaveItem)
        for (const auto& s : *GlobalVariables::listSaveItem)
            highest = std::max(highest, s->indexName);
    return highest + 1;
}

}  // namespace game
