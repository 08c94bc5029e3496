/*
 * Turns an accessor into a start pointer and a stride, and JSON numbers into ints and floats that
 * report failure instead of being cast blindly. An accessor check goes from accessor to buffer
 * view to buffer, and each test proves the index or range that the next step uses, so their order
 * matters.
 */
#include "engine/scene/GltfChecks.h"

#include <limits>

#include "engine/core/TextValues.h"

namespace engine::gltf {

namespace {

std::string CheckWithoutView(const tinygltf::Accessor& a, std::size_t elementSize,
                             std::size_t fileSize) {
    // With 12-byte elements, a 1000-byte file allows 83. Dividing avoids the wrap that count *
    // elementSize could have; the caller has already ruled out an elementSize of 0.
    if (a.count > fileSize / elementSize)
        return std::to_string(a.count) + " elements without a buffer view are more than a " +
               std::to_string(fileSize) + "-byte file can describe";
    return {};
}

}  // namespace

std::string CheckAccessor(const tinygltf::Model& model, const std::vector<BufferBytes>& buffers,
                          const tinygltf::Accessor& a, std::size_t elementSize,
                          std::size_t fileSize, AccessorBytes& out) {
    if (a.sparse.isSparse) return "sparse accessors are not supported";
    if (elementSize == 0) return "unsupported accessor type";
    if (a.bufferView < 0) {
        out = {nullptr, elementSize};
        return CheckWithoutView(a, elementSize, fileSize);
    }
    if (static_cast<std::size_t>(a.bufferView) >= model.bufferViews.size())
        return "buffer view " + std::to_string(a.bufferView) + " does not exist";
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= buffers.size())
        return "buffer " + std::to_string(view.buffer) + " does not exist";
    const BufferBytes& data = buffers[static_cast<std::size_t>(view.buffer)];
    if (view.byteOffset > data.size || view.byteLength > data.size - view.byteOffset)
        return "buffer view " + std::to_string(a.bufferView) + " runs past its buffer";
    const std::size_t stride = view.byteStride ? view.byteStride : elementSize;
    if (stride < elementSize)
        return "byte stride " + std::to_string(stride) + " is below an element";
    // Subtractions only, each after the check that keeps it from wrapping.
    const bool fits =
        a.count == 0 ||
        (a.byteOffset <= view.byteLength && elementSize <= view.byteLength - a.byteOffset &&
         (a.count - 1) <= (view.byteLength - a.byteOffset - elementSize) / stride);
    // Three 12-byte elements at stride 16 fit a 44-byte view: (44 - 12) / 16 = 2 steps reach the
    // last one, which needs no padding after it.
    if (!fits) return "accessor runs past its buffer view";
    // With no elements the accessor's offset was not checked, so it is left out of the pointer.
    out = {data.data + view.byteOffset + (a.count ? a.byteOffset : 0), stride};
    return {};
}

bool IntIn(const tinygltf::Value& v, int lo, int hi, int& out) {
    return v.IsNumber() && NumberToIntIn(v.GetNumberAsDouble(), lo, hi, out);
}

bool FloatOf(const tinygltf::Value& v, float& out) {
    return v.IsNumber() && NumberToFloat(v.GetNumberAsDouble(), out);
}

// A failure part way can leave earlier entries of out written, so callers must not use them.
bool FloatsOf(const std::vector<double>& list, std::size_t n, float* out) {
    if (list.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!NumberToFloat(list[i], out[i])) return false;
    return true;
}

}  // namespace engine::gltf
