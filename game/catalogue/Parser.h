// Parser: reads and writes every XML document of the game; the results go into
// GlobalVariables. No state of its own. Main thread only.
//
// Catalogue documents are named without extension ("Shoes", "SavedColors",
// "SavedMaterials", "Decorations", "SAVED_DESIGNS/StartSave"). With the menu's
// READ_FROM_PROJECT_XML set (the default) they are the shipped text resources "XML/" +
// name; with it clear, the files "savedXML/" + name + ".xml" in the data folder.
//
// Nothing here catches: a missing or malformed document, a missing required item or a
// value that does not parse throws a CatalogueError naming the document, the line and the
// fault, and leaves the load at that point.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/catalogue/Collections.h"
#include "game/catalogue/MaterialColor.h"
#include "game/catalogue/PartOfShoe.h"
#include "game/catalogue/SaveItem.h"
#include "game/catalogue/SavedDesign.h"
#include "game/catalogue/SubstanceMaterial.h"
#include "game/catalogue/Xml.h"

namespace engine {
class Texture2D;
}

namespace game {

class Parser {
public:
    Parser() = delete;

    // --- start-up load and where documents come from ------------------------------------
    // New empty design, then "Shoes", the saved-design index, "SavedColors",
    // "SavedMaterials", "Decorations", in that order, then RecoverSavedDesigns. Needs
    // SaveMenager::SetPlayer first.
    static void ParseXMLS();
    // The flag READ_FROM_PROJECT_XML of the MenuManager on "UiCanvasMainMenu"; true (the
    // shipped resources) when there is no such object, component or field.
    static bool ReadFromProjectXml();
    // The parsed document `nameOfFIle` from the copy the flag selects.
    static std::unique_ptr<XmlDocument> GetRootXElementFromFile(std::string_view nameOfFIle);
    // Where the writable copy of a catalogue document goes: "savedXML/" + name + ".xml"
    // under the data folder when the flag is clear (the copy read at the next start),
    // under the app's own data folder when it is set.
    static std::string GetPathForFile(std::string_view nameOfFIle);
    static std::string GetDataPath();
    // A picture file as a texture; null when no file is there. Bytes that are no image
    // leave the 512 x 512 texture as made (logged).
    static std::shared_ptr<engine::Texture2D> GetTextureFormPath(const std::string& filePath);

    // --- parts catalogue -----------------------------------------------------------------
    static void ParseModelXML(std::string_view nameOfFIle);
    // Every part of one kind under `root`, through its containers, in document order.
    static List<FrontShoe> ParseFrontShoes(pugi::xml_node root);
    static List<BackShoe> ParseBackShoes(pugi::xml_node root);
    static List<FrontSole> ParseFrontSoles(pugi::xml_node root);
    static List<BackSole> ParseBackSoles(pugi::xml_node root);
    // One part element; null for a null element.
    static std::shared_ptr<FrontShoe> ParseFrontShoe(pugi::xml_node root);
    static std::shared_ptr<BackShoe> ParseBackShoe(pugi::xml_node root);
    static std::shared_ptr<FrontSole> ParseFrontSole(pugi::xml_node root);
    static std::shared_ptr<BackSole> ParseBackSole(pugi::xml_node root);
    // One part element. forSaveDesign: the record's own id; otherwise GlobalVariables::id,
    // which then grows by one.
    static XElement SaveFrontShoe(const FrontShoe& frontShoes, bool forSaveDesign);
    static XElement SaveBackShoe(const BackShoe& backShoe, bool forSaveDesign);
    static XElement SaveFrontSole(const FrontSole& frontSole, bool forSaveDesign);
    static XElement SaveBackSole(const BackSole& backSole, bool forSaveDesign);
    // A container ("frontShoes", ...) with one part element per record, in list order.
    static XElement SaveFrontShoes(const List<FrontShoe>& frontShoes, bool forSaveDesign);
    static XElement SaveBackShoes(const List<BackShoe>& backShoes, bool forSaveDesign);
    static XElement SaveFrontSoles(const List<FrontSole>& frontSoles, bool forSaveDesign);
    static XElement SaveBackSoles(const List<BackSole>& backSoles, bool forSaveDesign);
    // The first store page of our other apps not yet offered, or "null" when all were.
    static std::string GetUrlDownloadInstall();
    // Dumps the "regular" uppers and all soles to the log.
    static void PrintModelXml();

    // --- colours, materials, decorations ------------------------------------------------
    static void ParseColors(std::string_view nameOfFIle);
    static void ParseMaterialXML(std::string_view nameOfFile);
    // One "material" element: the catalogue form into a new record, or (fromSavedDesign)
    // the design form into the catalogue record of that id. Null for a null element.
    static std::shared_ptr<SubstanceMaterial> ParseMaterial(pugi::xml_node root,
                                                            bool fromSavedDesign);
    static void ParseAccesoriesXML(std::string_view nameOfFile);
    // "Resources/XML/" + name + ".xml" under the app's own data folder.
    static void SaveColorsXML(std::string_view nameOfFile);
    // Renumbers the catalogue materials 0, 1, 2, ... and writes them to GetPathForFile.
    static void SaveMaterialXML(std::string_view nameOfFile);
    // forSave: the design form; otherwise the catalogue form.
    static XElement SaveMaterial(const SubstanceMaterial& mat, bool forSave);
    static void PrintColorsXML();

    // --- saved designs (SavedDesignFiles.h has the folder and the names) ------------------
    // Fills GlobalVariables::listSaveItem: the player's index in its order, then the
    // shipped samples'. A broken player index or entry is logged and skipped (a skipped
    // index is renamed aside, never written over); the samples' index is read strictly.
    static void ParseSaveItems();
    // The start's repair of the player's folder, after the catalogue (a design is checked
    // against it): stray temporary files of a killed write are deleted; design files no
    // entry lists (a skipped index, kept aside by ParseSaveItems, or a kill between a
    // design and its index) that read and check are listed again, after the listed
    // designs, by file date; the index is then written. Logs what it removed and listed.
    static void RecoverSavedDesigns();
    // Appends the "saveItem" children of `root` whose user + "_" + number has no key;
    // throws on an entry that does not read.
    static void ParseSaveItem(pugi::xml_node root);
    // Rewrites the player's index (atomically) with the listed designs numbered 0 or more
    // and `lastSaveItem` (may be null) at the end, which is then listed too.
    static void SaveSaveItems(const std::shared_ptr<game::SaveItem>& lastSaveItem);
    // One "saveItem" element: "indexName", "userName", "date".
    static XElement SaveItem(const game::SaveItem& sItem);
    // The number the next save takes: 1 + the larger of the stored counter and the
    // highest listed number, so never below 1 and never a listed design's.
    static int NextDesignNumber(int storedCounter);

    // Writes the current design as number `id` of the current user (design file first,
    // then the index), atomically. Throws, logged by the caller, when a write fails.
    static void SaveCurrentDesign(int id);
    // Reads the design `sItem` whole and checks it, then puts it into the current design
    // and onto the model. False, logged with the file and nothing changed, when the file
    // is missing, malformed or names what the catalogue lacks.
    static bool GetCurrentDesign(const game::SaveItem& sItem);
    // The design `sItem` read whole and checked; nullopt, logged with the file, when not.
    static std::optional<SavedDesign> ReadCheckedDesign(const game::SaveItem& sItem);
    // Puts a checked design into the current design and onto the model.
    static void PutDesign(SavedDesign design);
    // Removes a player design: out of the list, the index rewritten, then its files
    // deleted. A sample is hidden by the key user + "_" + number instead.
    static void DeleteSavedDesign(const std::shared_ptr<game::SaveItem>& sItem);

    // The design document form.
    static XElement SaveOneAccessories(const Accessories& aces);
    static std::shared_ptr<Accessories> ParseSavedAccessories(pugi::xml_node decoration);
    static XElement SaveDesign(const SavedDesign& design);
    // Throws CatalogueError naming the document and line.
    static SavedDesign ReadSavedDesign(const XmlDocument& document);
    // The document of a design: a sample's text resource, or the player's file (at most
    // SavedDesignFiles::kMaxDesignBytes). Throws CatalogueError.
    static std::unique_ptr<XmlDocument> ReadDesignDocument(const game::SaveItem& sItem);
    // The current design in the document form.
    static SavedDesign CurrentDesign();
};

}  // namespace game
