// The scene components of the render module: MeshFilter, MeshRenderer, Camera, Light and
// ParticleSystem. They work headless; the Graphics subsystem draws them in window mode.
// See docs/rendering.md.
#pragma once

namespace bw {

/// Registers MeshFilter, MeshRenderer, Camera, Light and ParticleSystem for scene files.
void register_render_types();

}  // namespace bw
