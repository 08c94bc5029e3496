// GlbChunks: the two chunks of a binary glTF (.glb) found in place, so the model loader can
// hand tinygltf the JSON alone and keep the binary chunk where it lies (mapped from the
// file, never copied). Used by ModelGeometry.cpp.
//
// Only the common layout is taken this way: one buffer, without a uri, that is the binary
// chunk. Anything else (no binary chunk, several buffers, a malformed header) answers none,
// and the loader parses the whole file with tinygltf as it stands.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::gltf {

struct GlbChunks {
    std::string json;             // the JSON chunk, its one buffer left out of "buffers"
    std::size_t binOffset = 0;    // where the buffer's bytes start in the file
    std::size_t bufferBytes = 0;  // the buffer's byteLength, within the binary chunk
};

// The chunks of a .glb of `size` bytes, or none when it is not of the common layout.
std::optional<GlbChunks> FindGlbChunks(const unsigned char* bytes, std::size_t size);

// Within a glTF JSON text: the top-level "buffers" array when it holds exactly one object
// with no "uri"; `open` and `close` are the offsets of its brackets, `byteLength` the
// object's. None when the text has another shape (or is not JSON this reader can follow).
struct SoleBuffer {
    std::size_t open = 0, close = 0;
    std::size_t byteLength = 0;
};
std::optional<SoleBuffer> FindSoleBuffer(std::string_view json);

}  // namespace engine::gltf
