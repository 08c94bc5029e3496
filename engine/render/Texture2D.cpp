/*
 * Keeps a picture's pixels on the CPU as tightly packed bytes and offers access by pixel, block or
 * raw row, resizing, frame read-back and image coding. A picture loaded deferred starts as file
 * bytes plus the size and format from its header; Decode turns the bytes into pixels, using the
 * result of DecodeAhead if a worker was started. ReleasePixels goes back to the undecoded state as
 * long as the source bytes are kept. Mip levels made by the worker carry the version they belong
 * to and are handed over once by TakePreparedMips.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/platform/GL.h"
#include "engine/render/Gpu.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/QualitySettings.h"

#include "engine/render/PixelResize.h"

namespace engine {

namespace {

std::uint8_t ToByte(float v) {
    // Clamping first keeps values outside 0..1 from wrapping: 1.5 gives 255, and 0.5 gives 127.5,
    // which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Pixels a read-back holds at once beside the texture (256 KiB of RGBA).
constexpr int kReadBandPixels = 64 * 1024;

int ChannelsOf(TextureFormat f) {
    switch (f) {
        case TextureFormat::RGBA32: return 4;
        case TextureFormat::RGB24: return 3;
        case TextureFormat::Alpha8: return 1;
    }
    return 4;
}

}  // namespace

Color32 Color32::FromColor(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Color32::ToColor() const { return Color(r, g, b, a) / 255.0f; }

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      format_(format),
      mipChain_(mipChain) {
    // The cast makes the whole product std::size_t, so a large picture does not overflow int.
    // Every channel starts at zero, alpha included.
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * channels(), 0);
}

// The copy gets its pixels through Pixels() and keeps the source, but takes over neither the
// deferred state nor the prepared mips.
Texture2D::Texture2D(const Texture2D& o)
    : name_(o.name_),
      width_(o.width_),
      height_(o.height_),
      format_(o.format_),
      mipChain_(o.mipChain_),
      filterMode_(o.filterMode_),
      wrapMode_(o.wrapMode_),
      pixels_(o.Pixels()),
      source_(o.source_) {}

int Texture2D::channels() const { return ChannelsOf(format_); }

int Texture2D::mipmapCount() const {
    if (!mipChain_) return 1;
    int n = 1;
    // Counts halvings of the longer side down to 1: 256 by 64 has eight, so nine levels with the
    // full-size one.
    for (int s = std::max(width_, height_); s > 1; s /= 2) ++n;
    return n;
}

void Texture2D::SetFilterMode(FilterMode f) {
    filterMode_ = f;
    Changed();
}

void Texture2D::SetWrapMode(TextureWrapMode w) {
    wrapMode_ = w;
    Changed();
}

// Byte position of a pixel, rows stored from y = 0. Coordinates outside are moved to the nearest
// edge. In an RGB24 texture 4 wide, (1, 2) gives (2 * 4 + 1) * 3 = 27.
std::size_t Texture2D::Offset(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return (static_cast<std::size_t>(y) * width_ + x) * channels();
}

// Reads outside the texture return the nearest edge pixel. Channels the format lacks are filled
// in: RGB24 is opaque, Alpha8 is white with the stored alpha.
Color Texture2D::GetPixel(int x, int y) const {
    const std::uint8_t* p = &Pixels()[Offset(x, y)];
    switch (format_) {
        case TextureFormat::RGBA32: return Color32{p[0], p[1], p[2], p[3]}.ToColor();
        case TextureFormat::RGB24: return Color32{p[0], p[1], p[2], 255}.ToColor();
        case TextureFormat::Alpha8: return Color32{255, 255, 255, p[0]}.ToColor();
    }
    return Colors::black;
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    // Writes outside are dropped here, as Offset would move them on to an edge pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &MutablePixels()[Offset(x, y)];
    const Color32 b = Color32::FromColor(c);
    switch (format_) {
        case TextureFormat::RGBA32: p[0] = b.r, p[1] = b.g, p[2] = b.b, p[3] = b.a; break;
        case TextureFormat::RGB24: p[0] = b.r, p[1] = b.g, p[2] = b.b; break;
        case TextureFormat::Alpha8: p[0] = b.a; break;
    }
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    auto wrap = [this](int i, int size) {
        switch (wrapMode_) {
            // The remainder of a negative number is negative in C++, hence the second step: for
            // size 4, index -1 gives -1, then 3.
            case TextureWrapMode::Repeat: return ((i % size) + size) % size;
            case TextureWrapMode::Clamp: return std::clamp(i, 0, size - 1);
            case TextureWrapMode::Mirror: {
                const int period = 2 * size;
                int m = ((i % period) + period) % period;
                // The second half of the period runs backwards, repeating the edge pixel: for size
                // 4, index 4 gives 3, 5 gives 2, and -1 becomes 7 and gives 0.
                return m < size ? m : period - 1 - m;
            }
        }
        return 0;
    };
    // Pixel centres lie at half positions. In a texture 4 wide, u = 0.5 gives x = 1.5, an equal
    // blend of pixels 1 and 2.
    const float x = u * width_ - 0.5f, y = v * height_ - 0.5f;
    // Floor, not a plain cast, which would round -0.5 to 0 and make the blend weight negative.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const Color c00 = GetPixel(wrap(x0, width_), wrap(y0, height_));
    const Color c10 = GetPixel(wrap(x0 + 1, width_), wrap(y0, height_));
    const Color c01 = GetPixel(wrap(x0, width_), wrap(y0 + 1, height_));
    const Color c11 = GetPixel(wrap(x0 + 1, width_), wrap(y0 + 1, height_));
    return glm::mix(glm::mix(c00, c10, fx), glm::mix(c01, c11, fx), fy);
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, width_, height_); }

std::vector<Color> Texture2D::GetPixels(int x, int y, int w, int h) const {
    // Blocks must lie wholly inside, unlike single reads, which clamp. A width or height of zero
    // is allowed and gives an empty result.
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_)
        throw std::out_of_range("Texture2D::GetPixels: block outside the texture");
    std::vector<Color> out;
    out.reserve(static_cast<std::size_t>(w) * h);
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) out.push_back(GetPixel(i, j));
    return out;
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    SetPixels(0, 0, width_, height_, colors);
}

void Texture2D::SetPixels(int x, int y, int w, int h, std::span<const Color> colors) {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_)
        throw std::out_of_range("Texture2D::SetPixels: block outside the texture");
    // Both checks come before the first write, so a rejected call changes nothing.
    if (colors.size() != static_cast<std::size_t>(w) * h)
        throw std::out_of_range("Texture2D::SetPixels: wrong number of colours");
    std::size_t k = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) SetPixel(i, j, colors[k++]);
}

// Works on the stored bytes directly, without the trip through float that GetPixels makes, and
// fills in missing channels as GetPixel does.
std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out(static_cast<std::size_t>(width_) * height_);
    const int c = channels();
    const auto& pixels = Pixels();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint8_t* p = &pixels[i * c];
        if (c == 4) out[i] = {p[0], p[1], p[2], p[3]};
        else if (c == 3) out[i] = {p[0], p[1], p[2], 255};
        else out[i] = {255, 255, 255, p[0]};
    }
    return out;
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
    if (colors.size() != static_cast<std::size_t>(width_) * height_)
        throw std::out_of_range("Texture2D::SetPixels32: wrong number of colours");
    const int c = channels();
    auto& pixels = MutablePixels();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        std::uint8_t* p = &pixels[i * c];
        const Color32& s = colors[i];
        if (c == 4) p[0] = s.r, p[1] = s.g, p[2] = s.b, p[3] = s.a;
        else if (c == 3) p[0] = s.r, p[1] = s.g, p[2] = s.b;
        else p[0] = s.a;
    }
}

// The bytes must already be in this texture's channel layout. The stride is the distance in bytes
// between row starts and may exceed a row: two RGB24 pixels with stride 8 copy 6 bytes and skip 2.
void Texture2D::SetRawPixels(int x, int y, int w, int h, const std::uint8_t* bytes,
                             std::size_t stride) {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_)
        throw std::out_of_range("Texture2D::SetRawPixels: block outside the texture");
    auto& pixels = MutablePixels();
    const std::size_t row = static_cast<std::size_t>(w) * channels();
    for (int j = 0; j < h; ++j) std::copy_n(bytes + j * stride, row, &pixels[Offset(x, y + j)]);
}

// The pixel setters do not call Changed() themselves, so a batch of edits is announced once, here.
// The argument has no effect.
void Texture2D::Apply(bool /*updateMipmaps*/) { Changed(); }

bool Texture2D::Resize(int width, int height) {
    if (width < 1 || height < 1) return false;
    // An unchanged size counts as success but does not call Changed().
    if (width == width_ && height == height_) return true;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * channels());
    const int alpha = format_ == TextureFormat::RGBA32 ? 3 : -1;
    // Shrinking averages the covered area (no aliasing in thumbnails); growing is bilinear.
    const ResizeFilter filter =
        width <= width_ && height <= height_ ? ResizeFilter::Box : ResizeFilter::Bilinear;
    // The resampler needs the old size, so the members are replaced only after it has run.
    ResizePixels(MutablePixels().data(), width_, height_, out.data(), width, height, channels(),
                 alpha, filter);
    pixels_ = std::move(out);
    width_ = width;
    height_ = height;
    Changed();
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    int frameWidth = 0, frameHeight = 0;
    const unsigned framebuffer = gpu::ReadFramebuffer(frameWidth, frameHeight);
    // Clip to the frame and to this texture.
    int sx = static_cast<int>(std::lround(source.x)), sy = static_cast<int>(std::lround(source.y));
    int w = static_cast<int>(std::lround(source.width)),
        h = static_cast<int>(std::lround(source.height));
    // Cutting off the left part moves the target by the same amount: source x -10, width 100 and
    // target 0 become source 0, width 90 and target 10.
    if (sx < 0) w += sx, destX -= sx, sx = 0;
    if (sy < 0) h += sy, destY -= sy, sy = 0;
    // The same cut from the other side: a target of -5 drops five columns and starts the source
    // five further right.
    if (destX < 0) w += destX, sx -= destX, destX = 0;
    if (destY < 0) h += destY, sy -= destY, destY = 0;
    // With both origins at zero or above, only the far edges are left to limit.
    w = std::min({w, frameWidth - sx, width_ - destX});
    h = std::min({h, frameHeight - sy, height_ - destY});
    if (w <= 0 || h <= 0) {
        Log::Warning("Texture2D::ReadPixels: rectangle outside the frame or the texture");
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Both paths below expect rows exactly w * 4 bytes apart, with no padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const int c = channels();
    auto& pixels = MutablePixels();
    // glReadPixels writes its rows back to back, which matches the texture's own layout only when
    // the full width is read.
    if (c == 4 && destX == 0 && w == width_) {
        // Whole rows of RGBA land where they belong: no copy of the frame beside this one.
        glReadPixels(sx, sy, w, h, GL_RGBA, GL_UNSIGNED_BYTE, &pixels[Offset(0, destY)]);
        Changed();
        return;
    }
    // Band by band, so a full-screen read holds a strip of the frame, not a second frame.
    const int bandRows = std::clamp(kReadBandPixels / w, 1, h);
    // A width of 1920 gives 65536 / 1920 = 34 rows a band, so 1080 rows take 32 bands, the last
    // with 26. A row wider than the budget is still read whole, one at a time.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * bandRows * 4);
    for (int band = 0; band < h; band += bandRows) {
        const int rows = std::min(bandRows, h - band);
        glReadPixels(sx, sy + band, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < w; ++i) {
                const std::uint8_t* s = &rgba[(static_cast<std::size_t>(j) * w + i) * 4];
                std::uint8_t* d = &pixels[Offset(destX + i, destY + band + j)];
                // The read is always RGBA: RGB24 drops the alpha, Alpha8 keeps nothing else.
                if (c == 4) d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = s[3];
                else if (c == 3) d[0] = s[0], d[1] = s[1], d[2] = s[2];
                else d[0] = s[3];
            }
    }
    Changed();
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    return EncodePng(Pixels().data(), width_, height_, channels());
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, std::string* problem) {
    DecodedImage image;
    std::string why;
    // Decoding goes into a local image, so on failure the texture keeps its old content.
    if (!DecodeImage(bytes, image, why)) {
        if (problem) *problem = std::move(why);
        return false;
    }
    // The encoded bytes are not kept on this path, so ReleasePixels will refuse until a deferred
    // load supplies a source again.
    deferred_.reset();
    source_.reset();
    preparedMips_.clear();
    pixels_ = std::move(image.pixels);
    width_ = image.width;
    height_ = image.height;
    format_ = image.channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    Changed();
    return true;
}

// A deferred picture: the file's bytes until decoded, and the decode under way once asked
// for ahead. The worker sees only the bytes, never the texture.
struct Texture2D::Deferred {
    struct Result {
        DecodedImage image;
        std::vector<MipLevel> mips;
        // Empty means the decode succeeded; Decode relies on that.
        std::string problem;
    };
    std::shared_ptr<const std::string> bytes;
    // Valid from the moment DecodeAhead starts a worker, which is how a second request is
    // recognised.
    std::future<Result> ahead;

    static Result Run(const std::string& bytes, bool mips) {
        Result r;
        if (!DecodeImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                         r.image, r.problem))
            return r;
        if (mips)
            r.mips = MakeMipChain(r.image.pixels, r.image.width, r.image.height, r.image.channels);
        return r;
    }
};

// Reads just the header, so size and format are known at once while damage further into the file
// shows up only in Decode. On failure the texture is left as it was.
bool Texture2D::LoadImageDeferred(std::shared_ptr<const std::string> bytes, std::string* problem) {
    ImageHeader header;
    std::string why;
    if (!bytes ||
        !ReadImageHeader({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()},
                         header, why)) {
        if (problem) *problem = bytes ? std::move(why) : "no bytes";
        return false;
    }
    deferred_ = std::make_shared<Deferred>();
    deferred_->bytes = bytes;
    // Held apart from the deferred state, which Decode throws away: ReleasePixels needs these
    // bytes to make the pixels again.
    source_ = std::move(bytes);
    preparedMips_.clear();
    pixels_.clear();
    // Clearing alone keeps the capacity; this asks for the memory back.
    pixels_.shrink_to_fit();
    width_ = header.width;
    height_ = header.height;
    format_ = header.channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    Changed();
    return true;
}

void Texture2D::DecodeAhead() const {
    // Nothing to do for pixels already decoded or a decode already started.
    if (!deferred_ || deferred_->ahead.valid()) return;
    // Pixels given back after an upload are wanted again only if the GPU copy went.
    if (gpu::TouchCopy(*this)) return;
    // Only a chain the upload will take: the full-size picture, mipmapped.
    const bool mips = mipChain_ && uploadWidth() == width_ && uploadHeight() == height_;
    deferred_->ahead =
        Workers::Run([bytes = deferred_->bytes, mips] { return Deferred::Run(*bytes, mips); });
}

// Call only while deferred_ is set. The state is taken out first, so the picture counts as decoded
// however this ends, and a failing file is not decoded over and over.
void Texture2D::Decode() const {
    const std::shared_ptr<Deferred> deferred = std::move(deferred_);
    deferred_.reset();
    Deferred::Result r =
        deferred->ahead.valid() ? deferred->ahead.get() : Deferred::Run(*deferred->bytes, false);
    // Width, height and format were announced from the header, and callers may have used them, so
    // a picture that differs is treated as a failure.
    const bool fits = r.problem.empty() && r.image.width == width_ && r.image.height == height_ &&
                      r.image.channels == channels();
    if (!fits) {
        Log::Error("texture '" + name_ + "': " +
                   (r.problem.empty() ? std::string("the decoded picture differs from its header")
                                      : r.problem));
        // Zeroed pixels of the announced size keep offsets and later reads within bounds.
        pixels_.assign(static_cast<std::size_t>(width_) * height_ * channels(), 0);
        source_.reset();  // these pixels are the only ones there are
        return;
    }
    pixels_ = std::move(r.image.pixels);
    preparedMips_ = std::move(r.mips);
    // Ties the chain to the current content, so that a later change can be noticed.
    preparedMipsVersion_ = version_;
}

// Moves the chain out, so a second call returns an empty list. Empty also results when no worker
// prepared one.
std::vector<MipLevel> Texture2D::TakePreparedMips() const {
    Pixels();
    std::vector<MipLevel> mips = std::move(preparedMips_);
    preparedMips_.clear();
    // A chain from an earlier version would show outdated pixels at a distance.
    if (preparedMipsVersion_ != version_) mips.clear();
    return mips;
}

// Refuses when there is no source to decode from again, or when the pixels are already undecoded.
bool Texture2D::ReleasePixels() const {
    if (!source_ || deferred_) return false;
    // A fresh record with no worker puts the texture back where LoadImageDeferred left it.
    deferred_ = std::make_shared<Deferred>();
    deferred_->bytes = source_;
    pixels_.clear();
    pixels_.shrink_to_fit();
    preparedMips_.clear();
    preparedMips_.shrink_to_fit();
    return true;
}

int Texture2D::uploadWidth() const {
    // Each step of the limit halves the side: 1024 at limit 2 uploads as 256. A side of 5 at limit
    // 3 shifts to 0 and is raised to 1.
    return std::max(1, width_ >> std::clamp(QualitySettings::masterTextureLimit(), 0, 16));
}

int Texture2D::uploadHeight() const {
    return std::max(1, height_ >> std::clamp(QualitySettings::masterTextureLimit(), 0, 16));
}

}  // namespace engine
