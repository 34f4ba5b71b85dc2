// The debug log: diagnostic lines of the engine and the game.
//
// Lines are kept in memory (the scenario runner asks whether some line since the start
// contains a text), printed to stderr, and warnings and errors are also written to a log file
// when one is open. Memory stays bounded however long the game runs: the latest kRecentLines
// lines are kept in order, and for contains() and count() every distinct line is kept once
// with its count, up to kIndexBytes of text; past that the distinct lines written least
// recently are forgotten (forgotten() counts them). A game repeats the same lines scene after
// scene, so in practice nothing a script asks about is ever forgotten.
//
// The log file (in the save folder) is bounded too: when it would pass its size limit it is
// renamed to NAME.1, replacing the previous one, and a new one is started.
#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bw {

enum class LogLevel { info, warning, error };

class Log {
public:
    static constexpr std::size_t kRecentLines = 2000;
    static constexpr std::size_t kIndexBytes = 4u << 20;
    static constexpr std::size_t kFileBytes = 256u << 10;

    /// What is printed to stderr as it arrives.
    enum class Echo { none, problems, all };

    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// Appends a line. Errors and warnings are prefixed with their level.
    void write(LogLevel level, std::string_view text);
    void info(std::string_view text) { write(LogLevel::info, text); }
    void warning(std::string_view text) { write(LogLevel::warning, text); }
    void error(std::string_view text) { write(LogLevel::error, text); }

    /// True when some line written since clear() contains `needle` (see above for the bound).
    bool contains(std::string_view needle) const;
    /// How many lines written since clear() contain `needle`.
    int count(std::string_view needle) const;
    /// The latest lines, oldest first.
    const std::deque<std::string>& lines() const { return recent_; }
    /// Distinct lines forgotten by contains() and count() to keep the bound.
    std::size_t forgotten() const { return forgotten_; }
    void clear();

    /// Every line (debug builds), warnings and errors only (release builds), or nothing.
    void set_echo(Echo echo) { echo_ = echo; }
    void set_echo(bool all) { echo_ = all ? Echo::all : Echo::none; }
    Echo echo() const { return echo_; }

    /// Also writes warnings and errors, with the time, to `file` from now on, rotating it at
    /// `max_bytes`. False with `error` set when the file cannot be opened (the log goes on
    /// without it).
    bool open_file(const std::filesystem::path& file, std::string* error = nullptr,
                   std::size_t max_bytes = kFileBytes);
    void close_file();
    const std::filesystem::path& file() const { return file_path_; }

private:
    void index(const std::string& line);
    void write_to_file(const std::string& line);

    struct Seen {
        int count = 0;
        std::list<const std::string*>::iterator order;
    };
    std::deque<std::string> recent_;
    std::unordered_map<std::string, Seen> seen_;
    std::list<const std::string*> seen_order_;  // most recently written first
    std::size_t seen_bytes_ = 0;
    std::size_t forgotten_ = 0;
#ifdef NDEBUG
    Echo echo_ = Echo::problems;
#else
    Echo echo_ = Echo::all;
#endif
    std::FILE* file_ = nullptr;
    std::filesystem::path file_path_;
    std::size_t file_bytes_ = 0;
    std::size_t file_limit_ = kFileBytes;
};

/// The process-wide debug log.
Log& debug_log();

[[noreturn]] void assert_failed(const char* expr, const char* file, int line);

}  // namespace bw

/// Checks an invariant of our own code; a failure is a bug and stops the program.
#define BW_ASSERT(expr) ((expr) ? (void)0 : ::bw::assert_failed(#expr, __FILE__, __LINE__))
