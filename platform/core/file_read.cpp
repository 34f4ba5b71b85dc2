/*
 * Loads a file into a string or byte vector through one template, so both overloads share the same
 * checks and messages. The path is opened first and the open descriptor is then inspected, so the
 * type and size checked belong to the very file that is read. A failure closes the descriptor,
 * empties the buffer and sets the error; success leaves the error text as it was.
 */
#include "platform/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/printable.h"

namespace bw {

// A unit is used only when it divides the count exactly: 2048 gives "2 KB", but 1536 stays "1536
// bytes".
std::string describe_size(std::uintmax_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

namespace {

template <class Buffer>
bool read_into(const std::filesystem::path& path, std::size_t max_bytes, Buffer& out,
               std::string& error) {
    const std::string name = printable(path.string());
    auto fail = [&](const std::string& what) {
        error = name + ": " + what;
        out.clear();
        return false;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return fail("no such file");
        return fail(std::string("cannot be read (") + std::strerror(err) + ")");
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved before close, which may overwrite errno.
        const int err = errno;
        ::close(fd);
        return fail(std::string("cannot be read (") + std::strerror(err) + ")");
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail("is a folder, not a file");
    }
    const std::string too_large = "is larger than " + describe_size(max_bytes) + " (the limit)";
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
        ::close(fd);
        return fail(too_large);
    }
    // A regular file is read at its size; a stream grows in steps and stops one byte past
    // the limit, which is how an endless one is told from one that fits.
    std::size_t capacity = std::min(
        S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) + 1 : 65536, max_bytes + 1);
    // The spare byte in a regular file's capacity leaves room for the read that reports the end:
    // 10 bytes get capacity 11, so the buffer need not grow.
    std::size_t used = 0;
    out.resize(capacity);
    for (;;) {
        if (used == capacity) {
            // Capacity tops out at max_bytes + 1, so filling it proves the input too long. With a
            // limit of 100000, a stream's buffer grows from 65536 to 100001.
            if (capacity > max_bytes) {
                ::close(fd);
                return fail(too_large);
            }
            capacity = std::min(capacity * 2, max_bytes + 1);
            out.resize(capacity);
        }
        const ssize_t got = ::read(fd, reinterpret_cast<char*>(out.data()) + used, capacity - used);
        if (got < 0) {
            // A signal interrupted the read before any data came; retry at the same offset.
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fail(std::string("cannot be read (") + std::strerror(err) + ")");
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    out.resize(used);
    ::close(fd);
    return true;
}

}  // namespace

bool read_file(const std::filesystem::path& path, std::size_t max_bytes, std::string& out,
               std::string& error) {
    return read_into(path, max_bytes, out, error);
}

bool read_file(const std::filesystem::path& path, std::size_t max_bytes,
               std::vector<std::uint8_t>& out, std::string& error) {
    return read_into(path, max_bytes, out, error);
}

}  // namespace bw
