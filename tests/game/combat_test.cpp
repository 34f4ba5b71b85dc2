// The jeep's gun and its projectiles, enemy and player health, and the stone that breaks into
// its triangles; and that nothing they make outlives the level.
#include "combat/army_jeep_fire.h"

#include <cmath>

#include "combat/bullet_destroyer.h"
#include "combat/enemy_life.h"
#include "combat/player_life.h"
#include "combat/stone_destructor.h"
#include "gameplay/constants.h"
#include "gameplay/game_complete_script.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphics.h"
#include "tests/machines/site_fixture.h"

namespace bw::test {
namespace {

// The gun stands at the origin, 1 m up, with the drum 20 m ahead, the wall 20 m behind, the enemy
// 30 m to one side and the stone 30 m to the other, so a shot at 45 degrees meets nothing. The
// holder's scale is 1/900, which makes the stone's 900 x 1800 x 900 a world scale of 1 x 2 x 1;
// the pieces are checked against that.
constexpr const char* kRange = R"(
    {"name": "SoundManager", "components": [{"type": "AudioSource", "playOnAwake": false},
        {"type": "SoundManager", "source": {"ref": "."}, "BlastSound": {"asset": "sounds/blast"},
         "firesound": {"asset": "sounds/shot"}}]},
    {"name": "Game", "components": [{"type": "GameCompleteScript",
        "levelfail": {"ref": "/Game/Failed"}}], "children": [{"name": "Failed", "active": false}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Fire", "components": [{"type": "Rect"}, {"type": "Image", "sprite": {"asset": "sprites/fire"}}]},
        {"name": "Health", "components": [{"type": "Rect"}, {"type": "Image"},
            {"type": "PlayerLife", "playerlife": {"ref": "."}, "gamecond": {"ref": "/Game"}}]}]},
    {"name": "Gun", "position": [0, 1, 0], "components": [{"type": "ArmyJeepFire",
        "spark": {"ref": "./Spark"}, "fireBtn": {"ref": "/Hud/Fire"},
        "bulletFirePosition": {"ref": "./Muzzle"}, "fireSprite": {"asset": "sprites/fire"},
        "firePressed": {"asset": "sprites/fire_pressed"}, "sound": {"ref": "/SoundManager"}}],
     "children": [{"name": "Spark", "active": false}, {"name": "Muzzle", "position": [0, 0, 1]}]},
    {"name": "Drum", "tag": "Drum", "position": [0, 1, 20], "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]},
    {"name": "Wall", "position": [0, 1, -20], "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]},
    {"name": "Enemy", "tag": "enemy1", "position": [30, 0, 0], "components": [
        {"type": "BoxCollider"},
        {"type": "EnemyLife", "enemylife": {"ref": "./Bar"}, "sound": {"ref": "/SoundManager"}}],
     "children": [{"name": "Bar", "position": [0, 2, 0]}]},
    {"name": "Holder", "position": [-30, 5, 0], "scale": [0.00111111111, 0.00111111111, 0.00111111111],
     "children": [{"name": "Stone", "rotation": [0, 30, 0], "scale": [900, 1800, 900], "components": [
        {"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "color": [0.5, 0.4, 0.3]},
        {"type": "BoxCollider"}, {"type": "stoneDestructor"}]}]})";

// Loads the range anew for each test and writes the templates that the weapons create by name.
// Most tests then press the fire button or hand a component a made-up collision, and step the time
// themselves.
class CombatTest : public SiteTest {
protected:
    void SetUp() override {
        SiteTest::SetUp();
        wav("blast", 1.0);
        wav("shot", 0.3);
        // The tests compare sprite paths only, so the contents need not be an image.
        write("sprites/fire.png", "not read");
        write("sprites/fire_pressed.png", "not read");
        // Gravity is off, so a projectile flies level and its vertical speed can be checked
        // against zero.
        write("resources/Bulletttt.json",
              R"({"objects": [{"name": "Bulletttt", "tag": "bullet", "components": [
                  {"type": "Rigidbody", "useGravity": false, "mass": 0.2},
                  {"type": "CapsuleCollider", "radius": 0.15, "height": 2.5, "direction": 2},
                  {"type": "BulletDestroyer"}, {"type": "bulletMovement"}]}]})");
        // The explosion removes itself after 2 s; no test has to clean it up, but a test that
        // counts explosions has to allow for it.
        write(
            "resources/Exploson2.json",
            R"({"objects": [{"name": "Exploson2", "components": [{"type": "Lifetime", "seconds": 2}]}]})");
        write("resources/Afterburner.json", R"({"objects": [{"name": "Afterburner"}]})");
        write("scenes/B.json", R"({"objects": [{"name": "Elsewhere"}]})");
        load_machines(kRange);
        // These flags are static and outlive the engine of a test, so they are set here and put
        // back in TearDown; otherwise a crash or an unstarted game would leak into the next test.
        Constants::gameStart = true;
        Constants::BikeCrash = false;
    }
    void TearDown() override {
        Constants::gameStart = true;
        Constants::BikeCrash = false;
        SiteTest::TearDown();
    }
    // Matches the start of the name, so "Triangle " covers all the numbered pieces. Objects
    // already marked as destroyed but not yet removed are left out.
    int count_named(const std::string& prefix) {
        int n = 0;
        engine().world().for_each_object(
            [&](GameObject& o) { n += o.name().rfind(prefix, 0) == 0 && !o.is_destroyed(); });
        return n;
    }
    void fire() { call("/Gun", "ArmyJeepFire", "FireBtnClick"); }
    // Turns the whole gun about the vertical axis, in degrees; the muzzle is its child and turns
    // with it.
    void aim(float yaw) { object("/Gun").transform().set_local_euler_angles({0, yaw, 0}); }
    std::string fire_sprite() { return comp<Image>("/Hud/Fire").sprite.path; }
    float health() { return object("/Hud/Health").transform().local_scale().x; }
    // Builds a contact by hand with just the collider and the object, so a handler can be called
    // without physics bringing the two together.
    Collision hit_by(const char* path) {
        Collision c;
        c.collider = &collider(path);
        c.game_object = &object(path);
        return c;
    }
};

TEST_F(CombatTest, TheGunDoesNothingBeforeTheGameHasStarted) {
    Constants::gameStart = false;
    fire();
    // Longer than the 0.05 s between a press and its projectile, so a late shot would show as
    // well.
    advance(0.2);
    EXPECT_FALSE(shown("/Gun/Spark"));
    EXPECT_FALSE(at("/SoundManager").is_playing_clip("shot"));
    EXPECT_EQ(count_named("Bulletttt"), 0);
    EXPECT_EQ(fire_sprite(), "sprites/fire");
}

TEST_F(CombatTest, AShotFlashesPressesTheButtonSoundsAndFiresAProjectileAMomentLater) {
    aim(45);  // nothing on that side
    const double t0 = engine().time().time();
    fire();
    EXPECT_TRUE(shown("/Gun/Spark"));
    EXPECT_EQ(fire_sprite(), "sprites/fire_pressed");
    EXPECT_TRUE(at("/SoundManager").is_playing_clip("shot"));
    auto since = [&] { return engine().time().time() - t0; };
    GameObject* bullet = nullptr;
    // Zero stands for "not seen yet", so each time is written once, at the first frame that shows
    // the change.
    double made_at = 0, flash_off = 0, sprite_back = 0;
    while (since() < 0.3) {
        frame();
        if (!bullet && (bullet = engine().world().find("Bulletttt"))) made_at = since();
        if (!flash_off && !shown("/Gun/Spark")) flash_off = since();
        if (!sprite_back && fire_sprite() == "sprites/fire") sprite_back = since();
    }
    // The projectile comes after 0.05 s, the flash ends at 0.09 s and the button is back at 0.1 s.
    // A change is only seen at the end of a frame, hence the tolerance of 1/60 s.
    EXPECT_NEAR(made_at, 0.05, 1.0 / 60);
    EXPECT_NEAR(flash_off, 0.09, 1.0 / 60);
    EXPECT_NEAR(sprite_back, 0.1, 1.0 / 60);
    ASSERT_TRUE(bullet);
    EXPECT_EQ(comp<ArmyJeepFire>("/Gun").instantiatedBullet.get(), bullet);
    const Vec3 v = bullet->get_component<Rigidbody>()->velocity();
    // A speed of 100 at 45 degrees splits evenly: about 70.7 along x and 70.7 along z.
    EXPECT_NEAR(v.x, 100 * std::sqrt(0.5f), 1e-2f);
    EXPECT_NEAR(v.z, 100 * std::sqrt(0.5f), 1e-2f);
    EXPECT_NEAR(v.y, 0, 1e-2f);
    // Two quick presses: two projectiles.
    fire();
    advance(0.1);
    fire();
    advance(0.1);
    // The first projectile still counts: only about half a second has passed, and each lives for a
    // second.
    EXPECT_EQ(count_named("Bulletttt"), 3);
}

TEST_F(CombatTest, AProjectileThatHitsNothingIsGoneASecondAfterItsFirstFrame) {
    aim(45);
    fire();
    GameObject* bullet = nullptr;
    while (!(bullet = engine().world().find("Bulletttt")))
        frame();
    // The Ref turns empty when the object is destroyed, so the loop below never touches the raw
    // pointer of a projectile that has gone.
    Ref<GameObject> ref(bullet);
    const double made = engine().time().time();
    while (ref)
        frame();
    // Two frames of tolerance: the second runs from the projectile's first frame rather than from
    // its making, and its end is only seen at a frame.
    EXPECT_NEAR(engine().time().time() - made, 1.0, 2.0 / 60);
}

TEST_F(CombatTest, AProjectileBlowsUpADrumAndIsGoneAndOnAnythingElseIsJustGone) {
    fire();  // ahead: the drum, 20 m off
    // At 100 m/s the 20 m take 0.2 s, plus 0.05 s before the projectile appears, so the hit is
    // well inside the half second.
    advance(0.5);
    EXPECT_FALSE(shown("/Drum"));
    EXPECT_EQ(count_named("Bulletttt"), 0);
    GameObject* blast = engine().world().find("Exploson2");
    ASSERT_TRUE(blast);
    // The drum is hidden, not destroyed, so its position can still be read.
    EXPECT_EQ(blast->transform().position(), object("/Drum").transform().position());
    EXPECT_TRUE(at("/SoundManager").is_playing_clip("blast"));
    // Behind the gun stands a wall: the projectile goes, no explosion.
    advance(2.1);
    EXPECT_EQ(count_named("Exploson2"), 0) << "the explosion goes by its own lifetime";
    aim(180);
    fire();
    advance(0.5);
    EXPECT_EQ(count_named("Bulletttt"), 0);
    EXPECT_EQ(count_named("Exploson2"), 0);
    EXPECT_TRUE(shown("/Wall"));
}

TEST_F(CombatTest, AHitEnemysBarDrainsAQuarterAFrameAndItExplodesWhenEmpty) {
    struct Case {
        float bar;
        int frames_to_explode;
    };
    // Each frame takes 0.25 off the bar, so the frames needed are the bar's length divided by
    // 0.25: 1.0 needs four and 0.25 only one.
    const Case cases[] = {{1.0f, 4}, {0.5f, 2}, {0.25f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("bar " + std::to_string(c.bar));
        // Each case needs a fresh range, because the case before it has hidden the enemy and left
        // an explosion that would be counted.
        load_machines(kRange);
        Transform& bar = object("/Enemy/Bar").transform();
        // Only z is the amount left. The uneven 0.3 and 0.2 would show a drain that wrongly
        // rewrote the other axes.
        bar.set_local_scale({0.3f, 0.2f, c.bar});
        auto& life = comp<EnemyLife>("/Enemy");
        frame(10);
        EXPECT_TRUE(shown("/Enemy")) << "untouched, the bar stays full";
        life.on_collision_enter(hit_by("/Wall"));
        frame(10);
        EXPECT_TRUE(shown("/Enemy")) << "only a projectile hurts";
        // It has the projectile's tag and a collider but none of its scripts, so nothing removes
        // it while the test holds it.
        write("resources/Shot.json", R"({"objects": [{"name": "Shot", "tag": "bullet",
            "components": [{"type": "BoxCollider"}]}]})");
        GameObject* shot =
            engine().resources().instantiate(*engine().resources().load_template("Shot"));
        Collision by_bullet;
        by_bullet.collider = shot->get_component<Collider>();
        by_bullet.game_object = shot;
        life.on_collision_enter(by_bullet);
        life.on_collision_enter(by_bullet);  // a second hit changes nothing
        // Covers the frames before the last. A bar of 1.0 reads 0.75, 0.5 and 0.25 here and
        // empties in the frame after the loop; for a bar of 0.25 the loop does not run at all.
        for (int f = 1; f < c.frames_to_explode; ++f) {
            frame();
            EXPECT_TRUE(shown("/Enemy")) << "frame " << f;
            EXPECT_FLOAT_EQ(bar.local_scale().z, c.bar - 0.25f * static_cast<float>(f));
            EXPECT_FLOAT_EQ(bar.local_scale().x, 0.3f);
        }
        frame();
        EXPECT_FALSE(shown("/Enemy"));
        EXPECT_EQ(count_named("Exploson2"), 1);
        EXPECT_TRUE(at("/SoundManager").is_playing_clip("blast"));
    }
}

// Follows four crashes through the drain, the time in which further reports are ignored, and the
// failure, then adds a fifth to show that the failure is not repeated.
TEST_F(CombatTest, EachCrashCostsAQuarterOfHealthAndTheFourthFailsTheLevelOnce) {
    EXPECT_FLOAT_EQ(health(), 1);
    struct Step {
        float after;
    };
    const Step steps[] = {{0.75f}, {0.5f}, {0.25f}};
    for (const Step& s : steps) {
        Constants::BikeCrash = true;
        frame(10);
        // The difference of the addresses is the index of the step. In the second round the bar
        // starts at 0.75 and ten frames take off 0.1, which leaves 0.65.
        EXPECT_NEAR(health(), 1 - 0.25f * static_cast<float>(&s - steps) - 0.1f, 1e-4f)
            << "0.01 a frame";
        // The whole quarter takes 25 frames at 0.01 each, so after a further second the bar is at
        // rest.
        advance(1);
        EXPECT_FLOAT_EQ(health(), s.after);
        // Reports while this crash is handled do not count.
        Constants::BikeCrash = true;
        advance(2);
        EXPECT_FLOAT_EQ(health(), s.after);
        // Together with the 1 s and 2 s above this makes at least 5.6 s, just past the 5.5 s after
        // which the crash flag is cleared and a new crash can count.
        advance(2.6);
        EXPECT_FALSE(Constants::BikeCrash) << "cleared 5.5 s after the crash";
        EXPECT_FALSE(shown("/Game/Failed"));
    }
    EXPECT_EQ(comp<PlayerLife>("/Hud/Health").lifes, 3);
    Constants::BikeCrash = true;
    advance(1);
    EXPECT_EQ(health(), 0.0f);
    EXPECT_TRUE(shown("/Game/Failed"));
    EXPECT_TRUE(comp<PlayerLife>("/Hud/Health").endLife);
    // The failure is reported once: a fifth crash does not fail again.
    engine().time().set_time_scale(1);
    // The panel is hidden again so that a second failure would be visible.
    object("/Game/Failed").set_active(false);
    // Waits out the 5.5 s of the fourth crash; otherwise the fifth would be ignored for that
    // reason and would prove nothing about the failure.
    advance(6);
    Constants::BikeCrash = true;
    advance(1);
    EXPECT_FALSE(shown("/Game/Failed"));
}

TEST_F(CombatTest, AHitStoneBreaksIntoItsTrianglesInSlowMotionAndThePiecesGoInTime) {
    GameObject& stone = object("/Holder/Stone");
    Ref<GameObject> stone_ref(&stone);
    write("resources/Shot.json", R"({"objects": [{"name": "Shot", "tag": "bullet",
        "components": [{"type": "BoxCollider"}]}]})");
    auto& breaker = comp<stoneDestructor>("/Holder/Stone");
    breaker.on_collision_enter(hit_by("/Wall"));
    EXPECT_EQ(count_named("Triangle "), 0) << "only a projectile breaks it";
    GameObject* shot =
        engine().resources().instantiate(*engine().resources().load_template("Shot"));
    Collision by_bullet;
    by_bullet.collider = shot->get_component<Collider>();
    by_bullet.game_object = shot;
    breaker.on_collision_enter(by_bullet);
    breaker.on_collision_enter(by_bullet);  // once
    // A cube has six faces of two triangles each. Had the second hit counted, there would be 24
    // pieces.
    EXPECT_EQ(count_named("Triangle "), 12);
    for (int i = 0; i < 12; ++i) {
        GameObject* piece = engine().world().find("Triangle " + std::to_string(i));
        ASSERT_TRUE(piece) << i;
        EXPECT_EQ(piece->transform().position(), stone.transform().position());
        EXPECT_LT(angle_between(piece->transform().rotation(), stone.transform().rotation()),
                  1e-3f);
        // The stone's world scale, not its local 900 x 1800 x 900, since the pieces must look as
        // large as the stone did.
        EXPECT_EQ(piece->transform().local_scale(), (Vec3{1, 2, 1}));
        const auto* filter = piece->get_component<MeshFilter>();
        ASSERT_TRUE(filter && filter->mesh_data());
        EXPECT_EQ(filter->mesh_data()->positions.size(), 3u);
        // The three corners are used twice, in opposite order, so the piece can be seen from
        // behind as well.
        EXPECT_EQ(filter->mesh_data()->indices.size(), 6u) << "two-sided";
        EXPECT_TRUE(piece->get_component<BoxCollider>());
        EXPECT_TRUE(piece->get_component<Rigidbody>());
        EXPECT_EQ(piece->get_component<MeshRenderer>()->color(), (Color{0.5f, 0.4f, 0.3f, 1}));
    }
    // The stone is only hidden at this point. The object itself stays until the slow motion is
    // over, which is what the loop below waits for.
    EXPECT_FALSE(stone.get_component<MeshRenderer>()->enabled());
    EXPECT_FLOAT_EQ(engine().time().time_scale(), 0.2f);
    // A fifth of the speed for 0.8 s of game time: 4 s of real time.
    const double real0 = engine().time().real_time(), game0 = engine().time().time();
    while (stone_ref)
        frame();
    EXPECT_NEAR(engine().time().real_time() - real0, 4.0, 2.0 / 60);
    EXPECT_FLOAT_EQ(engine().time().time_scale(), 1);
    // Each piece lives 5 to 10 s of game time.
    int gone_before_5 = 0;
    while (engine().time().time() - game0 < 5 - 1e-3) {
        frame();
        // The old value cancels out, so this is the number of pieces missing now and not a running
        // sum.
        gone_before_5 += 12 - count_named("Triangle ") - gone_before_5;
    }
    EXPECT_EQ(gone_before_5, 0);
    // Goes to 0.05 s before the ten second mark, so the two counts that follow lie just before and
    // just after it.
    advance(10 - (engine().time().time() - game0) - 0.05);
    const int left_near_10 = count_named("Triangle ");
    advance(0.1);
    EXPECT_EQ(count_named("Triangle "), 0);
    EXPECT_LT(left_near_10, 12) << "the lifetimes spread over 5..10 s";
}

TEST_F(CombatTest, NothingMadeAtRunTimeOutlivesTheLevel) {
    fire();
    // Time enough for the first projectile to reach the drum, whose explosion then lasts 2 s and
    // is still there at the load.
    advance(0.4);
    // The second shot goes to the empty side, so its projectile is still in flight when the scene
    // changes.
    aim(45);
    fire();
    advance(0.2);
    // Starts the breaking sequence directly, without a hit, so the sequence is still running at
    // the load.
    comp<stoneDestructor>("/Holder/Stone").start("SplitMesh");
    // These counts are fatal if zero: the zeros after the load mean something only if there were
    // pieces, explosions, projectiles and timers before it.
    ASSERT_GT(count_named("Triangle "), 0);
    ASSERT_GT(count_named("Exploson2"), 0);
    ASSERT_GT(count_named("Bulletttt"), 0);
    ASSERT_GT(engine().world().timed_destroy_count(), 0u);
    std::string error;
    ASSERT_TRUE(engine().scenes().load_now("B", &error)) << error;
    frame();
    for (const char* made : {"Triangle ", "Bulletttt", "Exploson2", "Holder"})
        EXPECT_EQ(count_named(made), 0) << made;
    // Besides the objects, the pending timed removals, the rigid bodies and the running sequences
    // must be gone too, or they would act on the next level.
    EXPECT_EQ(engine().world().timed_destroy_count(), 0u);
    EXPECT_TRUE(engine().world().find_components<Rigidbody>(true).empty());
    EXPECT_EQ(engine().world().sequence_count(), 0u);
}

}  // namespace
}  // namespace bw::test
