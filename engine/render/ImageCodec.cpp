#include "engine/render/ImageCodec.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <spng.h>
#include <turbojpeg.h>
#include <zlib.h>

namespace engine {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Text and colour-profile chunks are not used; bounding them bounds what a file can make
// the decoder keep.
constexpr std::size_t kMaxChunkBytes = std::size_t{1} << 20;
constexpr std::size_t kMaxChunkCache = std::size_t{4} << 20;
// Measured on 1080p screenshots (studio, gallery, material sheet): zlib level 3 with no
// row filter writes them 5-7 times faster than level 6 with a filter chosen per row, and
// the files come out smaller, as our pictures are mostly flat colour and gradients that
// deflate finds without a filter. Trying every filter alone costs 4 times as much.
constexpr int kPngLevel = 3;
constexpr int kPngFilters = SPNG_FILTER_CHOICE_NONE;

// False, with `problem` set, when the picture would take more than kMaxImageBytes.
bool SizeAllowed(std::uint64_t width, std::uint64_t height, int channels, std::string& problem) {
    // Each factor is below 2^32, so the product of the first two cannot wrap.
    if (width == 0 || height == 0 || width * height > kMaxImageBytes / channels) {
        problem = std::to_string(width) + " × " + std::to_string(height) + " pixels with " +
                  std::to_string(channels) + " channels are more than the " +
                  std::to_string(kMaxImageBytes >> 20) + " MB a picture may take";
        return false;
    }
    return true;
}

void FlipRows(std::vector<std::uint8_t>& pixels, std::size_t stride, std::size_t rows) {
    for (std::size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
}

struct SpngFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Spng = std::unique_ptr<spng_ctx, SpngFree>;

bool PngFailed(int error, std::string& problem) {
    problem = std::string("PNG: ") + spng_strerror(error);
    return false;
}

// A decoder on the bytes with the size and channels read from the header (the chunks
// before the pixels): null, with `problem` set, when they are refused.
Spng OpenPng(std::span<const std::uint8_t> bytes, spng_ihdr& ihdr, int& channels,
             std::string& problem) {
    Spng ctx(spng_ctx_new(0));
    if (!ctx) return problem = "PNG: out of memory", nullptr;
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
    spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkCache);
    if (int e = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()))
        return PngFailed(e, problem), nullptr;
    if (int e = spng_get_ihdr(ctx.get(), &ihdr)) return PngFailed(e, problem), nullptr;
    spng_trns trns{};
    const bool alpha = ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                       ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
                       spng_get_trns(ctx.get(), &trns) == 0;
    channels = alpha ? 4 : 3;
    if (!SizeAllowed(ihdr.width, ihdr.height, channels, problem)) return nullptr;
    return ctx;
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Every chunk up to the end of the pixel data lies inside the file, and the critical ones
// (IHDR, PLTE, IDAT: an upper-case first letter) carry their checksum, as the decoder
// demands. What follows the pixel data the decoder never reads, nor does this.
bool PngChunksWhole(std::span<const std::uint8_t> bytes, std::string& problem) {
    std::size_t at = sizeof kPngSignature;
    bool pixels = false;
    while (at < bytes.size()) {
        const bool pixelsEnd =
            pixels && (bytes.size() - at < 8 || std::memcmp(&bytes[at + 4], "IDAT", 4) != 0);
        if (pixelsEnd) break;
        if (bytes.size() - at < 12) return problem = "PNG: the file ends inside a chunk", false;
        const std::uint32_t length = BigEndian32(&bytes[at]);
        if (length > 0x7fffffffu || bytes.size() - at - 12 < length)
            return problem = "PNG: the file ends inside a chunk", false;
        const std::uint8_t* type = &bytes[at + 4];
        if ((type[0] & 0x20) == 0) {
            const auto crc = static_cast<std::uint32_t>(crc32(0, type, length + 4));
            if (crc != BigEndian32(type + 4 + length))
                return problem = "PNG: a chunk's checksum does not match", false;
        }
        pixels |= std::memcmp(type, "IDAT", 4) == 0;
        at += 12 + std::size_t{length};
    }
    if (!pixels) return problem = "PNG: no pixel data", false;
    return true;
}

bool ReadPngHeader(std::span<const std::uint8_t> bytes, ImageHeader& out, std::string& problem) {
    spng_ihdr ihdr{};
    int channels = 0;
    if (!OpenPng(bytes, ihdr, channels, problem) || !PngChunksWhole(bytes, problem)) return false;
    out = {static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), channels};
    return true;
}

bool DecodePng(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& problem) {
    spng_ihdr ihdr{};
    int channels = 0;
    Spng ctx = OpenPng(bytes, ihdr, channels, problem);
    if (!ctx) return false;
    auto failed = [&](int error) { return PngFailed(error, problem); };
    const bool alpha = channels == 4;
    // An 8-bit RGB or RGBA file is already laid out as wanted: taken as it is stored, the
    // decoder copies rows instead of converting each pixel (several times faster).
    const bool stored =
        ihdr.bit_depth == 8 &&
        ihdr.color_type == (alpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR);
    const int format = stored ? SPNG_FMT_PNG : alpha ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8;
    std::size_t size = 0;
    if (int e = spng_decoded_image_size(ctx.get(), format, &size)) return failed(e);
    std::vector<std::uint8_t> pixels(size);
    if (int e =
            spng_decode_image(ctx.get(), pixels.data(), size, format, alpha ? SPNG_DECODE_TRNS : 0))
        return failed(e);
    const std::size_t stride = static_cast<std::size_t>(ihdr.width) * channels;
    FlipRows(pixels, stride, ihdr.height);
    out = {static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), channels,
           std::move(pixels)};
    return true;
}

struct TurboFree {
    void operator()(void* handle) const { tjDestroy(handle); }
};

using Turbo = std::unique_ptr<void, TurboFree>;

bool JpegFailed(void* tj, std::string& problem) {
    problem = std::string("JPEG: ") + tjGetErrorStr2(tj);
    return false;
}

// A decompressor with the picture's size read from its header: null, with `problem`
// set, when it is refused.
Turbo OpenJpeg(std::span<const std::uint8_t> bytes, int& width, int& height, std::string& problem) {
    Turbo tj(tjInitDecompress());
    if (!tj) return problem = "JPEG: out of memory", nullptr;
    static_assert(sizeof(unsigned long) == sizeof(std::size_t), "JPEG sizes as unsigned long");
    int subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()),
                            &width, &height, &subsampling, &colorspace) != 0)
        return JpegFailed(tj.get(), problem), nullptr;
    if (width <= 0 || height <= 0) return problem = "JPEG: no pixels", nullptr;
    if (!SizeAllowed(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), 3,
                     problem))
        return nullptr;
    return tj;
}

bool DecodeJpeg(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& problem) {
    int width = 0, height = 0;
    Turbo tj = OpenJpeg(bytes, width, height, problem);
    if (!tj) return false;
    auto failed = [&] { return JpegFailed(tj.get(), problem); };
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    // Bottom-up rows as ours run; a scan limit keeps a crafted progressive file from
    // taking minutes.
    if (tjDecompress2(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()),
                      pixels.data(), width, 0, height, TJPF_RGB,
                      TJFLAG_BOTTOMUP | TJFLAG_LIMITSCANS) != 0)
        return failed();
    out = {width, height, 3, std::move(pixels)};
    return true;
}

int WriteToVector(spng_ctx*, void* user, void* data, std::size_t length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(user);
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), p, p + length);
    return 0;
}

bool IsPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= sizeof kPngSignature &&
           std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

bool IsJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 0xff && bytes[1] == 0xd8;
}

}  // namespace

bool ReadImageHeader(std::span<const std::uint8_t> bytes, ImageHeader& out, std::string& problem) {
    if (IsPng(bytes)) return ReadPngHeader(bytes, out, problem);
    if (IsJpeg(bytes)) {
        int width = 0, height = 0;
        if (!OpenJpeg(bytes, width, height, problem)) return false;
        out = {width, height, 3};
        return true;
    }
    problem = "not a PNG or JPEG picture";
    return false;
}

bool DecodeImage(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& problem) {
    if (IsPng(bytes)) return DecodePng(bytes, out, problem);
    if (IsJpeg(bytes)) return DecodeJpeg(bytes, out, problem);
    problem = "not a PNG or JPEG picture";
    return false;
}

std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels, int width, int height,
                                    int channels) {
    auto failed = [](const char* what, int error) {
        return std::runtime_error(std::string("PNG encoding failed: ") + what + ": " +
                                  spng_strerror(error));
    };
    std::uint8_t colorType = SPNG_COLOR_TYPE_GRAYSCALE;
    if (channels == 3) colorType = SPNG_COLOR_TYPE_TRUECOLOR;
    else if (channels == 4) colorType = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    else if (channels != 1) throw std::runtime_error("PNG encoding failed: bad channel count");
    Spng ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) throw std::runtime_error("PNG encoding failed: out of memory");
    std::vector<std::uint8_t> out;
    spng_set_png_stream(ctx.get(), &WriteToVector, &out);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, kPngLevel);
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, kPngFilters);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(width);
    ihdr.height = static_cast<std::uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = colorType;
    if (int e = spng_set_ihdr(ctx.get(), &ihdr)) throw failed("header", e);
    if (int e = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG,
                                  SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE))
        throw failed("start", e);
    // Files run from the top row, ours from the bottom: rows go in from the last.
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    for (int y = height - 1; y >= 0; --y) {
        const int e =
            spng_encode_row(ctx.get(), pixels + static_cast<std::size_t>(y) * stride, stride);
        if (e == SPNG_EOI) break;
        if (e) throw failed("row", e);
    }
    return out;
}

}  // namespace engine
