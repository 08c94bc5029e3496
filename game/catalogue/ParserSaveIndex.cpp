// The saved-design index: for now the shipped samples' index only.
#include <cstdio>

#include "engine/platform/PlayerPrefs.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"

namespace game {

namespace {

// "dd.MM.yyyy hh:mm:ss" with a 12-hour clock and no AM/PM: every time reads as a
// morning time (12 becomes 0).
std::chrono::local_seconds ParseSaveDate(const std::string& text, pugi::xml_node where) {
    using namespace std::chrono;
    unsigned d = 0, mo = 0, y = 0, h = 0, mi = 0, s = 0;
    int consumed = 0;
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%2u.%2u.%4u %2u:%2u:%2u%n", &d, &mo, &y, &h, &mi, &s,
                    &consumed) != 6 ||
        consumed != 19 || h < 1 || h > 12 || mi > 59 || s > 59)
        throw XmlFormatError(where, "date \"" + text + "\" is not dd.MM.yyyy hh:mm:ss");
    const year_month_day day{year(static_cast<int>(y)), month(mo), std::chrono::day(d)};
    if (!day.ok()) throw XmlFormatError(where, "date \"" + text + "\" is not a calendar day");
    return local_days(day) + hours(h % 12) + minutes(mi) + seconds(s);
}

}  // namespace

void Parser::ParseSaveItems() {
    if (GlobalVariables::listSaveItem) GlobalVariables::listSaveItem->clear();
    else GlobalVariables::listSaveItem = std::make_shared<List<SaveItem>>();
    const auto samples = GetRootXElementFromFile("SAVED_DESIGNS/StartSave");
    samples->Read([](pugi::xml_node root) { ParseSaveItem(root); });
}

void Parser::ParseSaveItem(pugi::xml_node root) {
    if (!GlobalVariables::listSaveItem)
        GlobalVariables::listSaveItem = std::make_shared<List<SaveItem>>();
    for (pugi::xml_node e : root.children("saveItem")) {
        const int number = xml::RequiredInt(e, "indexName");
        std::string user = xml::RequiredText(e, "userName");
        const auto date = ParseSaveDate(xml::RequiredText(e, "date"), e);
        // A deleted sample is remembered by a key of its user and number.
        if (engine::PlayerPrefs::HasKey(user + "_" + std::to_string(number))) continue;
        GlobalVariables::listSaveItem->push_back(
            std::make_shared<SaveItem>(number, std::move(user), date));
    }
}

}  // namespace game
