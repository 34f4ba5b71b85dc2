// ArmyJeepFire: the gun mounted on the jeep. The fire button (FireBtnClick) acts only while
// Constants.gameStart holds: the muzzle flash shows for 0.09 s, the button shows its pressed
// image for 0.1 s, the shot sounds, and 0.05 s after the press a projectile is made from the
// template "Bulletttt" at `bulletFirePosition`, flying along its forward axis at 100 m/s.
// In the frame after a shot a ray from the gun along its forward axis (at most 90 m)
// records where it hit an object tagged "enemy" (HitPosition). All waits are game time;
// presses in quick succession overlap, one projectile each.
#pragma once

#include <optional>

#include "platform/core/describe.h"
#include "platform/core/resources.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/graphics.h"

namespace bw {

class SoundManager;

class ArmyJeepFire : public Component {
public:
    bool isFire = false;            ///< a shot was fired since the last frame
    std::optional<RaycastHit> hit;  ///< the last aiming ray's hit
    Ref<GameObject> spark;          ///< the muzzle flash
    Ref<GameObject> instantiatedBullet;
    Ref<Transform> muzzleTransform;  // not used
    Ref<GameObject> fireBtn;         ///< the fire button, whose Image shows the sprites
    Ref<Transform> bulletFirePosition;
    UiAsset fireSprite, firePressed;
    Ref<SoundManager> sound;
    TemplateRef bullet;                     ///< the projectile, loaded from "Bulletttt" at start
    Vec3 HitPosition;                       ///< the last point the aiming ray hit an "enemy"
    Quat bulletRotation{0.7f, 0, 0, 0.7f};  // not used

    /// Projectile speed along the spawn point's forward axis, m/s.
    static constexpr float kBulletSpeed = 100;
    /// Length of the aiming ray, m.
    static constexpr float kAimRange = 90;

    void FireBtnClick();

    static void describe(Describe<ArmyJeepFire>& d);

protected:
    void on_start() override;
    void update() override;

private:
    Sequence flash();
    Sequence pressed_image();
    Sequence delayed_shot(float delay);
};

}  // namespace bw
