// World poses of transforms are kept between changes: after any change to a transform, its
// parents or the hierarchy itself, every transform must read the pose a walk up the parent
// chain gives, whether the kept poses were read in between or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

// An expected world pose, computed without reading any of the transform's kept values.
struct Reference {
    Mat4 matrix;
    Quat rotation;
    Vec3 scale;
};

// The pose by walking the chain from the local values, as no cache would.
Reference walk(const Transform& t) {
    Mat4 local = Mat4::trs(t.local_position(), t.local_rotation(), t.local_scale());
    // A root has no parent, so its local values are its world pose, which ends the recursion.
    if (!t.parent()) return {local, t.local_rotation(), t.local_scale()};
    Reference p = walk(*t.parent());
    // The parent stands on the left, so the local pose is applied first. The rotation is
    // normalized because repeated products drift from unit length. Scale is multiplied per axis,
    // which ignores any shear that the matrix still holds.
    return {p.matrix * local, (p.rotation * t.local_rotation()).normalized(),
            scale(p.scale, t.local_scale())};
}

::testing::AssertionResult matches_walk(const Transform& t) {
    Reference r = walk(t);
    // The first index of m is the column, so column 3 holds the translation.
    Vec3 pos{r.matrix.m[3][0], r.matrix.m[3][1], r.matrix.m[3][2]};
    if (distance(t.position(), pos) > 1e-4f)
        return ::testing::AssertionFailure() << t.game_object().name() << ": position";
    if (angle_between(t.rotation(), r.rotation) > 1e-2f)
        return ::testing::AssertionFailure() << t.game_object().name() << ": rotation";
    if (distance(t.lossy_scale(), r.scale) > 1e-4f)
        return ::testing::AssertionFailure() << t.game_object().name() << ": scale";
    // The whole matrix is compared as well, since uneven scale under a rotation causes shear that
    // position, rotation and scale do not show.
    Mat4 m = t.local_to_world();
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k)
            if (std::fabs(m.m[c][k] - r.matrix.m[c][k]) > 1e-4f)
                return ::testing::AssertionFailure() << t.game_object().name() << ": matrix";
    return ::testing::AssertionSuccess();
}

// Members are public because the change list and its functions use the fixture from outside.
class TransformCache : public EngineTest {
public:
    // A / B / C / D in a chain, E another root with child F.
    void build() {
        // Parents are created before their children, as each child needs its parent's transform.
        World& w = engine().world();
        for (const char* n : {"A", "E"})
            objects[n] = &w.create_object(n);
        objects["B"] = &w.create_object("B", &objects["A"]->transform());
        objects["C"] = &w.create_object("C", &objects["B"]->transform());
        objects["D"] = &w.create_object("D", &objects["C"]->transform());
        objects["F"] = &w.create_object("F", &objects["E"]->transform());
        // Rotation and uneven scale are mixed so that a wrong order of multiplication shows. D's
        // offset of 2 is halved by C to 1; with C's own offset this is (1, 0, 1) under B, which
        // B's 45 degrees turn into (1.414, 0, 0). D therefore stands at about (2.414, 3, 3).
        t("A").set_local_position({1, 2, 3});
        t("B").set_local_euler_angles({0, 45, 0});
        t("B").set_local_position({0, 1, 0});
        t("C").set_local_scale({2, 1, 0.5f});
        t("C").set_local_position({1, 0, 0});
        t("D").set_local_position({0, 0, 2});
        t("E").set_local_position({-4, 0, 0});
        t("F").set_local_euler_angles({30, 0, 0});
    }
    Transform& t(const std::string& n) { return objects.at(n)->transform(); }
    // A snapshot by value, so that the versions before and after a change can be compared.
    std::map<std::string, std::uint64_t> versions() {
        std::map<std::string, std::uint64_t> v;
        for (auto& [n, o] : objects)
            v[n] = o->transform().pose_version();
        return v;
    }
    // The world owns the objects; these pointers must be dropped once the objects are destroyed.
    std::map<std::string, GameObject*> objects;
};

struct Change {
    const char* what;
    std::function<void(TransformCache&)> apply;
    // Works as a set of letters, since each object's name is a single character: "BCD" means B, C
    // and D.
    std::string moved;  // the objects whose world pose changes
};

// Built on the first call and shared by two tests. A change reaches the object itself and
// everything below it, so turning B lists B, C and D but not A. Moving C to another parent lists C
// and D even when the world pose is kept.
const std::vector<Change>& changes() {
    static const std::vector<Change> list = {
        {"root moved",
         [](TransformCache& f) {
             f.t("A").set_local_position({5, 0, 0});
         },
         "ABCD"},
        {"middle turned",
         [](TransformCache& f) {
             f.t("B").rotate({0, 30, 0});
         },
         "BCD"},
        {"middle turned about an axis",
         [](TransformCache& f) {
             f.t("B").rotate_about({1, 0, 0}, 20);
         },
         "BCD"},
        {"scaled unevenly",
         [](TransformCache& f) {
             f.t("C").set_local_scale({1, 3, 1});
         },
         "CD"},
        {"leaf teleported",
         [](TransformCache& f) {
             // Sets a world position, so the local one has to be worked out through C, B and A,
             // including C's uneven scale.
             f.t("D").set_position({9, 9, 9});
         },
         "D"},
        {"world rotation set",
         [](TransformCache& f) {
             f.t("C").set_rotation(Quat::from_euler({10, 20, 30}));
         },
         "CD"},
        {"translated along its axes",
         [](TransformCache& f) {
             f.t("C").translate({0, 0, 1});
         },
         "CD"},
        {"looks at a point",
         [](TransformCache& f) {
             f.t("B").look_at({10, 0, 10});
         },
         "BCD"},
        {"moved to another parent, keeping the world pose",
         [](TransformCache& f) { f.t("C").set_parent(&f.t("F"), true); }, "CD"},
        {"moved to another parent, keeping the local pose",
         [](TransformCache& f) { f.t("C").set_parent(&f.t("F"), false); }, "CD"},
        {"moved to the root", [](TransformCache& f) { f.t("C").set_parent(nullptr, false); }, "CD"},
        {"other root moved",
         [](TransformCache& f) {
             f.t("E").set_local_position({0, 7, 0});
         },
         "EF"},
        {"hidden, moved, shown",
         [](TransformCache& f) {
             // B is inactive while its parent turns. B, C and D must still notice, or they would
             // come back with the old pose.
             f.objects["B"]->set_active(false);
             f.t("A").set_local_rotation(Quat::from_euler({0, 90, 0}));
             f.objects["B"]->set_active(true);
         },
         "ABCD"},
    };
    return list;
}

TEST_F(TransformCache, EveryPoseMatchesTheParentChainAfterEachChange) {
    // Read before, the kept poses are up to date and the change must invalidate them. Unread, they
    // may already be out of date, and marking them again must not be cut short wrongly.
    for (bool read_between : {true, false}) {
        for (const Change& c : changes()) {
            SCOPED_TRACE(std::string(c.what) + (read_between ? ", read before" : ", unread"));
            build();
            if (read_between) {
                for (auto& [n, o] : objects)
                    ASSERT_TRUE(matches_walk(o->transform()));
            }
            auto before = versions();
            c.apply(*this);
            auto after = versions();
            for (auto& [n, o] : objects) {
                EXPECT_TRUE(matches_walk(o->transform()));
                // A kept pose that was read must say it changed; the rest must not.
                bool moved = c.moved.find(n) != std::string::npos;
                // Versions are compared only for poses known to be up to date beforehand; one that
                // was already out of date need not announce a further change.
                if (read_between) {
                    EXPECT_EQ(after[n] != before[n], moved) << n;
                }
            }
            // Children go with their parents, so some are destroyed twice before the flush.
            // Flushing inside the loop would leave the later pointers in the map dangling.
            for (auto& [n, o] : objects)
                engine().world().destroy(o);
            engine().world().flush_destroyed();
            objects.clear();
        }
    }
}

TEST_F(TransformCache, KeepingTheWorldPoseAcrossAReparentKeepsIt) {
    build();
    Vec3 pos = t("D").position();
    Quat rot = t("D").rotation();
    // F is tilted by 30 degrees and stands elsewhere, so D's local values must change for its
    // world pose to stay.
    t("D").set_parent(&t("F"), true);
    EXPECT_LT(distance(t("D").position(), pos), 1e-4f);
    EXPECT_LT(angle_between(t("D").rotation(), rot), 1e-2f);
    EXPECT_TRUE(matches_walk(t("D")));
}

TEST_F(TransformCache, ChangesUnderAnUnreadParentReachEveryChildOnceRead) {
    // Many changes, none read, then one read of the deepest child only.
    build();
    // After ten rounds A has moved from x = 1 to 11, B has turned from 45 to 95 degrees and D's z
    // is 9.
    for (int i = 0; i < 10; ++i) {
        t("A").translate({1, 0, 0});
        t("B").rotate({0, 5, 0});
        t("D").set_local_position({0, 0, static_cast<float>(i)});
    }
    // Reading the deepest child has to bring the whole chain above it up to date first.
    EXPECT_TRUE(matches_walk(t("D")));
    // The chain was just refreshed by that read, so this change must mark D out of date once more.
    t("C").set_local_scale({1, 1, 1});
    for (auto& [n, o] : objects)
        EXPECT_TRUE(matches_walk(o->transform()));
}

/// Watches one transform's pose and counts how often it was told.
class Watcher : public PoseWatcher {
public:
    // Watches from construction on and relies on the base class to detach when destroyed.
    explicit Watcher(Transform& t) { watch(t); }
    ~Watcher() override = default;
    void pose_changed() override { ++told; }
    void stop() { unwatch(); }
    int told = 0;
};

/// The names of the transforms taken from the world's moved list, each told to its watchers.
std::string take_moved(World& w) {
    std::string names;
    // Taking the list also empties it, so a second call without any movement in between returns
    // nothing.
    for (Transform* t : w.take_moved()) {
        EXPECT_TRUE(matches_walk(*t)) << "handed out up to date";
        names += t->game_object().name();
        // The watchers of one transform form a linked list, and each of them has to be told.
        for (PoseWatcher* p = t->watchers(); p; p = p->next_watcher())
            p->pose_changed();
    }
    // Sorted so that the tests depend on which transforms were listed, not on their order.
    std::sort(names.begin(), names.end());
    return names;
}

// Code that keeps a copy of a pose learns of exactly the transforms whose world pose changed,
// each once, whatever changed it and whether the poses were read in between.
TEST_F(TransformCache, EveryWatchedTransformWhosePoseChangedIsListedOnce) {
    for (bool read_between : {true, false}) {
        for (const Change& c : changes()) {
            SCOPED_TRACE(std::string(c.what) + (read_between ? ", read before" : ", unread"));
            build();
            // Held by pointer because watchers are linked to each other by address; a growing
            // vector moves the pointers but not the watchers.
            std::vector<std::unique_ptr<Watcher>> watchers;
            for (auto& [n, o] : objects)
                watchers.push_back(std::make_unique<Watcher>(o->transform()));
            World& w = engine().world();
            // A newly watched transform counts as moved, so its first copy of the pose gets
            // filled. Taking the list here also leaves only the change itself to be seen below.
            EXPECT_EQ(take_moved(w), "ABCDEF") << "out of date when first watched";
            if (read_between) {
                for (auto& [n, o] : objects)
                    ASSERT_TRUE(matches_walk(o->transform()));
            }
            c.apply(*this);
            c.apply(*this);  // twice: still listed once
            std::string expected = c.moved;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(take_moved(w), expected);
            EXPECT_EQ(take_moved(w), "") << "nothing moved since";
            // The watchers detach while their transforms still exist, and the next change starts
            // with none left over.
            watchers.clear();
            for (auto& [n, o] : objects)
                w.destroy(o);
            w.flush_destroyed();
            objects.clear();
        }
    }
}

TEST_F(TransformCache, TheMovedListForgetsWhatGoesAndWhatIsNoLongerWatched) {
    build();
    World& w = engine().world();
    Watcher on_b(t("B")), on_d(t("D")), also_on_d(t("D"));
    take_moved(w);
    // The newest watcher stands first in the list, ahead of the earlier one.
    EXPECT_EQ(t("D").watchers(), &also_on_d);
    EXPECT_EQ(also_on_d.next_watcher(), &on_d) << "both watchers of D are reached";

    t("A").translate({1, 0, 0});
    // C moved as well, but nobody watches it, so it is not counted.
    EXPECT_EQ(w.moved_count(), 2u) << "B and D, once each";
    take_moved(w);
    // Once when the list was first taken after watching began, and once for this move.
    EXPECT_EQ(on_d.told, 2);
    EXPECT_EQ(also_on_d.told, 2);

    // Destroyed mid-frame after it moved: gone from the list with its object.
    t("C").set_local_position({0, 3, 0});
    // Destroying C takes its child D along, so both names leave the map. D was listed as moved a
    // moment before and must not be handed out after it is gone.
    w.destroy(objects["C"]);
    w.flush_destroyed();
    objects.erase("C");
    objects.erase("D");
    // The watcher outlives the transform it watched, so its pointer must be cleared and not left
    // dangling.
    EXPECT_EQ(on_d.watched(), nullptr) << "its transform went";
    EXPECT_EQ(take_moved(w), "");

    // B was the last transform with a watcher, so moving A should now list nothing.
    on_b.stop();
    t("A").translate({1, 0, 0});
    EXPECT_EQ(take_moved(w), "") << "no watcher left";
    {
        Watcher brief(t("F"));
        // Empties the list while the watcher is alive, so that anything listed later can only come
        // from the move of E.
        take_moved(w);
    }
    t("E").translate({1, 0, 0});
    EXPECT_EQ(take_moved(w), "") << "a watcher that went left no trace";
}

}  // namespace
}  // namespace bw::test
