// Reading whole files with a size limit.
//
// Every file the engine reads whole (scenes, templates, scripts, meshes, pictures, fonts,
// sounds) goes through read_file, so a huge or endless input (a 100 MB scene, /dev/zero)
// is refused with a one-line error instead of exhausting memory, and a folder given where
// a file is expected is named as such.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bw {

/// Size limits of the files the engine reads, in bytes.
namespace file_limits {
inline constexpr std::size_t kSceneFile = 16u << 20;  ///< scene, template and build.json files
inline constexpr std::size_t kScript = 16u << 20;     ///< scenario scripts
inline constexpr std::size_t kMesh = 32u << 20;       ///< OBJ meshes
inline constexpr std::size_t kPicture = 32u << 20;    ///< PNG, JPG, TGA, BMP files
inline constexpr std::size_t kFont = 16u << 20;       ///< TrueType fonts
inline constexpr std::size_t kSound = 64u << 20;      ///< WAV files
}  // namespace file_limits

/// "16 MB", "512 KB", "20 bytes": a byte count for messages.
std::string describe_size(std::uintmax_t bytes);

/// Reads `path` whole into `out`. Returns false with a one-line `error` that names the file
/// when it is missing, a folder, unreadable, or longer than `max_bytes` (streams such as
/// pipes and devices are read up to the limit, never further).
bool read_file(const std::filesystem::path& path, std::size_t max_bytes, std::string& out,
               std::string& error);
/// The same into bytes.
bool read_file(const std::filesystem::path& path, std::size_t max_bytes,
               std::vector<std::uint8_t>& out, std::string& error);

}  // namespace bw
