// ContactRecorder: a test component that counts the physics callbacks its object receives
// and keeps them in order ("enter Gate", "stay Gate", "exit Gate", "collide Ground").
#pragma once

#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace bw::test {

// Turns physics callbacks into counters and an ordered text log that a test can read afterwards.
// The trigger and collision overrides pass their own counter and word to note, which also stores
// the other object's name.
class ContactRecorder : public Component {
public:
    int enters = 0;
    int stays = 0;
    int exits = 0;
    int collisions = 0;
    std::string lastOther;
    std::vector<std::string> log;

    static void describe(Describe<ContactRecorder>& d) {
        d.field("enters", &ContactRecorder::enters)
            .field("stays", &ContactRecorder::stays)
            .field("exits", &ContactRecorder::exits)
            .field("collisions", &ContactRecorder::collisions)
            .field("lastOther", &ContactRecorder::lastOther);
    }
    // Has to run before a scene that names this component type is loaded.
    static void add_type() { types().add<ContactRecorder>("ContactRecorder"); }

    void on_trigger_enter(Collider& other) override { note(enters, "enter", other); }
    void on_trigger_stay(Collider& other) override { note(stays, "stay", other); }
    void on_trigger_exit(Collider& other) override { note(exits, "exit", other); }
    void on_collision_enter(const Collision& c) override {
        // A collision that carries no collider is neither counted nor logged.
        if (c.collider) note(collisions, "collide", *c.collider);
    }

private:
    // The name is kept as a string, so the entries outlive the other object.
    void note(int& counter, const char* what, Collider& other) {
        ++counter;
        lastOther = other.game_object().name();
        log.push_back(std::string(what) + " " + lastOther);
    }
};

}  // namespace bw::test
