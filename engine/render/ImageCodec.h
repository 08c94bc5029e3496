// ImageCodec: PNG and JPEG files to pixels and back, for Texture2D.
//
// Pictures reach the game from anywhere (the player's data folder, downloads), so they
// are decoded by libraries written for untrusted input: libspng for PNG, libjpeg-turbo
// for JPEG. A picture's size is checked against kMaxImageBytes before anything is
// allocated for its pixels. PNG is written by libspng at a fast compression level:
// screenshots and thumbnails are written while the player waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The most bytes a decoded picture may take (4096 × 4096 RGBA).
inline constexpr std::size_t kMaxImageBytes = std::size_t{64} << 20;

// 8-bit pixels, `channels` (3: RGB, 4: RGBA) a pixel, rows from the bottom.
struct DecodedImage {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> pixels;
};

// What DecodeImage will give for a picture, read without decoding its pixels.
struct ImageHeader {
    int width = 0;
    int height = 0;
    int channels = 0;
};

// The size and channels of a PNG or JPEG, as DecodeImage gives them, from its header.
// A PNG's chunks are walked to the end and the critical ones' checksums checked, so a
// cut or damaged file is refused here as DecodeImage refuses it; only a compressed
// stream broken inside valid chunks is left for the decode to find. False, with
// `problem` saying why, as DecodeImage.
bool ReadImageHeader(std::span<const std::uint8_t> bytes, ImageHeader& out, std::string& problem);

// Decodes a PNG or JPEG: RGBA when the picture has alpha (an alpha channel or a
// transparent colour), else RGB. False, with `problem` saying why, for anything else.
bool DecodeImage(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& problem);

// Encodes 8-bit pixels with 1 (grey), 3 (RGB) or 4 (RGBA) channels, rows from the
// bottom, as a PNG. Throws std::runtime_error when the encoder fails.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels, int width, int height,
                                    int channels);

}  // namespace engine
