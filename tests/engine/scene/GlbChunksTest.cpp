/*
 * Checks the two steps that let a binary glTF be read without copying its buffer: finding the one
 * embedded buffer in the JSON text, and splitting a .glb into a shortened JSON and an offset into
 * the file's own bytes. The first is driven by a table of JSON texts, the second by small files
 * that a helper puts together in memory. Input that does not fit the simple pattern must give an
 * empty result, not an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GlbChunks.h"

using namespace engine::gltf;

namespace {

TEST(GlbChunks, FindsOnlyASoleBufferWithoutAUri) {
    const struct {
        const char* json;
        bool found;
        std::size_t byteLength;
    } cases[] = {
        {R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":48}]})", true, 48},
        {R"({ "buffers" : [ { "name" : "a]}\"", "byteLength" : 7 } ] , "nodes":[]})", true, 7},
        // Nested "buffers" keys are not the model's buffers.
        {R"({"extras":{"buffers":[{"byteLength":1}]},"buffers":[{"byteLength":2}]})", true, 2},
        {R"({"buffers":[{"byteLength":48,"uri":"data:,"}]})", false, 0},
        {R"({"buffers":[{"byteLength":1},{"byteLength":2}]})", false, 0},
        {R"({"buffers":[]})", false, 0},
        {R"({"buffers":[{"uri":"x.bin"}]})", false, 0},
        {R"({"buffers":[{"byteLength":4.5}]})", false, 0},
        {R"({"buffers":[{"byteLength":-4}]})", false, 0},
        // An escaped key might be "uri": left to tinygltf.
        {R"({"buffers":[{"byteLength":4,"\u0075ri":"x.bin"}]})", false, 0},
        {R"({"buffers":[{"byteLength":4}],"buffers":[{"byteLength":4}]})", false, 0},
        {R"({"nodes":[]})", false, 0},
        {R"({"buffers":[{"byteLength":4})", false, 0},
        {R"([{"buffers":[{"byteLength":4}]}])", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto b = FindSoleBuffer(c.json);
        ASSERT_EQ(b.has_value(), c.found);
        // The refused cases end here; the checks below need a result.
        if (!b) continue;
        EXPECT_EQ(b->byteLength, c.byteLength);
        // The positions count from the start of the text and name the brackets themselves, so the
        // array's contents lie strictly between them.
        EXPECT_EQ(c.json[b->open], '[');
        EXPECT_EQ(c.json[b->close], ']');
    }
}

// A .glb of the given JSON and binary chunk, padded as the format asks.
std::vector<unsigned char> Glb(std::string json, std::string bin) {
    while (json.size() % 4) json += ' ';
    while (bin.size() % 4) bin += '\0';
    std::string out = "glTF";
    // Appends a 32-bit number with its lowest byte first, so 2 becomes the bytes 2, 0, 0, 0.
    auto word = [&](std::size_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    word(2);
    // The whole file's length: 12 bytes of file header, then 8 bytes of chunk header before each
    // padded part. The first file below has 56 bytes of JSON and 5 of data padded to 8, so 12 + 8
    // + 56 + 8 + 8 = 92.
    word(12 + 8 + json.size() + 8 + bin.size());
    word(json.size());
    word(0x4E4F534A);
    out += json;
    word(bin.size());
    word(0x004E4942);
    out += bin;
    return {out.begin(), out.end()};
}

TEST(GlbChunks, LeavesTheBufferOutOfTheJsonAndPointsIntoTheFile) {
    const std::string json = R"({"buffers":[{"byteLength":5}],"asset":{"version":"2.0"}})";
    const auto file = Glb(json, "\x01\x02\x03\x04\x05");
    const auto chunks = FindGlbChunks(file.data(), file.size());
    ASSERT_TRUE(chunks);
    EXPECT_EQ(chunks->json.size() % 4, 0u);
    EXPECT_EQ(chunks->json.find("byteLength"), std::string::npos);
    // The key and its opening bracket stay in the JSON; what went is the entry inside the array.
    EXPECT_NE(chunks->json.find("\"buffers\":["), std::string::npos);
    EXPECT_NE(chunks->json.find("\"asset\""), std::string::npos) << "the rest stays";
    // The length the JSON declares, not the 8 bytes the padded chunk takes up.
    EXPECT_EQ(chunks->bufferBytes, 5u);
    EXPECT_EQ(file[chunks->binOffset], 1);
    EXPECT_EQ(file[chunks->binOffset + 4], 5);

    // A buffer longer than the binary chunk, or a file cut short, is not taken this way.
    const auto longer = Glb(R"({"buffers":[{"byteLength":9}]})", "1234");
    // Nine bytes are declared but the chunk holds four.
    EXPECT_FALSE(FindGlbChunks(longer.data(), longer.size()));
    // The header still gives the full length, four bytes more than are passed in.
    EXPECT_FALSE(FindGlbChunks(file.data(), file.size() - 4));
    // The binary chunk is there but has length zero, so the four declared bytes cannot come from
    // it.
    const auto noBin = Glb(R"({"buffers":[{"byteLength":4}]})", "");
    EXPECT_FALSE(FindGlbChunks(noBin.data(), noBin.size()));
}

}  // namespace
