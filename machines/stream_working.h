// streamWorking: on the road roller. Its control set is shown only while the roller is the
// machine the player operates (its body tagged "Maincar"), and hidden when the component
// stops running (the roller hidden at the end of its level).
//
// Fields: StreamBody (the roller's body object), StreamController (its control set).
#pragma once

#include "platform/core/describe.h"

namespace bw {

class streamWorking : public Component {
public:
    Ref<GameObject> StreamBody;
    Ref<GameObject> StreamController;

    static void describe(Describe<streamWorking>& d);

protected:
    void update() override;
    void on_disable() override;
};

}  // namespace bw
