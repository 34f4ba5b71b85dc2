// MeshSource: what a component that carries a mesh offers to others that need its shape
// (a convex mesh collider), without depending on the renderer.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace bw {

class MeshSource {
public:
    virtual ~MeshSource() = default;
    /// Vertex positions in the object's local space; empty when there is no mesh.
    virtual std::vector<Vec3> mesh_points() const = 0;
};

}  // namespace bw
