// A picture read as the game reads pictures from outside: its bytes into a texture
// (PNG through libspng, JPEG through libjpeg-turbo). A bad picture must leave the texture
// as it was and say why; a picture that loads must come back the same through the PNG
// the game writes. A fault, an exception or a changed picture is a finding.
#include <cstdint>
#include <span>
#include <string>

#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Workspace();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Texture2D texture(2, 2, engine::TextureFormat::RGBA32);
    const std::vector<std::uint8_t> before = texture.GetRawTextureData();
    std::string problem;
    if (!texture.LoadImage(std::span(data, size), &problem)) {
        if (problem.empty() || texture.width() != 2 || texture.height() != 2 ||
            texture.GetRawTextureData() != before)
            __builtin_trap();  // refused without a reason, or changed anyway
        return 0;
    }
    // Writing large pictures is slow and tells nothing new.
    if (static_cast<long>(texture.width()) * texture.height() > 256 * 256) return 0;
    const std::vector<std::uint8_t> png = texture.EncodeToPNG();
    engine::DecodedImage again;
    if (!engine::DecodeImage(png, again, problem) || again.width != texture.width() ||
        again.height != texture.height() || again.channels != texture.channels() ||
        again.pixels != texture.GetRawTextureData())
        __builtin_trap();  // the written picture does not read back as the same
    return 0;
}
