/*
 * Lets renderers share materials by name and decides when a renderer joins one. Each renderer
 * starts with a Material of its own; awake calls bind, which offers that object to share and takes
 * back whichever one holds the name. Materials keeps weak pointers, so the renderers own the
 * materials.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/mesh_filter.h"

namespace bw {

Materials& Materials::of(Engine& engine) {
    if (Materials* m = engine.find<Materials>()) return *m;
    return engine.add(std::make_unique<Materials>());
}

Material* Materials::find(std::string_view name) const {
    auto it = by_name_.find(name);
    if (it == by_name_.end()) return nullptr;
    std::shared_ptr<Material> m = it->second.lock();
    if (!m) {
        // Drops the expired entry during lookup, which is why the map is mutable.
        by_name_.erase(it);
        return nullptr;
    }
    return m.get();  // kept alive by the renderers that share it
}

std::shared_ptr<Material> Materials::share(const std::string& name,
                                           std::shared_ptr<Material> initial) {
    auto& slot = by_name_[name];
    // A live material wins and the caller's initial is ignored. An expired slot is filled again
    // like a new one.
    if (std::shared_ptr<Material> m = slot.lock()) return m;
    slot = initial;
    return initial;
}

void MeshRenderer::describe(Describe<MeshRenderer>& d) {
    d.property("enabled", &MeshRenderer::enabled_field, &MeshRenderer::set_enabled_field)
        .property("color", &MeshRenderer::color, &MeshRenderer::set_color)
        .property("texture", &MeshRenderer::texture, &MeshRenderer::set_texture)
        .property("textureOffset", &MeshRenderer::texture_offset, &MeshRenderer::set_texture_offset)
        .property("material", &MeshRenderer::material_name, &MeshRenderer::set_material_name)
        .field("castShadows", &MeshRenderer::castShadows);
}

MeshRenderer::MeshRenderer() : material_(std::make_shared<Material>()) {}

void MeshRenderer::awake() {
    awake_ = true;
    bind();
}

void MeshRenderer::bind() {
    if (bound_) return;
    // Set for unnamed renderers too: bound means the name has been dealt with, not that a material
    // is shared.
    bound_ = true;
    if (!material_name_.empty())
        material_ = Materials::of(engine()).share(material_name_, material_);
}

Material& MeshRenderer::material() {
    if (!bound_ && awake_) bind();
    return *material_;
}

const Material& MeshRenderer::material() const {
    return *material_;
}

bool MeshRenderer::is_drawn() const {
    if (!is_active_and_enabled()) return false;
    const MeshFilter* filter = game_object().get_component<MeshFilter>();
    return filter && filter->mesh_data();
}

void MeshRenderer::set_material_name(std::string name) {
    if (name == material_name_) return;
    // Leaves the shared material by copying its values. Without the copy, going from "Road" to an
    // unused "Wall" would register the same object under both names, and a change to one would
    // show on the other.
    if (bound_ && !material_name_.empty()) material_ = std::make_shared<Material>(*material_);
    material_name_ = std::move(name);
    bound_ = false;
    if (awake_) bind();
}

}  // namespace bw
