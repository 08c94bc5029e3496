/*
 * Draws the catalogue's material textures, shadows and decoration icons and writes them below the
 * output folder. Generate first loads and checks the catalogue and turns it into lists of jobs,
 * then draws them in one parallel loop in which each index fills its own preallocated slot. Sheets
 * and previews are put together afterwards from the images kept in those slots. The list of
 * written files comes last; it is both the return value and what PruneStale uses to decide which
 * older pictures to keep.
 */
#include "content/textures/Generate.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "content/textures/Catalogue.h"
#include "content/textures/Icons.h"
#include "content/textures/MaterialMaps.h"
#include "content/textures/Parallel.h"
#include "content/textures/Preview.h"
#include "content/textures/Shadows.h"

namespace content::textures {

namespace {

// Both images are filled whatever the flags say, because the preview sheets show the pair; the
// flags decide just what is saved as a texture.
struct MaterialJob {
    MaterialEntry material;
    bool diffuse = false, normal = false;  // which of its textures this job writes
    Image diffuseImage, normalImage;
};

// `names` and `icons` run in parallel: icons[i] is the picture of names[i].
struct IconSet {
    std::string folder;  // "Textures/RhineStones" or "Textures/Ribbons"
    std::string kind;    // catalogue section
    std::vector<std::string> names;
    std::vector<Image> icons;
};

// Pictures of ids or decorations no longer in the catalogue would still load (a folder
// of icons is read whole), so the names this tool owns are removed unless just written.
void PruneStale(const std::filesystem::path& out, const std::vector<std::filesystem::path>& written,
                const std::vector<IconSet>& iconSets) {
    // These paths are relative to `out`, so the candidates below are rebuilt as folder plus file
    // name before the lookup; a full path would never match.
    const std::set<std::filesystem::path> keep(written.begin(), written.end());
    auto prune = [&](const std::filesystem::path& folder, auto owned) {
        // A folder that can't be opened gives an empty iteration, and a file that can't be removed
        // is passed over, so neither fails the run.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(out / folder, ec)) {
            const auto rel = folder / e.path().filename();
            if (e.is_regular_file() && owned(e.path().filename().string()) && !keep.count(rel))
                std::filesystem::remove(e.path(), ec);
        }
    };
    // "Textures" also holds files with other names, such as the icon sheets, so ownership is
    // limited to the two thumb prefixes. In an icon folder every PNG counts as owned.
    prune("Textures", [](const std::string& name) {
        return name.ends_with(".png") &&
               (name.starts_with("thumb_diffuse_") || name.starts_with("thumb_normal_"));
    });
    for (const auto& set : iconSets)
        prune(set.folder, [](const std::string& name) { return name.ends_with(".png"); });
}

}  // namespace

std::vector<std::filesystem::path> Generate(const GenerateOptions& options) {
    const auto materials = LoadMaterials(options.materials);
    const auto decorations = LoadDecorations(options.decorations);
    const auto palette = LoadPalette(options.colors);

    // A texture id shared by several materials is drawn once, as its first user wants it.
    std::vector<MaterialJob> jobs;
    // insert().second is true for the first user of an id. For materials with (diffuse, normal)
    // ids (3, 1), (3, 2) and (3, 1), the first job writes both, the second just normal 2, and the
    // third gets no job.
    std::set<int> diffuseDone, normalDone;
    for (const auto& m : materials) {
        MaterialJob job;
        job.material = m;
        job.diffuse = diffuseDone.insert(m.diffuseTexture).second;
        job.normal = normalDone.insert(m.normalTexture).second;
        if (job.diffuse || job.normal) jobs.push_back(std::move(job));
    }

    std::vector<IconSet> iconSets{{"Textures/RhineStones", "rhinestones", {}, {}},
                                  {"Textures/Ribbons", "ribbons", {}, {}}};
    // Names become file names, so slashes, dots and spaces are refused. This runs before anything
    // is written, so a bad name leaves the output folder as it was.
    for (const auto& d : decorations)
        if (d.name.find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-") !=
            std::string::npos)
            throw std::runtime_error(options.decorations.string() + ": decoration name \"" +
                                     d.name + "\" is not a plain name (letters, digits, '-')");
    // Keeps each name once, in catalogue order. Rhinestones that differ only in colour share one
    // icon, and the preview tints it per entry.
    for (auto& set : iconSets)
        for (const auto& d : decorations)
            if (d.kind == set.kind &&
                std::find(set.names.begin(), set.names.end(), d.name) == set.names.end())
                set.names.push_back(d.name);
    // Points into `iconSets`, so that vector must not grow once the jobs exist.
    struct IconJob {
        IconSet* set;
        std::size_t index;
    };
    std::vector<IconJob> iconJobs;
    for (auto& set : iconSets) {
        // Sized before the loop so that threads assign to separate elements and no reallocation
        // moves an image under another thread.
        set.icons.resize(set.names.size());
        for (std::size_t i = 0; i < set.names.size(); ++i) iconJobs.push_back({&set, i});
    }
    std::vector<Image> shadows(std::size(kShadowShapes));

    const auto& out = options.out;
    const int materialCount = static_cast<int>(jobs.size());
    const int shadowCount = static_cast<int>(shadows.size());
    const int total = materialCount + shadowCount + static_cast<int>(iconJobs.size());
    // One index range covers three kinds of work, in the order materials, shadows, icons. With 10
    // materials and 4 shadows, index 12 is shadow 2 and index 15 is icon 1. Each index touches its
    // own slot and file names, so the body takes no lock.
    ParallelFor(total, options.threads, [&](int i) {
        if (i < materialCount) {
            auto& job = jobs[static_cast<std::size_t>(i)];
            const auto& m = job.material;
            const TextureKind kind = KindFor(m);
            PatternContext ctx;
            // More repeats per unit mean that one image covers less surface: a tiling of 2 halves
            // the span. LoadMaterials has already ruled out zero.
            ctx.spanX = kUvUnitMm / m.tileX;
            ctx.spanY = kUvUnitMm / m.tileY;
            // Seeding from the diffuse id makes the seed independent of thread and job order, and
            // gives the same seed to a later job that shares the diffuse texture but writes
            // another normal map.
            ctx.seed = 1000u + static_cast<std::uint32_t>(m.diffuseTexture);
            ctx.oneColor = m.oneColor;
            const SurfaceGrid grid = SampleSurface(kind, ctx, options.textureSize);
            job.diffuseImage = DiffuseImage(grid);
            job.normalImage = NormalImage(grid, BumpOf(kind));
            if (job.diffuse)
                WritePng(
                    out / ("Textures/thumb_diffuse_" + std::to_string(m.diffuseTexture) + ".png"),
                    WithoutOpaqueAlpha(job.diffuseImage));
            if (job.normal)
                WritePng(
                    out / ("Textures/thumb_normal_" + std::to_string(m.normalTexture) + ".png"),
                    job.normalImage);
        } else if (i < materialCount + shadowCount) {
            const auto& shape = kShadowShapes[i - materialCount];
            auto& image = shadows[static_cast<std::size_t>(i - materialCount)];
            image = MakeShadow(shape, 512, 256);
            WritePng(out / "Shadows" / (std::string(shape.name) + ".png"), image);
        } else {
            const IconJob& job =
                iconJobs[static_cast<std::size_t>(i - materialCount - shadowCount)];
            const std::string& name = job.set->names[job.index];
            Image icon =
                job.set->kind == "rhinestones" ? MakeRhinestoneIcon(name) : MakeRibbonIcon(name);
            WritePng(out / job.set->folder / (name + ".png"), icon);
            // Moved after the file is written, since `icon` is empty of use from here on; the
            // sheets and the preview read it from the set.
            job.set->icons[job.index] = std::move(icon);
        }
    });

    // Has to follow the parallel loop, because packing needs every icon of a set. The sheet and
    // its JSON sit beside the folder, as in "Textures/Ribbons.png".
    for (const auto& set : iconSets) {
        const SpriteSheet sheet = PackSheet(set.names, set.icons);
        WritePng(out / (set.folder + ".png"), sheet.image);
        WriteFile(out / (set.folder + ".json"), AtlasJson(set.folder, sheet));
    }

    if (!options.preview.empty()) {
        // The previews hold pointers into `jobs`, `shadows` and `iconSets`, which therefore stay
        // unchanged until the sheets are written. Preview files are not part of the returned list.
        std::vector<PreviewMaterial> previews;
        for (const auto& job : jobs) previews.push_back({&job.diffuseImage, &job.normalImage});
        WritePng(options.preview / "materials_lit.png",
                 LitSheet(previews, {0.62f, 0.08f, 0.16f}, {0.95f, 0.88f, 0.72f}));
        WritePng(options.preview / "materials_lit_navy.png",
                 LitSheet(previews, {0.1f, 0.16f, 0.4f}, {0.85f, 0.7f, 0.25f}));
        WritePng(options.preview / "materials_normal.png", NormalSheet(previews));
        std::vector<const Image*> shadowImages;
        for (const auto& s : shadows) shadowImages.push_back(&s);
        WritePng(options.preview / "shadows.png", ShadowSheet(shadowImages));
        // Icons as the decorations list shows them: rhinestones tinted per catalogue entry.
        std::vector<const Image*> icons;
        std::vector<std::array<float, 3>> tints;
        for (const auto& d : decorations) {
            // Relies on rhinestones being the first set. The search below always succeeds, because
            // the sets were filled from these same decorations.
            const auto& set = iconSets[d.kind == "rhinestones" ? 0 : 1];
            const auto at =
                std::find(set.names.begin(), set.names.end(), d.name) - set.names.begin();
            icons.push_back(&set.icons[static_cast<std::size_t>(at)]);
            // White leaves ribbons, and rhinestones whose colour id isn't in the palette,
            // untinted.
            std::array<float, 3> tint{1, 1, 1};
            if (d.kind == "rhinestones")
                if (auto c = palette.find(d.idOfColor); c != palette.end())
                    tint = {c->second[0], c->second[1], c->second[2]};
            tints.push_back(tint);
        }
        WritePng(options.preview / "icons.png", IconSheet(icons, tints));
    }

    std::vector<std::filesystem::path> written;
    // Repeats the flags and name patterns used when writing; if the two drift apart, PruneStale
    // would delete a picture that was just made.
    for (const auto& job : jobs) {
        if (job.diffuse)
            written.emplace_back("Textures/thumb_diffuse_" +
                                 std::to_string(job.material.diffuseTexture) + ".png");
        if (job.normal)
            written.emplace_back("Textures/thumb_normal_" +
                                 std::to_string(job.material.normalTexture) + ".png");
    }
    for (const auto& s : kShadowShapes)
        written.emplace_back("Shadows/" + std::string(s.name) + ".png");
    for (const auto& set : iconSets) {
        for (const auto& name : set.names) written.emplace_back(set.folder + "/" + name + ".png");
        written.emplace_back(set.folder + ".png");
        written.emplace_back(set.folder + ".json");
    }
    std::sort(written.begin(), written.end());
    // Pruning comes last, so an exception thrown earlier leaves the older pictures in place.
    PruneStale(out, written, iconSets);
    return written;
}

}  // namespace content::textures
