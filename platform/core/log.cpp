#include "platform/core/log.h"

#include <cstdio>
#include <cstdlib>

namespace bw {

void Log::write(LogLevel level, std::string_view text) {
    std::string line;
    if (level == LogLevel::error) line = "error: ";
    if (level == LogLevel::warning) line = "warning: ";
    line += text;
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    lines_.push_back(std::move(line));
}

bool Log::contains(std::string_view needle) const {
    return count(needle) > 0;
}

int Log::count(std::string_view needle) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.find(needle) != std::string::npos) ++n;
    return n;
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
