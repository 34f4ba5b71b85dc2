// LookAt: the guidance arrow. Every frame it turns its object so that its forward axis
// points at `target`, with the world's up as up; with no target it keeps its orientation.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class LookAt : public Component {
public:
    Ref<Transform> target;

    static void describe(Describe<LookAt>& d);

protected:
    void update() override;
};

}  // namespace bw
