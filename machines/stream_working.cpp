/*
 * Sets the control set's visibility from the body's tag every frame, with an unset body counting
 * as not operated, and hides it on disable because update no longer runs then.
 */
#include "machines/stream_working.h"

namespace bw {

void streamWorking::describe(Describe<streamWorking>& d) {
    d.field("StreamBody", &streamWorking::StreamBody)
        .field("StreamController", &streamWorking::StreamController);
}

void streamWorking::update() {
    const GameObject* body = StreamBody.get();
    set_active(StreamController, body && body->compare_tag("Maincar"));
}

void streamWorking::on_disable() {
    set_active(StreamController, false);
}

}  // namespace bw
