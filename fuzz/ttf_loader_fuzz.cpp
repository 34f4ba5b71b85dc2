// TrueType fonts from arbitrary bytes: a font is checked, baked and used for layout with
// kerning, or refused with a one-line error. stb_truetype trusts the file, so any read it
// makes outside the bytes (ASan) or assertion is a fault of the check before it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::unique_ptr<bw::Font> font =
        bw::Font::from_bytes(std::vector<std::uint8_t>(data, data + size), "fuzz.ttf", &error, 24);
    if (!font) {
        if (error.rfind("font fuzz.ttf: ", 0) != 0 || error.find('\n') != std::string::npos)
            __builtin_trap();
        return 0;
    }
    std::vector<bw::GlyphQuad> quads;
    font->layout("AV Wa T.y\xC3\xA9\xE2\x82\xAC?\xE4\xB8\xAD\nfi \xC3", {0, 0, 200, 50}, 18,
                 bw::HAlign::Center, bw::VAlign::Middle, &quads);
    const bw::Vec2 size_of = font->measure("Bridgeworks", 30);
    if (!(size_of.x >= 0) && !(size_of.x < 0)) return 0;  // NaN is allowed, a crash is not
    const int w = font->atlas_width(), h = font->atlas_height();
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) __builtin_trap();
    volatile int last = font->atlas_pixels()[static_cast<std::size_t>(w) * h - 1];
    (void)last;
    return 0;
}
