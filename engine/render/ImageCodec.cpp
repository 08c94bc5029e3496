#include "engine/render/ImageCodec.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <spng.h>
#include <turbojpeg.h>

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

bool DecodePng(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& problem) {
    Spng ctx(spng_ctx_new(0));
    if (!ctx) return problem = "PNG: out of memory", false;
    auto failed = [&](int error) {
        problem = std::string("PNG: ") + spng_strerror(error);
        return false;
    };
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
    spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkCache);
    if (int e = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size())) return failed(e);
    spng_ihdr ihdr{};
    if (int e = spng_get_ihdr(ctx.get(), &ihdr)) return failed(e);
    spng_trns trns{};
    const bool alpha = ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                       ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
                       spng_get_trns(ctx.get(), &trns) == 0;
    const int channels = alpha ? 4 : 3;
    if (!SizeAllowed(ihdr.width, ihdr.height, channels, problem)) return false;
    const int format = alpha ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8;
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

bool DecodeJpeg(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& problem) {
    std::unique_ptr<void, TurboFree> tj(tjInitDecompress());
    if (!tj) return problem = "JPEG: out of memory", false;
    auto failed = [&] {
        problem = std::string("JPEG: ") + tjGetErrorStr2(tj.get());
        return false;
    };
    static_assert(sizeof(unsigned long) == sizeof(std::size_t), "JPEG sizes as unsigned long");
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()),
                            &width, &height, &subsampling, &colorspace) != 0)
        return failed();
    if (width <= 0 || height <= 0) return problem = "JPEG: no pixels", false;
    if (!SizeAllowed(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), 3,
                     problem))
        return false;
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

}  // namespace

bool DecodeImage(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& problem) {
    if (bytes.size() >= sizeof kPngSignature &&
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
        return DecodePng(bytes, out, problem);
    if (bytes.size() >= 2 && bytes[0] == 0xff && bytes[1] == 0xd8)
        return DecodeJpeg(bytes, out, problem);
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
