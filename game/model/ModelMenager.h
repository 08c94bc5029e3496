// ModelMenager: the 3D shoe. Every variant of every part already stands hidden in the
// scene under "ShoeStandScene/RotationHolder/Shoes"; assembling a design hides the
// objects of the part that leaves and shows those named from the new part, the heel
// height and a few position words (PartObjectNames.h). It also starts the game (player
// record and catalogue at creation), lifts the model by the height table, picks the
// shadow, moves the camera's focus anchors onto the parts, and fills the parts lists of
// "BuildMode2".
//
// Sits on "ShoeStandScene/HolderCamera/SceneCamera" with AccessoriesMenager.
// Creation: player record, catalogue, design counter key, height table.
// First frame: texture quality, 60 frames per second, no multi-touch, the default design.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "game/catalogue/PartOfShoe.h"

namespace engine {
class Texture2D;
class Transform;
}  // namespace engine

namespace game {

class AccessoriesMenager;

class ModelMenager : public engine::Component {
public:
    std::map<std::string, engine::Vector3, std::less<>> translateByYForHeights;
    std::string partOfShoe;    // the category the parts list shows; empty: none
    std::string previusHight;  // the height before the last SetHeightOfHeels
    engine::Ref<engine::GameObject> canvasForDisable;
    engine::Ref<AccessoriesMenager> accessoriesMenagerScript;
    bool refresh = false;  // the next parts-list request rebuilds the list
    std::shared_ptr<engine::Texture2D> texForShare;
    std::vector<std::shared_ptr<engine::Texture2D>> listOfLoadTextures;

    // --- Kind and height ------------------------------------------------------------------
    void SetTypeOfShoes(const std::string& type);
    // Clears the model under the old height; the caller puts the parts on.
    void SetHeightOfHeels(const std::string& height);
    // Clears the model and puts on the given parts, a default for each null one.
    void ResetSelection();
    void ResetSelection(std::shared_ptr<BackShoe> bShoe, std::shared_ptr<BackSole> bSole,
                        std::shared_ptr<FrontSole> fSole, std::shared_ptr<FrontShoe> fShoe);

    // --- The five part setters --------------------------------------------------------------
    void SetFrontShoeOnModel(std::shared_ptr<FrontShoe> fShoe, bool fromShoe);
    void SetFrontShoeBootOnModel(std::shared_ptr<FrontShoe> fShoe);
    void SetBackShoeOnModel(std::shared_ptr<BackShoe> bShoe);
    void SetFrontSoleOnModel(std::shared_ptr<FrontSole> fSole, bool isPointy, bool isFromShoes);
    void SetBackSoleOnModel(std::shared_ptr<BackSole> bSole, bool isPointy, bool fromFrontShoe);

    // Shows one part object, or (show false) hides every object of a position node.
    // Returns the shown object's transform, else the centre anchor's (null without one).
    engine::Transform* ShowDisableModel(std::string_view groupName, std::string_view position,
                                        std::string_view objectName, bool show);
    void ClearModel();                               // hides the current design's parts
    void TranslateModelByY(const std::string& key);  // "Shoes" by the height table
    void SetShadow();
    void DisableRotationOfModel(bool disable);  // true lets the player turn the model
    void ResetCameraPosition();
    void AddMoney(int count);
    void RemovePurchedItems();

    // --- Parts lists (BuildMode2) -------------------------------------------------------------
    void RefreshScrollHolderForParts(const std::string& category);
    void RefreshScrollHolder();
    void RefreshSelectionOfModel();
    void RefreshThumbnails(const PartOfShoe* part, const std::string& category);
    void SetRefresh(bool value) { refresh = value; }

    // --- Captures and the saved designs (ModelMenagerCapture.cpp) -------------------------
    // The save button: the design file, its index entry and its thumbnail.
    void SaveCurrentDesign();
    // The thumbnail of design `id` from the frame drawn now; the interface back after.
    engine::Task SaveFrame(int id);
    // The share button: the two share pictures and the preview in "SharePicture".
    void GetCurrentScreen();
    engine::Task SaveCurrentScreen();
    // Reads the other way round: `disable` true SHOWS the interface. sharePhoto: only the
    // watermark on and the share screen's own controls off; otherwise the whole canvas.
    void DisableUI(bool disable, bool sharePhoto);
    // The load screen's grid: one button per listed design, in list order.
    void RefreshLoad();

    // --- The 3D file (ModelMenagerExport.cpp) -------------------------------------------
    // The export button: the design on the stand into "SaveForExport.glb", then shared.
    void ExportCurrentDesign();
    engine::Task WaitForExport(std::future<std::size_t> written, std::string path);
    // The popup saying where the 3D file went (the plug-in's answer; empty: the data
    // folder's file).
    void ShowExportPlace(std::string place);
    bool exporting() const { return exporting_; }

    void Awake() override;
    void Start() override;

    // The list container "UiCanvasMainMenu/BuildMode2/SCROLLholder/ScrollMesh/Scroll".
    static engine::Transform* PartsList();

private:
    struct Centre {
        engine::Vector3 sum{0};
        int count = 0;
    };
    // Each part setter, for every object the new part shows: shows it, learns the part's
    // metal and accessory materials from it and adds its centre.
    void ShowPartObject(PartOfShoe& part, std::string_view position, const std::string& name,
                        Centre& centre);
    // The setter's last step: moves the part's anchor to the centre of what was shown, a
    // little lower; the anchor stays where it was when nothing was shown.
    void PlaceAnchor(engine::GameObject* anchor, const Centre& centre) const;
    void HideNode(const PartOfShoe* part, std::string_view position);
    void PlaceCenterAnchor(float height);
    engine::Transform* CenterTransform() const;
    engine::GameObject* Anchor(std::string_view category) const;
    std::string Height() const;
    void PutOnDefaultDesign();

    engine::GameObject* MenuCanvas();  // canvasForDisable, found on first use

    engine::Ref<engine::GameObject> shoes_;                        // "Shoes"
    std::vector<engine::Ref<engine::GameObject>> hiddenForShare_;  // by a share capture
    std::set<std::string, std::less<>> missingLogged_;             // part objects not in the model
    bool exporting_ = false;                                       // a 3D export runs
};

}  // namespace game
