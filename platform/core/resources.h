// Resources: the assets folder, object templates by resource path, and loaders of the
// asset kinds of other modules (clips, textures, fonts).
//
// A template is assets/resources/PATH.json; a folder path loads every template in it in
// file-name order. Assets are named by their path relative to the assets folder without
// extension ("sounds/click" is assets/sounds/click.wav).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/value.h"

namespace bw {

class Engine;
class GameObject;
class Transform;

/// A parsed object template file.
struct Template {
    std::string path;  // resource path, "Shop/Bikes/Truck"
    std::string file;  // file it came from, for error messages
    Value content;     // the whole file: { "objects": [ ... ] }
};
using TemplateRef = std::shared_ptr<const Template>;

/// Where a template's instance starts, given to its root before its creation steps; what is
/// not given keeps the template's own value.
struct InstancePlacement {
    std::optional<Vec3> position;     ///< world position
    std::optional<Quat> rotation;     ///< world rotation
    std::optional<Vec3> local_scale;  ///< local scale of the root
};

class Resources {
public:
    Resources(Engine& engine, std::filesystem::path assets_dir);

    const std::filesystem::path& assets_dir() const { return dir_; }
    /// File of an asset path with one of the given extensions (first that exists), or empty.
    std::filesystem::path find_file(std::string_view asset_path,
                                    std::initializer_list<const char*> extensions) const;

    /// Template at a resource path; nullptr with `error` set when missing or malformed.
    TemplateRef load_template(std::string_view resource_path, std::string* error = nullptr);
    /// Every template in a resource folder, in file-name order.
    std::vector<TemplateRef> load_folder(std::string_view resource_path,
                                         std::string* error = nullptr);
    /// Makes live objects from a template under `parent` (scene root when null); creation
    /// and enable steps run at once. Returns the root, or nullptr (error in `error`).
    GameObject* instantiate(const Template& t, Transform* parent = nullptr,
                            std::string* error = nullptr);
    /// The same with the root placed as `at` says before its creation steps run, so that
    /// what it makes then (a rigid body and its colliders) starts there at that size.
    GameObject* instantiate(const Template& t, const InstancePlacement& at,
                            Transform* parent = nullptr, std::string* error = nullptr);

    /// Registers how assets of type T are loaded from a path relative to the assets folder.
    template <class T>
    void register_loader(
        std::function<std::shared_ptr<T>(Resources&, std::string_view path, std::string& error)>
            loader) {
        loaders_[typeid(T)] = [loader](Resources& r, std::string_view p, std::string& e) {
            return std::static_pointer_cast<void>(loader(r, p, e));
        };
    }
    /// Whether a loader for assets of type T is registered.
    template <class T>
    bool has_loader() const {
        return loaders_.count(typeid(T)) != 0;
    }
    /// Loads (once) and returns an asset of type T, or nullptr with `error` set.
    template <class T>
    std::shared_ptr<T> load(std::string_view path, std::string* error = nullptr) {
        return std::static_pointer_cast<T>(load_any(typeid(T), path, error));
    }
    void clear_cache();

private:
    GameObject* instantiate_placed(const Template& t, const InstancePlacement* at,
                                   Transform* parent, std::string* error);
    std::shared_ptr<void> load_any(std::type_index type, std::string_view path, std::string* error);

    Engine& engine_;
    std::filesystem::path dir_;
    std::map<std::string, TemplateRef, std::less<>> templates_;
    std::map<std::type_index,
             std::function<std::shared_ptr<void>(Resources&, std::string_view, std::string&)>>
        loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
};

}  // namespace bw
