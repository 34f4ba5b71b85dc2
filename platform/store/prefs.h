// Prefs: the engine's persistent key-value store (ints and strings), as a subsystem.
//
// Values live in memory and reach the save database on flush() and when the engine ends
// cleanly. An engine without a save folder keeps them in memory only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/store/kv_store.h"

namespace bw {

class Prefs : public Subsystem {
public:
    /// A store in memory only.
    Prefs() = default;
    /// A store on <directory>/save.db; check is_persistent() and last_error().
    explicit Prefs(const std::filesystem::path& directory);
    ~Prefs() override;

    /// The engine's store; one in memory is added when the engine has none.
    static Prefs& of(Engine& engine);

    int get_int(std::string_view key, int fallback = 0) const {
        return store_.get_int(key, fallback);
    }
    std::string get_string(std::string_view key, std::string_view fallback = {}) const {
        return store_.get_string(key, fallback);
    }
    void set_int(std::string_view key, int value) { store_.set_int(key, value); }
    void set_string(std::string_view key, std::string_view value) { store_.set_string(key, value); }
    bool has(std::string_view key) const { return store_.has(key); }
    void remove(std::string_view key) { store_.remove(key); }
    /// Writes every change since the last flush in one transaction. A failed write of a
    /// persistent store (not one that is read-only or in memory) is also told to the sink.
    bool flush();
    /// Receives the one-line reason of each failed write (the game shows a notice).
    void set_save_failure_sink(std::function<void(const std::string&)> sink) {
        failure_sink_ = std::move(sink);
    }

    bool is_persistent() const { return store_.is_persistent(); }
    /// The saved values were loaded, but changes cannot be written back.
    bool is_read_only() const { return store_.is_read_only(); }
    const std::string& last_error() const { return store_.last_error(); }
    const std::string& last_note() const { return store_.last_note(); }
    KeyValueStore& store() { return store_; }

private:
    KeyValueStore store_;
    std::function<void(const std::string&)> failure_sink_;
};

/// The current engine's store.
inline Prefs& prefs() {
    return Prefs::of(Engine::current());
}

}  // namespace bw
