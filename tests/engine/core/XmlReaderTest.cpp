// The one XML reader: every fault comes out as "file:line: what", the line being that of
// the element at fault, and values are read strictly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/XmlReader.h"

namespace {

using namespace engine;

// Reads the <item> elements of a document the way a catalogue reader does.
int SumItems(pugi::xml_node root) {
    int sum = 0;
    for (pugi::xml_node item : xml::RequiredChild(root, "items").children("item")) {
        sum += xml::RequiredInt(item, "n");
        if (item.attribute("w")) sum += static_cast<int>(xml::RequiredFiniteFloat(item, "w"));
        if (item.attribute("on") && !xml::RequiredBool(item, "on")) sum = -sum;
    }
    return sum;
}

TEST(XmlReader, EveryFaultNamesTheFileAndTheLineOfTheElementAtFault) {
    const struct {
        const char* what;
        const char* text;
        const char* starts;  // the message begins so
        const char* names;   // and names this
    } cases[] = {
        {"unclosed element", "<doc>\n<items>\n<item n='1'>\n</doc>", "a.xml:4: ", "malformed XML"},
        {"no root element", "<!-- nothing -->", "a.xml", "malformed XML"},
        {"missing element", "<doc>\n\n<other/></doc>", "a.xml:1: ", "missing element \"items\""},
        {"missing attribute", "<doc><items>\n<item n='1'/>\n\n<item/></items></doc>",
         "a.xml:4: ", "\"doc/items/item\": missing attribute \"n\""},
        {"integer with a tail", "<doc><items>\n<item n='12abc'/></items></doc>",
         "a.xml:2: ", "n \"12abc\" is not an integer"},
        {"integer as a float", "<doc><items>\n\n<item n='1.0'/></items></doc>",
         "a.xml:3: ", "is not an integer"},
        {"integer past int", "<doc><items>\n<item n='99999999999'/></items></doc>",
         "a.xml:2: ", "is not an integer"},
        {"number with a comma", "<doc><items>\n<item n='1' w='1,5'/></items></doc>",
         "a.xml:2: ", "w \"1,5\" is not a number"},
        {"infinite placement", "<doc><items>\n<item n='1' w='inf'/></items></doc>",
         "a.xml:2: ", "is not a finite number"},
        {"yes for a bool", "<doc><items>\n<item n='1' on='yes'/></items></doc>",
         "a.xml:2: ", "on \"yes\" is not true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            XmlFile::Parse("a.xml", c.text)->Read(SumItems);
            ADD_FAILURE() << "read without complaint";
        } catch (const XmlError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind(c.starts, 0), 0u) << what;
            EXPECT_NE(what.find(c.names), std::string::npos) << what;
            EXPECT_EQ(e.file(), "a.xml");
            EXPECT_EQ(what, e.line() > 0 ? "a.xml:" + std::to_string(e.line()) + ": " + e.problem()
                                         : "a.xml: " + e.problem());
        }
    }
}

TEST(XmlReader, ValuesReadAsTheFilesWriteThem) {
    const struct {
        const char* item;
        int sum;
    } cases[] = {
        {"<item n=' 7 '/>", 7},           {"<item n='+4'/>", 4},
        {"<item n='-3'/>", -3},           {"<item n='2' w='1.75'/>", 3},
        {"<item n='2' w='+2e1'/>", 22},   {"<item n='5' on='FALSE'/>", -5},
        {"<item n='5' on=' True '/>", 5},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("<doc><items>") + c.item + "</items></doc>";
        EXPECT_EQ(XmlFile::Parse("v.xml", text)->Read(SumItems), c.sum) << c.item;
    }
}

TEST(XmlReader, AFileOnDiskIsNamedByItsPathAndAMissingOneSaysSo) {
    const auto path = std::filesystem::temp_directory_path() / "heelcraft_xml_reader_test.xml";
    std::ofstream(path) << "<doc>\n<items>\n<item/>\n</items>\n</doc>\n";
    try {
        XmlFile::Load(path.string())->Read(SumItems);
        ADD_FAILURE() << "read without complaint";
    } catch (const XmlError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(path.string() + ":3: ", 0), 0u) << e.what();
    }
    std::filesystem::remove(path);
    try {
        XmlFile::Load(path.string());
        ADD_FAILURE() << "a missing file loaded";
    } catch (const XmlError& e) {
        EXPECT_EQ(std::string(e.what()), path.string() + ": cannot be read");
    }
}

}  // namespace
