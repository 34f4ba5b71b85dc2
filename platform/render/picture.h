// RGBA8 pictures on the CPU side: decoding PNG/JPG files and writing PNG files.
//
// Rows run top to bottom, four bytes a pixel (red, green, blue, alpha).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bw {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes, top row first

    bool empty() const { return width <= 0 || height <= 0; }
    /// Colour of pixel (x, y) from the top-left corner, channels 0..1; x and y must be inside.
    Color at(int x, int y) const;
    /// True when some pixel has alpha below 255.
    bool has_transparency() const;
};

/// Largest picture decoded: its side and its number of pixels.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr long long kMaxPicturePixels = 16ll << 20;

/// Decodes a PNG, JPG, BMP or TGA file into RGBA; false and a one-line `error` on failure
/// (a file over file_limits::kPicture or a picture over the limits above included).
bool load_image(const std::string& path, Picture* out, std::string* error);
/// The same from the bytes of such a file; `source` names it in the error.
bool decode_image(std::span<const std::uint8_t> bytes, const std::string& source, Picture* out,
                  std::string* error);
/// Writes `image` as a PNG file; false and a one-line `error` on failure.
bool write_png(const std::string& path, const Picture& image, std::string* error);

}  // namespace bw
