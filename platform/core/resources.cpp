/*
 * Loads files below the assets folder and turns templates into live objects. Templates and typed
 * assets have separate caches, filled only on success, so a failed load is tried afresh on the
 * next call. Instantiating builds a detached set of objects with build_scene, parents and places
 * its root, and only then attaches the set to the engine's world.
 */
#include "platform/core/resources.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_builder.h"

namespace bw {

namespace fs = std::filesystem;

Resources::Resources(Engine& engine, fs::path assets_dir)
    : engine_(engine), dir_(std::move(assets_dir)) {}

fs::path Resources::find_file(std::string_view asset_path,
                              std::initializer_list<const char*> extensions) const {
    std::error_code ec;
    for (const char* ext : extensions) {
        // The extension is appended as it stands, so it must bring its own dot: "sounds/click" and
        // ".wav" give "sounds/click.wav".
        fs::path p = dir_ / (std::string(asset_path) + ext);
        if (fs::is_regular_file(p, ec)) return p;
    }
    return {};
}

TemplateRef Resources::load_template(std::string_view resource_path, std::string* error) {
    std::string key(resource_path);
    // Trailing slashes go first so that "Shop" and "Shop/" share one cache entry.
    while (!key.empty() && key.back() == '/')
        key.pop_back();
    if (auto it = templates_.find(key); it != templates_.end()) return it->second;
    // Checking after the cache lookup is enough, because a key refused here never gets as far as
    // being stored.
    if (key.empty() || key.find("..") != std::string::npos) {
        if (error) *error = "bad template path \"" + key + "\"";
        return nullptr;
    }
    fs::path file = dir_ / "resources" / (key + ".json");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        if (error) *error = "no template \"" + key + "\" (" + file.string() + ")";
        return nullptr;
    }
    std::string parse_error;
    std::unique_ptr<Value> content = read_json_file(file.string(), parse_error);
    if (!content) {
        if (error) *error = parse_error;
        return nullptr;
    }
    auto t = std::make_shared<Template>(Template{key, file.string(), std::move(*content)});
    templates_[key] = t;
    return t;
}

std::vector<TemplateRef> Resources::load_folder(std::string_view resource_path,
                                                std::string* error) {
    std::string key(resource_path);
    // An empty key is allowed here, unlike in load_template, and means the resources folder
    // itself.
    while (!key.empty() && key.back() == '/')
        key.pop_back();
    std::vector<TemplateRef> out;
    fs::path folder = dir_ / "resources" / key;
    std::error_code ec;
    if (key.find("..") != std::string::npos || !fs::is_directory(folder, ec)) {
        if (error) *error = "no resource folder \"" + key + "\" (" + folder.string() + ")";
        return out;
    }
    std::vector<std::string> names;
    // Subfolders are not entered; only the .json files directly in the folder count.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    // Directory iteration has no defined order, so sorting is what makes the result the same on
    // each run.
    std::sort(names.begin(), names.end());
    for (const auto& n : names) {
        std::string e;
        TemplateRef t = load_template(key.empty() ? n : key + "/" + n, &e);
        if (!t) {
            if (error) *error = e;
            // One bad template discards the whole list, including those already loaded, though
            // these stay in the cache.
            return {};
        }
        out.push_back(std::move(t));
    }
    return out;
}

GameObject* Resources::instantiate(const Template& t, Transform* parent, std::string* error) {
    return instantiate_placed(t, nullptr, parent, error);
}

GameObject* Resources::instantiate(const Template& t, const InstancePlacement& at,
                                   Transform* parent, std::string* error) {
    return instantiate_placed(t, &at, parent, error);
}

GameObject* Resources::instantiate_placed(const Template& t, const InstancePlacement* at,
                                          Transform* parent, std::string* error) {
    std::string e;
    std::shared_ptr<SceneData> data = build_scene(engine_, t.content, t.file, e);
    if (!data) {
        if (error) *error = e;
        return nullptr;
    }
    // On this failure `data` goes out of scope with the objects it owns, and nothing has reached
    // the world.
    if (data->roots.size() != 1) {
        if (error) *error = t.file + ": a template must have exactly one root object";
        return nullptr;
    }
    GameObject* root = data->roots.front();
    World& world = engine_.world();
    if (parent) {
        // Parent before attaching, so the creation steps see the final hierarchy.
        root->transform().set_parent(parent, false);
    }
    // Placement comes after parenting because position and rotation are world values, which would
    // shift if the parent were set later. It comes before attach so that the creation steps find
    // the root in place.
    if (at) {
        Transform& root_t = root->transform();
        if (at->position) root_t.set_position(*at->position);
        if (at->rotation) root_t.set_rotation(*at->rotation);
        if (at->local_scale) root_t.set_local_scale(*at->local_scale);
    }
    // Ownership of the objects passes to the world here; `root` stays valid because moving the
    // owning pointers doesn't move the objects.
    world.attach(std::move(data->objects));
    return root;
}

std::shared_ptr<void> Resources::load_any(std::type_index type, std::string_view path,
                                          std::string* error) {
    // The type is part of the key, so one path can hold a separate asset for each type. It also
    // makes the cast back from void in load<T> correct.
    auto key = std::make_pair(type, std::string(path));
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto loader = loaders_.find(type);
    if (loader == loaders_.end()) {
        if (error) *error = "no loader for assets like \"" + std::string(path) + "\"";
        return nullptr;
    }
    std::string e;
    std::shared_ptr<void> asset = loader->second(*this, path, e);
    if (!asset) {
        if (error) *error = e.empty() ? "cannot load \"" + std::string(path) + "\"" : e;
        return nullptr;
    }
    cache_[key] = asset;
    return asset;
}

// Assets still held by callers live on, but the next load reads the file again and gives a
// different object. Registered loaders are kept.
void Resources::clear_cache() {
    templates_.clear();
    cache_.clear();
}

}  // namespace bw
