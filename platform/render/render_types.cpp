/*
 * Adds the render components to the type registry. The strings are the names scene files give as
 * "type", so changing one breaks files that use it.
 */
#include "platform/render/render_types.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace bw {

void register_render_types() {
    types().add<MeshFilter>("MeshFilter");
    types().add<MeshRenderer>("MeshRenderer");
    types().add<Camera>("Camera");
    types().add<Light>("Light");
    types().add<ParticleSystem>("ParticleSystem");
}

}  // namespace bw
