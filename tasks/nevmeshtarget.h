// nevmeshtarget: sends the NavAgent of its object after `target`, every frame to where the
// target is now (a follower car behind a lead car, say).
#pragma once

#include "platform/core/describe.h"

namespace bw {

class NavAgent;

class nevmeshtarget : public Component {
public:
    Ref<GameObject> target;
    Ref<NavAgent> agent;

    static void describe(Describe<nevmeshtarget>& d);

protected:
    void on_start() override;
    void update() override;
};

}  // namespace bw
