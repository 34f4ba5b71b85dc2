// Builds scene objects from the content of a scene or template file.
//
// The objects are made detached: nothing runs and the world does not see them until the
// whole file has been read and every reference resolved. A file with any error yields no
// objects at all, so a failed load never half-loads a scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace bw {

class Engine;
class GameObject;

class SceneData {
public:
    /// Every built object, parents before children; roots are those without a parent.
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<GameObject*> roots;
};

/// Builds the objects of `content` ({"objects": [...]}) read from `file`. Returns nullptr
/// with the one-line `error` ("file: /json/path: what was expected") on failure.
std::shared_ptr<SceneData> build_scene(Engine& engine, const Value& content,
                                       const std::string& file, std::string& error);

/// Reads and parses a JSON file; nullptr with `error` ("file: line L, column C: ...").
std::unique_ptr<Value> read_json_file(const std::string& file, std::string& error);

}  // namespace bw
