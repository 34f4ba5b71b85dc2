// Object paths: "/Root/Child" from the scene root, "./Child" and "." from an object;
// "Name[2]" is the third object of that name among its siblings.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bw {

class GameObject;

struct PathSegment {
    std::string name;
    int index = 0;  // among the siblings of that name
};

/// Splits a path into segments; false with `error` set when it is malformed.
bool parse_path(std::string_view path, bool& relative, std::vector<PathSegment>& out,
                std::string& error);

/// Finds the object a path names among `roots` (absolute) or from `self` (relative),
/// inactive objects included. nullptr with `error` set when there is none.
GameObject* resolve_path(const std::vector<GameObject*>& roots, GameObject* self,
                         std::string_view path, std::string& error);
GameObject* resolve_segments(const std::vector<GameObject*>& roots, GameObject* start,
                             const std::vector<PathSegment>& segments, std::string& error);

/// A fixed list of roots indexed by name, for resolving many paths against it (scene
/// loading). The roots must keep their names while the index is used.
class RootIndex {
public:
    RootIndex() = default;
    explicit RootIndex(const std::vector<GameObject*>& roots);
    /// The root a segment names (skipping destroyed ones), or nullptr.
    GameObject* pick(const PathSegment& segment) const;

private:
    std::unordered_map<std::string_view, std::vector<GameObject*>> by_name_;
};

/// resolve_path with the roots taken from an index; same results and errors.
GameObject* resolve_path(const RootIndex& roots, GameObject* self, std::string_view path,
                         std::string& error);

}  // namespace bw
