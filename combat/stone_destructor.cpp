/*
 * A hit by an object tagged "bullet" starts a sequence that swaps the stone for one rigid body per
 * mesh triangle, then waits in slow motion before removing the stone. The split_ flag is set
 * before any piece is built, so a further hit or a call through the bound method adds nothing. The
 * slowdown acts on the engine's clock, not on this stone alone.
 */
#include "combat/stone_destructor.h"

#include <algorithm>
#include <memory>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace bw {

namespace {
// A triangle is flat: its box keeps this thickness (in the piece's own units).
constexpr float kMinBoxSize = 0.05f;

// One generator with a fixed seed serves every stone, so the random lifetimes follow the same
// series in each run.
std::minstd_rand& piece_random() {
    static std::minstd_rand generator(20261224u);
    return generator;
}
}  // namespace

void stoneDestructor::describe(Describe<stoneDestructor>& d) {
    d.field("adjustScale", &stoneDestructor::adjustScale)
        .read_only("split", &stoneDestructor::is_split)
        .method("SplitMesh", &stoneDestructor::SplitMesh);
}

void stoneDestructor::on_collision_enter(const Collision& collision) {
    const GameObject* other = collision.game_object;
    debug_log().info("stone hit by \"" + (other ? other->tag() : std::string("?")) + "\"");
    if (other && other->compare_tag("bullet") && !split_) start(SplitMesh());
}

Sequence stoneDestructor::SplitMesh() {
    if (split_) co_return;
    split_ = true;
    const MeshFilter* filter = game_object().get_component<MeshFilter>();
    MeshRenderer* renderer = game_object().get_component<MeshRenderer>();
    const std::shared_ptr<const MeshData> mesh = filter ? filter->mesh_data() : nullptr;
    const Transform& stone = transform();
    const Vec3 position = stone.position();
    const Quat rotation = stone.rotation();
    // A stone of local scale 1800 gives pieces of scale 2.
    const Vec3 scale = stone.local_scale() / kScaleDivisor;
    std::uniform_real_distribution<float> spread(0.0f, kPieceLifetimeSpread);
    // With no mesh the count is 0: no piece appears, but the slow motion and the removal still
    // follow.
    const std::size_t triangles = mesh ? mesh->triangle_count() : 0;
    for (std::size_t i = 0; i < triangles; ++i) {
        auto piece_mesh = std::make_shared<MeshData>(triangle_mesh(*mesh, i));
        // A skipped triangle leaves a gap in the piece names, which use i.
        if (piece_mesh->positions.empty()) continue;
        GameObject& piece = world().create_object("Triangle " + std::to_string(i));
        // Hidden while its parts are put together: the collider and the body are made at
        // once from the finished piece when it is shown.
        piece.set_active(false);
        piece.transform().set_position(position);
        piece.transform().set_rotation(rotation);
        piece.transform().set_local_scale(scale);
        auto& draw = piece.add_component<MeshRenderer>();
        if (renderer) {
            draw.set_color(renderer->color());
            draw.set_texture(renderer->texture());
        }
        piece.add_component<MeshFilter>().set_mesh(piece_mesh);
        Vec3 lo, hi;
        piece_mesh->bounds(&lo, &hi);
        auto& box = piece.add_component<BoxCollider>();
        // A triangle lying wholly in the plane z = 2 has no depth, so its box gets 0.05 there,
        // still centred on z = 2.
        box.size = {std::max(hi.x - lo.x, kMinBoxSize), std::max(hi.y - lo.y, kMinBoxSize),
                    std::max(hi.z - lo.z, kMinBoxSize)};
        box.center = (lo + hi) * 0.5f;
        auto& body = piece.add_component<Rigidbody>();
        piece.set_active(true);
        body.add_explosion_force(kExplosionForce, position, kExplosionRadius);
        world().destroy(&piece, kPieceLifetime + spread(piece_random()));
    }
    // The stone is only hidden for now, because the steps after the wait still use it.
    if (renderer) renderer->set_enabled(false);
    engine().time().set_time_scale(kSlowMotion);
    co_await seconds(kSlowMotionSeconds);
    engine().time().set_time_scale(1);
    world().destroy(&game_object());
}

}  // namespace bw
