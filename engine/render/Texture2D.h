// Texture2D: an image kept on the CPU (RGBA8, RGB8 or alpha-only 8-bit pixels) and
// uploaded to the GPU lazily, on the first draw after Apply. Logic and tests read and
// write pixels with no graphics device.
//
// A picture file may be taken with its pixels deferred (LoadImageDeferred): its size and
// format come from the header at once, its pixels are decoded on their first use, or on
// a worker thread once DecodeAhead asks for them (the renderers ask for every texture of
// a frame before drawing it), so a start-up decodes only what it shows, side by side.
//
// A picture from a file keeps the file's bytes, and gives back its decoded pixels once the
// GPU holds its copy (ReleasePixels): they are decoded again only if something reads them.
// Pixels made or changed by code are the only copy and stay.
//
// Pixel (0, 0) is the bottom-left corner, as texture coordinates and screen read-backs
// have it; PNG and JPEG files are flipped on the way in and out. QualitySettings'
// master texture limit halves what reaches the GPU, never the CPU pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MipChain.h"

namespace engine {

enum class TextureFormat { RGBA32, RGB24, Alpha8 };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

// 8-bit colour, as the pixels are stored.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
    static Color32 FromColor(const Color& c);
    Color ToColor() const;
};

class Texture2D {
public:
    // A texture of opaque black pixels (transparent black with an alpha channel).
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32,
              bool mipChain = true);
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int channels() const;
    bool mipChain() const { return mipChain_; }
    int mipmapCount() const;

    FilterMode filterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode f);
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode w);

    // --- pixels (coordinates clamp to the edges) -----------------------------------------
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Bilinear sample at texture coordinates (0..1 over the image, wrapping per wrapMode).
    Color GetPixelBilinear(float u, float v) const;
    // Row by row from the bottom; the block variants throw std::out_of_range when the
    // block leaves the texture or the list has the wrong length.
    std::vector<Color> GetPixels() const;
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    void SetPixels(std::span<const Color> colors);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(std::span<const Color32> colors);
    // A block of stored bytes (channels() a pixel, rows `stride` bytes apart, from the
    // bottom) copied in at (x, y); throws std::out_of_range when the block leaves the texture.
    void SetRawPixels(int x, int y, int blockWidth, int blockHeight, const std::uint8_t* bytes,
                      std::size_t stride);
    // The stored bytes, rows from the bottom, channels() bytes a pixel.
    const std::vector<std::uint8_t>& GetRawTextureData() const { return Pixels(); }

    // Marks the pixels for upload before the next draw.
    void Apply(bool updateMipmaps = true);
    // Scales the picture to a new size (bilinear when growing, area average when
    // shrinking); false for a size below 1.
    bool Resize(int width, int height);
    // Reads a rectangle of the frame just drawn (the active render texture, else the
    // screen; pixels, y up) into this texture at (destX, destY). Needs a display; the part
    // of the rectangle outside the frame or the texture is left alone.
    void ReadPixels(const Rect& source, int destX, int destY);

    // --- files ---------------------------------------------------------------------------
    std::vector<std::uint8_t> EncodeToPNG() const;
    // Decodes a PNG or JPEG (ImageCodec.h) and takes its size and pixels (RGB24 for
    // images without alpha, else RGBA32). False, with the texture unchanged and `problem`
    // (if given) saying why, when the bytes are no picture or a picture too large.
    bool LoadImage(std::span<const std::uint8_t> bytes, std::string* problem = nullptr);
    // As LoadImage, but only the header is read now (ReadImageHeader: the size, the format
    // and a PNG's whole chunk structure); the pixels are decoded on first use. A
    // compressed stream found broken then is logged and leaves transparent black pixels.
    bool LoadImageDeferred(std::shared_ptr<const std::string> bytes,
                           std::string* problem = nullptr);
    // Starts decoding deferred pixels on a worker, with the mip chain the upload will
    // want; nothing for pixels already here.
    void DecodeAhead() const;
    bool pixelsDeferred() const { return deferred_ != nullptr; }
    // The levels below the picture made beside a deferred decode, if they still match
    // the pixels; taken once, by the upload.
    std::vector<MipLevel> TakePreparedMips() const;
    // Drops the CPU pixels when they are still those of the picture's file, which decodes
    // them again on their next read; nothing for pixels made or changed here. The renderer
    // calls it once the GPU has its copy. True when the pixels went.
    bool ReleasePixels() const;

    // Size that reaches the GPU under the current master texture limit.
    int uploadWidth() const;
    int uploadHeight() const;

    // --- renderer-owned GPU copy (made on draw, also through const textures) -------------
    mutable std::shared_ptr<void> gpuData;
    std::uint64_t version() const { return version_; }

private:
    struct Deferred;
    std::size_t Offset(int x, int y) const;
    void Changed() { ++version_; }
    const std::vector<std::uint8_t>& Pixels() const {
        if (deferred_) Decode();
        return pixels_;
    }
    // Writable pixels: levels made from the old ones no longer match, and the file no
    // longer holds them.
    std::vector<std::uint8_t>& MutablePixels() {
        if (deferred_) Decode();
        preparedMips_.clear();
        source_.reset();
        return pixels_;
    }
    void Decode() const;

    std::string name_;
    int width_, height_;
    TextureFormat format_;
    bool mipChain_;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    // Filled from deferred_ on first use, through const textures too.
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::shared_ptr<Deferred> deferred_;
    // The file's bytes while the pixels are still what they decode to.
    mutable std::shared_ptr<const std::string> source_;
    mutable std::vector<MipLevel> preparedMips_;
    mutable std::uint64_t preparedMipsVersion_ = 0;
    std::uint64_t version_ = 1;
};

}  // namespace engine
