// Scenes: the build order (assets/build.json), loading by name, index or file, carried
// out at the end of the frame, and background loads with activation held back.
#pragma once

#include <cstdint>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

class Engine;
class GameObject;
class SceneData;

/// A background scene load. Its progress rises from 0 to 0.9 while the scene is read;
/// it stays there until activation is allowed, then the scene replaces the current one
/// at the end of the frame and progress becomes 1.
class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool is_done() const { return done_; }
    bool failed() const { return failed_; }
    bool allow_activation() const { return allow_; }
    void set_allow_activation(bool allow) { allow_ = allow; }

private:
    friend class Scenes;
    std::string target;
    int frames = 0;
    float progress_ = 0;
    bool allow_ = true;
    bool done_ = false;
    bool failed_ = false;
    std::shared_ptr<SceneData> staged;
};

class Scenes {
public:
    explicit Scenes(Engine& engine);
    ~Scenes();

    /// Reads assets/build.json; returns false with `error` set when it is malformed.
    bool read_build_order(std::string* error);
    const std::vector<std::string>& build_order() const { return order_; }
    /// Build index of a scene name, or -1.
    int index_of(std::string_view name) const;

    /// Loads a scene by name at the end of this frame (replacing the current one).
    void load(std::string_view name);
    void load(int build_index);
    /// Loads a scene by name, build index or file path at once. Returns false with the
    /// one-line error set when it cannot be loaded; the current scene is then unchanged.
    bool load_now(std::string_view name_index_or_file, std::string* error = nullptr);
    /// Starts a background load of a scene by name.
    std::shared_ptr<AsyncLoad> load_async(std::string_view name);

    const std::string& active_name() const { return active_name_; }
    /// Build index of the active scene, or -1 for a scene outside the build order.
    int active_index() const { return active_index_; }

    /// Frame step 1: carries out a load asked for during the last frame.
    void apply_pending();
    /// Advances background loads (once a frame, at its end).
    void advance_async();

    /// Counts the scenes made active so far (a scene load, or a background load activated).
    uint64_t activations() const { return activations_; }

private:
    std::filesystem::path file_of(std::string_view name) const;
    bool activate(std::shared_ptr<SceneData> data, const std::string& name);

    Engine& engine_;
    std::vector<std::string> order_;
    std::string pending_;
    bool has_pending_ = false;
    std::vector<std::shared_ptr<AsyncLoad>> async_;
    std::string active_name_;
    int active_index_ = -1;
    uint64_t activations_ = 0;
};

}  // namespace bw
