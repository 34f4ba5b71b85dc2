// Pictures (PNG, JPG, BMP, TGA) from arbitrary bytes: a picture that decodes is within the
// size limits and has its pixels; one that does not gives a one-line error of valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "platform/core/printable.h"
#include "platform/render/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bw::Picture picture;
    std::string error;
    if (!bw::decode_image(std::span(data, size), "fuzz.png", &picture, &error)) {
        if (error.rfind("image fuzz.png: ", 0) != 0 || error.find('\n') != std::string::npos)
            __builtin_trap();
        if (!bw::is_one_line_utf8(error)) {
            std::fprintf(stderr, "error with a raw byte: %s\n", error.c_str());
            __builtin_trap();
        }
        return 0;
    }
    if (picture.width <= 0 || picture.height <= 0 || picture.width > bw::kMaxPictureSide ||
        picture.height > bw::kMaxPictureSide)
        __builtin_trap();
    if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
        __builtin_trap();
    // Every pixel is readable.
    volatile float sum = 0;
    sum = sum + picture.at(picture.width - 1, picture.height - 1).a + picture.at(0, 0).r;
    return 0;
}
