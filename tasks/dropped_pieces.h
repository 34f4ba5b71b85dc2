// Components of the loose pieces of the excavator flow.
//
// checkdropedsurface: the level fails when this piece, once counted by the dumper (its tag
// is then "Untagged"), hits the ground (tag "Plan"). A piece made from a template cannot
// name the scene's outcome handler, so without `gamecond` it takes the scene's first
// GameCompleteScript at start.
//
// cudedropscript: a frozen (kinematic) piece that falls `delay` seconds after each touch
// (the first one that ends lets it go; later ones change nothing).
#pragma once

#include "platform/core/describe.h"

namespace bw {

class GameCompleteScript;

class checkdropedsurface : public Component {
public:
    Ref<GameCompleteScript> gamecond;

    static void describe(Describe<checkdropedsurface>& d);

    void on_collision_enter(const Collision& collision) override;

protected:
    void on_start() override;
};

class cudedropscript : public Component {
public:
    float delay = 3.7f;

    Sequence Delayhurdle();

    static void describe(Describe<cudedropscript>& d);

    void on_collision_enter(const Collision& collision) override;
};

}  // namespace bw
