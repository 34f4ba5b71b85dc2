// MeshRenderer: draws its object's MeshFilter mesh, lit, with a material's colour, texture and
// texture offset.
//
//     { "type": "MeshRenderer", "color": [0.9, 0.6, 0.1], "texture": { "asset": "textures/road" },
//       "textureOffset": [0, 0.5], "material": "Road", "castShadows": true }
//
// Renderers with the same `material` name share one Material: the first to start makes it
// from its own authored values, the others take it as it is, and a change through any of them
// (or through Materials::find) shows on all. A renderer without a material name has its own.
// Joining happens in the renderer's creation step; until then (while a scene is read, or on an
// object that was never active) its values are its own. A shared material lives while some
// renderer uses it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/render/render_assets.h"

namespace bw {

struct Material {
    Color color = Color::white();
    TextureAsset texture;  ///< none: untextured
    Vec2 texture_offset;  ///< added to the mesh UVs ("main texture offset"); may change every frame
};

/// The engine's shared materials by name.
class Materials : public Subsystem {
public:
    /// The engine's materials, added on first use.
    static Materials& of(Engine& engine);

    /// The shared material of that name, or nullptr when no renderer uses it.
    Material* find(std::string_view name) const;
    /// The material of that name, made from `initial` when there is none yet.
    std::shared_ptr<Material> share(const std::string& name, std::shared_ptr<Material> initial);

private:
    mutable std::map<std::string, std::weak_ptr<Material>, std::less<>> by_name_;
};

class MeshRenderer : public Component {
public:
    bool castShadows = true;

    static void describe(Describe<MeshRenderer>& d);
    MeshRenderer();

    /// The material drawn: the shared one of `material_name()`, or this renderer's own.
    Material& material();
    const Material& material() const;
    const std::string& material_name() const { return material_name_; }
    /// Joins (or leaves, with an empty name) a shared material; keeps the current values
    /// when the new name has no material yet.
    void set_material_name(std::string name);

    /// Drawn by a camera that sees it: enabled, on an active object, with a MeshFilter that
    /// has a mesh.
    bool is_drawn() const;

    /// Kept by the drawing code: the object's pose version when last drawn and the frames
    /// drawn since it changed (what moves lately casts into the small shadow map).
    struct DrawState {
        std::uint64_t pose_version = 0;
        int still_frames = 0;
    };
    DrawState& draw_state() { return draw_state_; }

    // The material's values, as scene files and scripts see them.
    Color color() const { return material().color; }
    void set_color(Color c) { material().color = c; }
    TextureAsset texture() const { return material().texture; }
    void set_texture(TextureAsset t) { material().texture = std::move(t); }
    Vec2 texture_offset() const { return material().texture_offset; }
    void set_texture_offset(Vec2 o) { material().texture_offset = o; }

protected:
    void awake() override;

private:
    bool enabled_field() const { return enabled(); }
    void set_enabled_field(bool on) { set_enabled(on); }
    void bind();
    std::shared_ptr<Material> material_;
    std::string material_name_;
    bool bound_ = false;
    bool awake_ = false;  // values authored before the creation step stay the renderer's own
    DrawState draw_state_;
};

}  // namespace bw
