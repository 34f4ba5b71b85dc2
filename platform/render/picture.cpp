#include "platform/render/picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/core/file_read.h"
#include "platform/core/printable.h"

namespace bw {

Color Picture::at(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Picture::has_transparency() const {
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        if (pixels[i] != 255) return true;
    return false;
}

bool load_image(const std::string& path, Picture* out, std::string* error) {
    std::vector<std::uint8_t> bytes;
    std::string e;
    if (!read_file(path, file_limits::kPicture, bytes, e)) {
        if (error) *error = "image " + e;
        return false;
    }
    return decode_image(bytes, path, out, error);
}

namespace {

// stb_image 2.27 builds each JPEG Huffman table without checking that its code counts add up
// to at most 256, and writes past the table when they do not. Every table it could read is
// checked first: each one follows a DHT marker (the bytes FF C4) wherever those bytes are, as
// the decoder finds markers in headers and between scans alike. Empty when all are sound.
std::string check_jpeg_tables(std::span<const std::uint8_t> b) {
    // A JPEG to the decoder: one or more FF bytes, then D8 (start of image).
    std::size_t start = 0;
    while (start < b.size() && b[start] == 0xFF)
        ++start;
    if (start == 0 || start >= b.size() || b[start] != 0xD8) return {};
    auto byte = [&](std::size_t at) -> std::size_t { return at < b.size() ? b[at] : 0; };
    for (std::size_t marker = start; marker + 1 < b.size(); ++marker) {
        if (b[marker] != 0xFF || b[marker + 1] != 0xC4) continue;
        // As the decoder reads it: the segment length, then tables while length is left.
        long left = static_cast<long>(byte(marker + 2) << 8 | byte(marker + 3)) - 2;
        std::size_t at = marker + 4;
        while (left > 0 && at < b.size()) {
            const std::size_t q = byte(at);
            if ((q >> 4) > 1 || (q & 15) > 3) break;  // the decoder refuses this table
            std::size_t codes = 0;
            for (std::size_t i = 1; i <= 16; ++i)
                codes += byte(at + i);
            if (codes > 256) return "bad DHT header (a Huffman table of more than 256 codes)";
            at += 17 + codes;
            left -= static_cast<long>(17 + codes);
        }
    }
    return {};
}

}  // namespace

bool decode_image(std::span<const std::uint8_t> bytes, const std::string& source, Picture* out,
                  std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = "image " + printable(source) + ": " + what;
        return false;
    };
    if (bytes.empty()) return fail("the file is empty");
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return fail("the file is too large");
    if (std::string bad = check_jpeg_tables(bytes); !bad.empty())
        return fail("cannot decode (" + bad + ")");
    const auto size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The size is checked from the header before any pixel is decoded.
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels))
        return fail("cannot decode (" + printable(stbi_failure_reason(), 80) + ")");
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
        static_cast<long long>(w) * h > kMaxPicturePixels)
        return fail(std::to_string(w) + " x " + std::to_string(h) +
                    " pixels is larger than the limit (" + std::to_string(kMaxPictureSide) +
                    " a side, " + std::to_string(kMaxPicturePixels >> 20) + " M pixels)");
    stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
    if (!data) return fail("cannot decode (" + printable(stbi_failure_reason(), 80) + ")");
    out->width = w;
    out->height = h;
    out->pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

bool write_png(const std::string& path, const Picture& image, std::string* error) {
    if (image.empty() ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        if (error) *error = "png " + path + ": the picture is empty or its size is inconsistent";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                        image.width * 4)) {
        if (error)
            *error = "png " + path + ": cannot write the file (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

}  // namespace bw
