/*
 * Turns load requests into the active scene by three routes. A load() is only noted, and
 * apply_pending() carries it out through load_now(), which can also be called directly;
 * load_async() queues a background load that advance_async() moves on by one step per call. Each
 * route reads a JSON file, builds detached objects and ends in activate(), which swaps the world's
 * content. Build indices resolve only once read_build_order() has filled order_.
 */
#include "platform/core/scenes.h"

#include <charconv>

#include "platform/core/engine.h"
#include "platform/core/scene_builder.h"

namespace bw {

namespace fs = std::filesystem;

Scenes::Scenes(Engine& engine) : engine_(engine) {}
Scenes::~Scenes() = default;

// The old list is dropped before the file is read, so a failure does not bring it back; if entry 2
// is bad, names 0 and 1 stay in order_.
bool Scenes::read_build_order(std::string* error) {
    order_.clear();
    std::string file = (engine_.resources().assets_dir() / "build.json").string();
    std::string e;
    std::unique_ptr<Value> content = read_json_file(file, e);
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (!content) return fail(e);
    const Value* scenes = content->find("scenes");
    if (!scenes || !scenes->is_array())
        return fail(file + ": /scenes: expected a list of scene names");
    for (size_t i = 0; i < scenes->size(); ++i) {
        const Value& name = scenes->as_array()[i];
        if (!name.is_string() || name.as_string().empty())
            return fail(file + ": /scenes/" + std::to_string(i) +
                        ": expected a scene name, found " + name.describe());
        order_.push_back(name.as_string());
    }
    return true;
}

int Scenes::index_of(std::string_view name) const {
    for (size_t i = 0; i < order_.size(); ++i)
        if (order_[i] == name) return static_cast<int>(i);
    return -1;
}

fs::path Scenes::file_of(std::string_view name) const {
    return engine_.resources().assets_dir() / "scenes" / (std::string(name) + ".json");
}

void Scenes::load(std::string_view name) {
    // Overwrites an earlier request: of several made before apply_pending(), the last one wins.
    pending_ = std::string(name);
    has_pending_ = true;
}

void Scenes::load(int build_index) {
    if (build_index < 0 || build_index >= static_cast<int>(order_.size())) {
        debug_log().error("scene load: no scene at build index " + std::to_string(build_index));
        return;
    }
    load(order_[static_cast<size_t>(build_index)]);
}

void Scenes::apply_pending() {
    if (!has_pending_) return;
    // Cleared before loading, so a failed load is not retried and a load() made meanwhile waits
    // for the next call.
    has_pending_ = false;
    std::string error;
    if (!load_now(pending_, &error)) debug_log().error(error);
}

bool Scenes::load_now(std::string_view what, std::string* error) {
    // Copied because `what` may view pending_, which a load() made during activation would
    // overwrite.
    std::string name(what);
    fs::path file;
    int index = -1;
    auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    // Only text that is a number to its last character is an index: "2" means entry 2, "2b" is a
    // scene name.
    if (ec == std::errc() && p == name.data() + name.size()) {
        if (index < 0 || index >= static_cast<int>(order_.size())) {
            if (error) *error = "no scene at build index " + name;
            return false;
        }
        name = order_[static_cast<size_t>(index)];
        file = file_of(name);
    } else if (name.size() > 5 && name.substr(name.size() - 5) == ".json") {
        // "maps/cave.json" is opened as given and its scene is named "cave".
        file = name;
        name = fs::path(name).stem().string();
    } else {
        file = file_of(name);
    }
    std::error_code fec;
    if (!fs::is_regular_file(file, fec)) {
        if (error) *error = "no scene \"" + name + "\" (" + file.string() + ")";
        return false;
    }
    std::string e;
    std::unique_ptr<Value> content = read_json_file(file.string(), e);
    std::shared_ptr<SceneData> data;
    if (content) data = build_scene(engine_, *content, file.string(), e);
    if (!data) {
        if (error) *error = e;
        return false;
    }
    return activate(std::move(data), name);
}

bool Scenes::activate(std::shared_ptr<SceneData> data, const std::string& name) {
    World& world = engine_.world();
    world.destroy_scene_objects();
    // Set before attach(), so code that runs during it already reads the new scene's name and
    // index.
    active_name_ = name;
    active_index_ = index_of(name);
    ++activations_;
    world.attach(std::move(data->objects));
    return true;
}

std::shared_ptr<AsyncLoad> Scenes::load_async(std::string_view name) {
    auto op = std::make_shared<AsyncLoad>();
    op->target = std::string(name);
    async_.push_back(op);
    return op;
}

void Scenes::advance_async() {
    // One step a frame: read and build the scene, climb to 0.9, wait for activation.
    for (size_t i = 0; i < async_.size(); ++i) {
        // A counted reference, since a load_async() made during activate() can reallocate async_.
        std::shared_ptr<AsyncLoad> op = async_[i];
        if (op->done_) continue;
        ++op->frames;
        if (!op->staged && !op->failed_) {
            fs::path file = file_of(op->target);
            std::string e;
            std::unique_ptr<Value> content = read_json_file(file.string(), e);
            if (content) op->staged = build_scene(engine_, *content, file.string(), e);
            if (!op->staged) {
                debug_log().error("background load of \"" + op->target + "\": " + e);
                op->failed_ = true;
                op->done_ = true;
                continue;
            }
        }
        if (op->progress_ < 0.9f) {
            // Capped so the wait sits at exactly 0.9: calls one to three give 0.3, 0.6 and 0.9,
            // and the fourth is the earliest to activate.
            op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
            continue;
        }
        if (op->allow_) {
            op->progress_ = 1.0f;
            op->done_ = true;
            activate(op->staged, op->target);
            op->staged.reset();
        }
    }
    std::erase_if(async_, [](const std::shared_ptr<AsyncLoad>& op) { return op->done_; });
}

}  // namespace bw
