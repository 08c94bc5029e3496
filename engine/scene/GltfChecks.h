// Checks on what a glTF file says before the model loader trusts it: where an accessor's
// elements lie, and numbers from extras and placements as the types they become.
//
// A model file may come from anywhere (an artist swaps it), so every count, stride and
// offset is checked against the bytes it points into with arithmetic that cannot wrap,
// and no number reaches a cast it does not fit (tinygltf's GetNumberAsInt casts any
// double). Used by ModelLoader.cpp.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/scene/Gltf.h"

namespace engine::gltf {

// Where an accessor's elements lie: `data` is null for an accessor without a buffer view,
// whose elements are all zeros.
struct AccessorBytes {
    const unsigned char* data = nullptr;
    std::size_t stride = 0;
};

// A buffer's bytes, wherever they are held (tinygltf's copy, or the file's mapping).
struct BufferBytes {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// Checks the accessor's count, stride and offsets against its buffer view and buffer
// (`buffers`, one for each of the model's).
// An accessor without a view costs the file no bytes, so its count is held to the file's
// size: no accessor describes more bytes than the file has. Returns what is wrong, or an
// empty text with `out` set.
std::string CheckAccessor(const tinygltf::Model& model, const std::vector<BufferBytes>& buffers,
                          const tinygltf::Accessor& accessor, std::size_t elementSize,
                          std::size_t fileSize, AccessorBytes& out);

// A number as an int in lo..hi; false when it is no number, not whole or out of range.
bool IntIn(const tinygltf::Value& v, int lo, int hi, int& out);
// A number as a float; false when it is no number or beyond a float.
bool FloatOf(const tinygltf::Value& v, float& out);
// `n` numbers of a list (translation, colour factor) as floats; false when the list has
// another length or a number beyond a float.
bool FloatsOf(const std::vector<double>& list, std::size_t n, float* out);

}  // namespace engine::gltf
