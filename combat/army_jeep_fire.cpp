/*
 * Turns a press of the fire button into a flash, a button image change, a sound and a delayed
 * projectile, each timed by its own sequence so that none waits for another. The press also sets
 * isFire, which the next update consumes to cast one aiming ray. The ray and the projectile are
 * independent: the ray just records a point, and the projectile flies on its own velocity. The
 * projectile's template is loaded once at start and checked again when a shot is due.
 */
#include "combat/army_jeep_fire.h"

#include "gameplay/constants.h"
#include "gameplay/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace bw {

namespace {
constexpr const char* kBulletTemplate = "Bulletttt";
constexpr double kFlashSeconds = 0.09;
constexpr double kPressedSeconds = 0.1;
// Shorter than the flash, so the projectile appears while the spark from the same press is still
// due to show.
constexpr float kShotDelay = 0.05f;
}  // namespace

// Fields and the button handler are registered under these strings, so renaming a C++ member need
// not change them. `bullet` and `hit` are not registered; they are filled at run time.
void ArmyJeepFire::describe(Describe<ArmyJeepFire>& d) {
    d.field("isFire", &ArmyJeepFire::isFire)
        .field("spark", &ArmyJeepFire::spark)
        .field("instantiatedBullet", &ArmyJeepFire::instantiatedBullet)
        .field("muzzleTransform", &ArmyJeepFire::muzzleTransform)
        .field("fireBtn", &ArmyJeepFire::fireBtn)
        .field("bulletFirePosition", &ArmyJeepFire::bulletFirePosition)
        .field("fireSprite", &ArmyJeepFire::fireSprite)
        .field("firePressed", &ArmyJeepFire::firePressed)
        .field("sound", &ArmyJeepFire::sound)
        .field("HitPosition", &ArmyJeepFire::HitPosition)
        .field("bulletRotation", &ArmyJeepFire::bulletRotation)
        .method("FireBtnClick", &ArmyJeepFire::FireBtnClick);
}

// A failed load is logged once here and leaves `bullet` empty; delayed_shot then ends without
// making anything, while flash and sound still work.
void ArmyJeepFire::on_start() {
    std::string error;
    bullet = engine().resources().load_template(kBulletTemplate, &error);
    if (!bullet) debug_log().error("ArmyJeepFire: " + error);
}

void ArmyJeepFire::FireBtnClick() {
    if (!Constants::gameStart) return;
    isFire = true;
    set_active(spark, true);
    start(flash());
    start(pressed_image());
    if (SoundManager* s = sound.get()) s->FireSound();
    start(delayed_shot(kShotDelay));
}

Sequence ArmyJeepFire::flash() {
    co_await seconds(kFlashSeconds);
    set_active(spark, false);
}

// The Image is looked up again after the wait instead of keeping the pointer, because the button
// or its component may be gone by then.
Sequence ArmyJeepFire::pressed_image() {
    Image* image = fireBtn ? fireBtn->get_component<Image>() : nullptr;
    if (image) image->sprite = firePressed;
    co_await seconds(kPressedSeconds);
    if (fireBtn)
        if (Image* i = fireBtn->get_component<Image>()) i->sprite = fireSprite;
}

// The spawn point is read after the wait, so a moving jeep fires from where the gun is at that
// moment, not from where it was at the press.
Sequence ArmyJeepFire::delayed_shot(float delay) {
    co_await seconds(delay);
    const Transform* from = bulletFirePosition.get();
    if (!bullet || !from) co_return;
    InstancePlacement at;
    at.position = from->position();
    at.rotation = from->rotation();
    std::string error;
    GameObject* made = engine().resources().instantiate(*bullet, at, nullptr, &error);
    if (!made) {
        debug_log().error("ArmyJeepFire: " + error);
        co_return;
    }
    // A template without a Rigidbody still yields a projectile, but one that gets no velocity
    // here.
    if (auto* body = made->get_component<Rigidbody>())
        body->set_velocity(from->forward() * kBulletSpeed);
    instantiatedBullet = Ref<GameObject>(made);
}

void ArmyJeepFire::update() {
    if (isFire) {
        const Transform& t = transform();
        // `hit` is replaced by each ray, even one that finds nothing, whereas HitPosition keeps
        // its last value until another enemy is hit.
        hit = Physics::of(engine()).raycast(t.position(), t.forward(), kAimRange);
        if (hit && hit->collider && hit->collider->game_object().compare_tag("enemy"))
            HitPosition = hit->point;
        engine().debug_draw().ray(t.position(), t.forward(), kAimRange, Color{1, 0, 0, 1});
    }
    // Cleared after use, so a press gives one ray; several presses before the same update share
    // it.
    isFire = false;
}

}  // namespace bw
