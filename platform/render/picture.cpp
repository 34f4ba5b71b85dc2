#include "platform/render/picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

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

bool decode_image(std::span<const std::uint8_t> bytes, const std::string& source, Picture* out,
                  std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = "image " + printable(source) + ": " + what;
        return false;
    };
    if (bytes.empty()) return fail("the file is empty");
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return fail("the file is too large");
    const auto size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The size is checked from the header before any pixel is decoded.
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels))
        return fail(std::string("cannot decode (") + stbi_failure_reason() + ")");
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
        static_cast<long long>(w) * h > kMaxPicturePixels)
        return fail(std::to_string(w) + " x " + std::to_string(h) +
                    " pixels is larger than the limit (" + std::to_string(kMaxPictureSide) +
                    " a side, " + std::to_string(kMaxPicturePixels >> 20) + " M pixels)");
    stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
    if (!data) return fail(std::string("cannot decode (") + stbi_failure_reason() + ")");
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
