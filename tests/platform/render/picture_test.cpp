#include "platform/render/picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bw::test {
namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The start of a PNG file: its signature and a header declaring width x height RGBA pixels,
// with no pixel data after it.
std::vector<std::uint8_t> png_header(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    put32(out, 13);
    for (char c : std::string("IHDR"))
        out.push_back(static_cast<std::uint8_t>(c));
    put32(out, width);
    put32(out, height);
    out.insert(out.end(), {8, 6, 0, 0, 0});
    put32(out, 0);  // CRC, not checked by the decoder
    return out;
}

TEST(Pictures, DecodingAPictureOverTheLimitsIsRefusedFromItsHeader) {
    const struct {
        std::uint32_t width, height;
        std::string reason;
    } cases[] = {
        {9000, 100, "9000 x 100 pixels is larger than the limit"},
        {5000, 5000, "5000 x 5000 pixels is larger than the limit"},
        {100000, 100000, "cannot decode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        Picture p;
        std::string error;
        EXPECT_FALSE(decode_image(png_header(c.width, c.height), "big.png", &p, &error));
        EXPECT_EQ(error.rfind("image big.png: " + c.reason, 0), 0u) << error;
        EXPECT_TRUE(p.empty());
    }
}

TEST(Pictures, BadBytesGiveOneLineErrors) {
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {}, {'n', 'o', 't', '\n', 0xff}, png_header(4, 4)};  // the last has no pixel data
    for (const auto& bytes : inputs) {
        Picture p;
        std::string error;
        EXPECT_FALSE(decode_image(bytes, "bad\xff.png", &p, &error));
        EXPECT_EQ(error.rfind("image bad\\xff.png: ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(Pictures, TheDecodersReasonQuotesNoRawByteOfTheFile) {
    // Found by fuzzing: stb_image names an unknown chunk by its four bytes.
    std::vector<std::uint8_t> png = png_header(4, 3);
    put32(png, 0);
    png.insert(png.end(), {'I', 'E', 'N', 0xae});
    put32(png, 0);
    Picture p;
    std::string error;
    EXPECT_FALSE(decode_image(png, "chunk.png", &p, &error));
    EXPECT_EQ(error, "image chunk.png: cannot decode (IEN\\xae PNG chunk not known)");
}

TEST(Pictures, AJpegHuffmanTableOfTooManyCodesIsRefusedBeforeDecoding) {
    // Found by fuzzing: stb_image 2.27 writes past its table when the counts add up past 256.
    std::ifstream in(BW_SOURCE_DIR "/fuzz/seeds/png/rgb.jpg", std::ios::binary);
    std::vector<std::uint8_t> jpeg{std::istreambuf_iterator<char>(in), {}};
    Picture p;
    std::string error;
    ASSERT_TRUE(decode_image(jpeg, "rgb.jpg", &p, &error)) << error;
    std::size_t dht = 0;
    for (std::size_t i = 2; i + 1 < jpeg.size() && !dht; ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) dht = i;
    ASSERT_NE(dht, 0u);
    for (std::size_t k = 0; k < 16; ++k)
        jpeg[dht + 5 + k] = 0x20;  // 16 x 32 codes
    EXPECT_FALSE(decode_image(jpeg, "rgb.jpg", &p, &error));
    EXPECT_EQ(error,
              "image rgb.jpg: cannot decode (bad DHT header (a Huffman table of more than "
              "256 codes))");
}

TEST(Pictures, AHuffmanTableRunningPastItsSegmentIsCheckedToo) {
    // Found by fuzzing: the decoder goes on reading tables past the segment's end.
    std::ifstream in(BW_SOURCE_DIR "/fuzz/seeds/png/found-huffman-table-read-past-its-segment.jpg",
                     std::ios::binary);
    std::vector<std::uint8_t> jpeg{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(jpeg.empty());
    Picture p;
    std::string error;
    EXPECT_FALSE(decode_image(jpeg, "found.jpg", &p, &error));
    EXPECT_NE(error.find("more than 256 codes"), std::string::npos) << error;
}

TEST(Pictures, AJpegAfterFillBytesIsCheckedToo) {
    // Found by fuzzing: the decoder takes FF bytes before the start of the image.
    std::ifstream in(BW_SOURCE_DIR "/fuzz/seeds/png/found-jpeg-after-fill-bytes.jpg",
                     std::ios::binary);
    std::vector<std::uint8_t> jpeg{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(jpeg.empty());
    Picture p;
    std::string error;
    EXPECT_FALSE(decode_image(jpeg, "found.jpg", &p, &error));
    EXPECT_NE(error.find("more than 256 codes"), std::string::npos) << error;
}

TEST(Pictures, AnEmptyChunkIsNoFault) {
    // Found by fuzzing: stb_image copies zero bytes to a null pointer (undefined to UBSan,
    // whose nonnull check is left out for the decoders).
    std::ifstream in(BW_SOURCE_DIR "/fuzz/seeds/png/found-empty-chunk-copied-from-null.png",
                     std::ios::binary);
    std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(png.empty());
    Picture p;
    std::string error;
    if (!decode_image(png, "found.png", &p, &error)) {
        EXPECT_EQ(error.find('\n'), std::string::npos);
    } else {
        EXPECT_EQ(p.pixels.size(), static_cast<std::size_t>(p.width) * p.height * 4);
    }
}

TEST(Pictures, AWrittenPictureLoadsBack) {
    Picture p;
    p.width = 3;
    p.height = 2;
    for (int i = 0; i < 6; ++i)
        p.pixels.insert(p.pixels.end(), {static_cast<std::uint8_t>(i * 40), 10, 200, 255});
    const std::string file = ::testing::TempDir() + "/picture_test.png";
    std::string error;
    ASSERT_TRUE(write_png(file, p, &error)) << error;
    Picture back;
    ASSERT_TRUE(load_image(file, &back, &error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, p.pixels);
    std::filesystem::remove(file);
    EXPECT_FALSE(load_image(::testing::TempDir(), &back, &error));
    EXPECT_NE(error.find("is a folder, not a file"), std::string::npos) << error;
}

}  // namespace
}  // namespace bw::test
