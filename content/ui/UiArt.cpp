#include "content/ui/UiArt.h"

#include <algorithm>
#include <cmath>

#include "content/ui/Shapes.h"

namespace content::ui {

namespace {

using textures::Image;
using textures::ToByte;

// The four widths are stored in the order left, bottom, right, top, which is also the order
// WriteUiArt prints them in.
UiPicture Sliced(std::string name, Image image, int l, int b, int r, int t) {
    return {std::move(name), std::move(image), true, {l, b, r, t}};
}
// Leaves out the last two members, so their defaults apply: not sliced, with a border of zeros.
UiPicture Plain(std::string name, Image image) { return {std::move(name), std::move(image)}; }

// White with the coverage as alpha; coverage rows run from the top, the image's upwards.
Image WhiteFrom(const GlyphCoverage& c) {
    Image image(c.width, c.height, 4);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // Coverage row 0 is the top, so it lands in the image's last row.
            std::uint8_t* p = image.at(x, c.height - 1 - y);
            // White is written even where alpha is 0, so that scaling, which blends neighbouring
            // pixels, does not pull black into the icon's edge.
            p[0] = p[1] = p[2] = 255;
            p[3] = ToByte(c.at(x, y));
        }
    return image;
}

struct Rgb {
    float r, g, b;
};
// Splits 0xRRGGBB into channels from 0 to 1: 0xE9B13C gives 233, 177 and 60, each over 255, or
// about 0.91, 0.69 and 0.24.
constexpr Rgb Hex(unsigned v) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
}
// Linear blend: a = 0 gives `under`, a = 1 gives `over`. The factor is not clamped, so callers
// must keep it within 0 to 1.
Rgb Mix(const Rgb& under, const Rgb& over, float a) {
    return {under.r + (over.r - under.r) * a, under.g + (over.g - under.g) * a,
            under.b + (over.b - under.b) * a};
}

}  // namespace

const std::vector<IconName>& IconNames() {
    static const std::vector<IconName> names = {
        {"back", "arrow_back"},
        {"next", "arrow_forward"},
        {"settings", "settings"},
        {"coin", "monetization_on"},
        {"delete", "delete"},
        {"copy", "content_copy"},
        {"undo", "undo"},
        {"redo", "redo"},
        {"rotate", "3d_rotation"},
        {"rotate_left", "rotate_left"},
        {"rotate_right", "rotate_right"},
        {"zoom_in", "zoom_in"},
        {"zoom_out", "zoom_out"},
        {"share", "share"},
        {"save", "save"},
        {"sound_on", "volume_up"},
        {"sound_off", "volume_off"},
        {"check", "check"},
        {"close", "close"},
        {"lock", "lock"},
        {"home", "home"},
        {"exit", "exit_to_app"},
        {"gift", "card_giftcard"},
        {"star", "star"},
        {"language", "language"},
        {"camera", "photo_camera"},
        {"model3d", "view_in_ar"},
        {"folder", "folder_open"},
        {"add", "add"},
        {"remove", "remove"},
        {"video", "ondemand_video"},
        {"download", "file_download"},
        {"public", "public"},
        {"person", "person"},
        {"palette", "palette"},
        {"brush", "brush"},
        {"swap", "swap_horiz"},
        {"refresh", "refresh"},
        {"event", "event_available"},
        {"cart", "shopping_cart"},
        {"heart", "favorite"},
        {"diamond", "diamond"},
        {"ribbon", "local_florist"},
        {"layers", "layers"},
        {"clear_all", "clear_all"},
        {"size", "photo_size_select_small"},
        {"prev", "chevron_left"},
        {"chevron_right", "chevron_right"},
        {"expand", "expand_less"},
        {"collapse", "expand_more"},
        {"info", "info"},
        {"touch", "touch_app"},
        {"mail", "mail"},
        {"policy", "security"},
    };
    return names;
}

Image MakeCoinGold(const IconFont& font) {
    constexpr int kSize = kIconPicture;
    constexpr Rgb kRim = Hex(0xF6D37A), kFace = Hex(0xE9B13C), kEdge = Hex(0xC8912A),
                  kMark = Hex(0xA86F14);
    constexpr float kRadius = 62, kFaceRadius = 52;
    // The font's coin is a disc with the mark cut out of it: the mark is what the disc,
    // shrunk clear of its anti-aliased edge, covers and the glyph does not. At this em the
    // glyph's disc has a radius of 45 pixels.
    constexpr int kEm = 108;
    // Tied to kEm: the header's 120 em is 5 pixels per design unit, so 108 gives 4.5, and the 45
    // pixel radius is 10 units. A new em needs a new radius here.
    constexpr float kGlyphDisc = 45 - 2;
    const GlyphCoverage glyph = font.Draw("monetization_on", kSize, kEm);
    const float c = kSize * 0.5f;
    Image image(kSize, kSize, 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distance from the picture's centre to the pixel's centre, hence the half: column 0
            // lies 63.5 pixels left of the middle.
            const float r = std::hypot(x + 0.5f - c, y + 0.5f - c);
            // The distance passed in is negative inside the circle. At r = 30 it is -22 and the
            // face colour wins; at r = 57 it is 5 and the rim stays.
            Rgb colour = Mix(kRim, kFace, EdgeCoverage(r - kFaceRadius));
            // Negative only for r between 51 and 53, which draws a line two pixels wide over the
            // seam between face and rim.
            colour = Mix(colour, kEdge, EdgeCoverage(std::abs(r - kFaceRadius) - 1.0f));
            // Between radius 43 and 45 the glyph still covers pixels the shrunk disc does not, and
            // the difference turns negative; the clamp keeps Mix from running backwards there.
            const float mark = std::max(0.0f, EdgeCoverage(r - kGlyphDisc) - glyph.at(x, y));
            colour = Mix(colour, kMark, mark);
            std::uint8_t* p = image.at(x, kSize - 1 - y);
            p[0] = ToByte(colour.r);
            p[1] = ToByte(colour.g);
            p[2] = ToByte(colour.b);
            // Only alpha ends the coin. The rim colour carries on beyond radius 62, so the soft
            // edge fades out in gold, and two pixels stay clear on each side.
            p[3] = ToByte(EdgeCoverage(r - kRadius));
        }
    return image;
}

std::vector<UiPicture> DrawUiArt(const IconFont& font) {
    std::vector<UiPicture> out;
    // The 32 pixel border takes in the whole 24 pixel corner, leaving a 64 pixel middle to
    // stretch.
    out.push_back(Sliced("UI/Panel", MakeRoundedRect(128, 128, 24), 32, 32, 32, 32));
    // 30 % at the core, rounded to a whole byte so the flat middle of the slice is one value.
    out.push_back(
        Sliced("UI/PanelShadow", MakeShadow(160, 16, 24, 6, 77 / 255.0f), 48, 48, 48, 48));
    // Borders of half the height on every side: the ends stay half circles at any
    // height of 120 or more, and the engine shrinks the borders below that.
    out.push_back(Sliced("UI/Pill", MakeRoundedRect(240, 120, 60), 60, 60, 60, 60));
    out.push_back(Sliced("UI/Card", MakeRoundedRect(96, 96, 20), 28, 28, 28, 28));
    // Same size, radius and border as the card, so a ring laid over a card stretches in step with
    // it.
    out.push_back(Sliced("UI/CardRing", MakeRoundedRectRing(96, 96, 20, 6), 28, 28, 28, 28));
    out.push_back(Plain("UI/Circle", MakeCircle(256)));
    out.push_back(Plain("UI/Ring", MakeCircleRing(256, 10)));
    out.push_back(Plain("UI/Dot", MakeCircle(32)));
    out.push_back(Plain("UI/Spinner", MakeArc(128, 12)));
    out.push_back(Plain("UI/Fade", MakeVerticalFade(4, 256)));
    out.push_back(Plain("UI/FadeLeft", MakeHorizontalFade(256, 4)));
    for (const auto& icon : IconNames())
        out.push_back(Plain(std::string("UI/Icons/") + icon.name,
                            WhiteFrom(font.Draw(icon.material, kIconPicture, kIconEm))));
    out.push_back(Plain("UI/CoinGold", MakeCoinGold(font)));
    return out;
}

void WriteUiArt(const std::filesystem::path& assets, const std::vector<UiPicture>& pictures) {
    for (const auto& p : pictures) {
        // Slashes in the name become folders: "UI/Icons/back" ends up at UI/Icons/back.png below
        // the assets folder.
        const auto file = assets / (p.name + ".png");
        textures::WritePng(file, p.image);
        auto sidecar = file;
        sidecar.replace_extension(".sprite");
        if (p.sliced) {
            const auto& b = p.border;
            textures::WriteFile(sidecar, "border " + std::to_string(b[0]) + " " +
                                             std::to_string(b[1]) + " " + std::to_string(b[2]) +
                                             " " + std::to_string(b[3]) + "\n");
        } else {
            // A sidecar is usually absent here, which is no error; the error_code form also keeps
            // other failures to remove it from throwing.
            std::error_code ec;
            std::filesystem::remove(sidecar, ec);
        }
    }
}

Image ContactSheet(const std::vector<UiPicture>& pictures, int columns) {
    constexpr int kCell = 288, kPad = 16;
    constexpr Rgb kInk = Hex(0x3A2340), kPanel = Hex(0xFFF9F6);
    const int count = static_cast<int>(pictures.size());
    // Division rounded up: 17 pictures in 8 columns give (17 + 7) / 8 = 3 rows. `columns` must be
    // at least 1.
    const int rows = (count + columns - 1) / columns;
    Image sheet(columns * kCell, rows * kCell, 3);
    // Fills the whole sheet first, because cells left over in the last row are not visited below.
    for (std::size_t i = 0; i < sheet.pixels.size(); i += 3) {
        sheet.pixels[i] = ToByte(kInk.r);
        sheet.pixels[i + 1] = ToByte(kInk.g);
        sheet.pixels[i + 2] = ToByte(kInk.b);
    }
    for (int i = 0; i < count; ++i) {
        const Image& pic = pictures[i].image;
        const Rgb back = pictures[i].name.find("Shadow") != std::string::npos ? kPanel : kInk;
        // Cells from the top left; the sheet, like every Image, stores rows upwards.
        const int cellX = (i % columns) * kCell, cellTop = (i / columns) * kCell;
        // Whole-number zoom into the 256 pixels inside the padding: a 32 pixel dot is drawn 8
        // times as large, a 96 pixel card twice. The lower bound of 1 stops larger pictures from
        // getting scale 0; whatever then exceeds the cell is cropped evenly around its centre.
        const int scale = std::max(1, (kCell - 2 * kPad) / std::max(pic.width, pic.height));
        const int w = pic.width * scale, h = pic.height * scale;
        const int left = cellX + (kCell - w) / 2, top = cellTop + (kCell - h) / 2;
        for (int y = cellTop; y < cellTop + kCell; ++y)
            for (int x = cellX; x < cellX + kCell; ++x) {
                Rgb colour = back;
                if (x >= left && x < left + w && y >= top && y < top + h) {
                    // Integer division repeats each source pixel `scale` times, keeping edges
                    // sharp. The blend below reads a fourth byte, so pictures need an alpha
                    // channel.
                    const std::uint8_t* p =
                        pic.at((x - left) / scale, pic.height - 1 - (y - top) / scale);
                    colour =
                        Mix(back, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f}, p[3] / 255.0f);
                }
                std::uint8_t* s = sheet.at(x, sheet.height - 1 - y);
                s[0] = ToByte(colour.r);
                s[1] = ToByte(colour.g);
                s[2] = ToByte(colour.b);
            }
    }
    return sheet;
}

}  // namespace content::ui
