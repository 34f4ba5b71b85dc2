/*
 * Sends each line to stderr, the log file, the index of distinct lines and the recent list, the
 * first two depending on level and settings. The index pairs a hash map with a recency list whose
 * entries point at the map's own keys, so the two must change together. Searches scan the map, not
 * the recent list, and so still find lines that have left the latter.
 */
#include "platform/core/log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

namespace bw {

Log::~Log() {
    close_file();
}

void Log::write(LogLevel level, std::string_view text) {
    std::string line;
    if (level == LogLevel::error) line = "error: ";
    if (level == LogLevel::warning) line = "warning: ";
    line += text;
    const bool problem = level != LogLevel::info;
    if (echo_ == Echo::all || (echo_ == Echo::problems && problem))
        std::fprintf(stderr, "%s\n", line.c_str());
    if (problem && file_) write_to_file(line);
    // Must come before the move below, which takes the text out of line.
    index(line);
    recent_.push_back(std::move(line));
    if (recent_.size() > kRecentLines) recent_.pop_front();
}

void Log::index(const std::string& line) {
    auto it = seen_.find(line);
    if (it != seen_.end()) {
        ++it->second.count;
        // Splicing relinks the node without invalidating iterators, so the stored order stays
        // correct.
        seen_order_.splice(seen_order_.begin(), seen_order_, it->second.order);
        return;
    }
    it = seen_.emplace(line, Seen{}).first;
    it->second.count = 1;
    // Pointing at the key avoids a second copy of the text; map elements keep their address
    // through rehashing.
    seen_order_.push_front(&it->first);
    it->second.order = seen_order_.begin();
    seen_bytes_ += line.size();
    // The newest line stays even when it alone exceeds kIndexBytes.
    while (seen_bytes_ > kIndexBytes && seen_order_.size() > 1) {
        const std::string* oldest = seen_order_.back();
        seen_order_.pop_back();
        seen_bytes_ -= oldest->size();
        seen_.erase(*oldest);
        ++forgotten_;
    }
}

bool Log::contains(std::string_view needle) const {
    for (const auto& [line, seen] : seen_)
        if (line.find(needle) != std::string::npos) return true;
    return false;
}

int Log::count(std::string_view needle) const {
    int n = 0;
    // Repeats count: a matching line written 3 times and another written twice give 5.
    for (const auto& [line, seen] : seen_)
        if (line.find(needle) != std::string::npos) n += seen.count;
    return n;
}

void Log::clear() {
    recent_.clear();
    seen_.clear();
    seen_order_.clear();
    seen_bytes_ = 0;
    forgotten_ = 0;
}

bool Log::open_file(const std::filesystem::path& file, std::string* error, std::size_t max_bytes) {
    close_file();
    file_ = std::fopen(file.c_str(), "a");
    if (!file_) {
        if (error)
            *error =
                "cannot write the log file " + file.string() + " (" + std::strerror(errno) + ")";
        return false;
    }
    file_path_ = file;
    file_limit_ = max_bytes;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The file is opened for appending, so what it already holds counts toward the limit.
    file_bytes_ = ec ? 0 : static_cast<std::size_t>(size);
    return true;
}

void Log::close_file() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    file_path_.clear();
}

void Log::write_to_file(const std::string& line) {
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
    // One runaway line may not fill the file on its own.
    constexpr std::size_t kMaxLine = 4096;
    const std::string_view text = std::string_view(line).substr(0, kMaxLine);
    const char* cut = line.size() > kMaxLine ? "..." : "";
    const std::size_t bytes = std::strlen(stamp) + text.size() + std::strlen(cut) + 1;
    // An empty file is not rotated, so a line larger than the limit is still written. With a limit
    // of 1000, 980 bytes used and a 30-byte line, 1010 exceeds it and rotation comes first.
    if (file_bytes_ > 0 && file_bytes_ + bytes > file_limit_) {
        // Rotate: the full file becomes NAME.1 (replacing the one before), a new one starts.
        std::fclose(file_);
        std::error_code ec;
        std::filesystem::path older = file_path_;
        older += ".1";
        std::filesystem::rename(file_path_, older, ec);
        // After a failed rename the full file is still at this path, so "w" empties it to keep the
        // bound.
        file_ = std::fopen(file_path_.c_str(), ec ? "w" : "a");
        file_bytes_ = 0;
        // With file_ null, write() skips the file from then on.
        if (!file_) {
            file_path_.clear();
            return;
        }
    }
    std::fprintf(file_, "%s%.*s%s\n", stamp, static_cast<int>(text.size()), text.data(), cut);
    // Flushed per line so that an abort does not lose text held in the stdio buffer.
    std::fflush(file_);
    file_bytes_ += bytes;
}

Log& debug_log() {
    static Log log;
    return log;
}

void assert_failed(const char* expr, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, expr);
    std::abort();
}

}  // namespace bw
