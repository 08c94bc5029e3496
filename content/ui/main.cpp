// heelcraft_ui_art: the interface's shapes, icons and coin, drawn into the assets folder
// as UI/<name>.png with a UI/<name>.sprite sidecar for the nine-slice ones.
//
//   heelcraft_ui_art --out <assets folder> --font <MaterialIcons-Regular.ttf>
//                    --codepoints <the font's codepoints stylesheet> [--sheet <png>]
//
// --sheet also writes every picture on one contact sheet, for a look.
#include <cstdio>
#include <exception>
#include <map>
#include <string>

#include "content/ui/UiArt.h"

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    if (argc % 2 == 0 || !args.contains("--out") || !args.contains("--font") ||
        !args.contains("--codepoints")) {
        std::fprintf(stderr,
                     "usage: heelcraft_ui_art --out <assets folder> --font <ttf> "
                     "--codepoints <file> [--sheet <png>]\n");
        return 2;
    }
    try {
        const content::ui::IconFont font(args["--font"], args["--codepoints"]);
        const auto pictures = content::ui::DrawUiArt(font);
        content::ui::WriteUiArt(args["--out"], pictures);
        if (args.contains("--sheet"))
            content::textures::WritePng(args["--sheet"], content::ui::ContactSheet(pictures));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "heelcraft_ui_art: %s\n", e.what());
        return 1;
    }
    return 0;
}
