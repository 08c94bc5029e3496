// Helpers of the texture tool's tests: files and PNG decoding.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace textures_test {

using testing_support::TempFolder;

// A file that cannot be opened gives an empty string, and DecodePng then returns a Png that is not
// ok().
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so the file is flushed and closed by the time the function returns.
inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A decoded PNG, rows from the top as in the file.
struct Png {
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> pixels;
    bool ok() const { return width > 0; }
    const std::uint8_t* at(int x, int y) const {
        // Rows are packed without padding: with width 4 and 4 channels, (1, 2) starts at byte (2 *
        // 4 + 1) * 4 = 36. Nothing checks the range of x and y.
        return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)) *
                                   static_cast<std::size_t>(channels);
    }
};

Png DecodePng(const std::string& bytes);
inline Png LoadPng(const std::filesystem::path& file) { return DecodePng(ReadBytes(file)); }

inline const std::filesystem::path kXml =
    std::filesystem::path(HEELCRAFT_SOURCE_DIR) / "content/XML";
inline const std::filesystem::path kAssets = HEELCRAFT_ASSETS_DIR;

}  // namespace textures_test
