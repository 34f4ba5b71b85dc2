// The debug log: diagnostic lines of the engine and the game.
//
// Lines are kept in memory (the scenario runner reads them) and printed to stderr in
// debug builds or when echo is switched on. They carry no behaviour.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bw {

enum class LogLevel { info, warning, error };

class Log {
public:
    /// Appends a line. Errors and warnings are prefixed with their level when printed.
    void write(LogLevel level, std::string_view text);
    void info(std::string_view text) { write(LogLevel::info, text); }
    void warning(std::string_view text) { write(LogLevel::warning, text); }
    void error(std::string_view text) { write(LogLevel::error, text); }

    /// True when some kept line contains `needle`.
    bool contains(std::string_view needle) const;
    /// How many kept lines contain `needle`.
    int count(std::string_view needle) const;
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

    /// Whether lines are printed to stderr as they arrive (on in debug builds).
    void set_echo(bool on) { echo_ = on; }
    bool echo() const { return echo_; }

private:
    std::vector<std::string> lines_;
#ifdef NDEBUG
    bool echo_ = false;
#else
    bool echo_ = true;
#endif
};

/// The process-wide debug log.
Log& debug_log();

[[noreturn]] void assert_failed(const char* expr, const char* file, int line);

}  // namespace bw

/// Checks an invariant of our own code; a failure is a bug and stops the program.
#define BW_ASSERT(expr) ((expr) ? (void)0 : ::bw::assert_failed(#expr, __FILE__, __LINE__))
