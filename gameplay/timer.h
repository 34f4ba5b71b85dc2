// Timer: the older flow's count-down from 9:59. Every frame it takes the frame time off
// the seconds (a minute runs from 59 down to just above 0, so 1:00 shows as 00:59), shows
// the time as "MM:SS" in the Text of `text`, and at 0:00 reports time-up to the completion
// handler on every frame it still runs (the authored timer object is hidden then).
#pragma once

#include <string>

#include "platform/core/describe.h"

namespace bw {

class GameCompleteScript;

class Timer : public Component {
public:
    Ref<GameObject> text;  ///< its Text shows the time
    float sec = 59;        ///< seconds part
    int min = 9;           ///< minutes
    Ref<GameCompleteScript> gamecompscript;

    /// The time as shown: "0" + min + ":" (":0" below 10 s) + whole seconds, or "00:SS".
    static std::string format(int minutes, float seconds);

    static void describe(Describe<Timer>& d);

protected:
    void on_start() override;
    void update() override;
};

}  // namespace bw
