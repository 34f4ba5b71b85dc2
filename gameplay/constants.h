// Constants: the shared static flags and counters of the older level flow. When a
// Constants component starts, every flag returns to its initial value.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class Constants : public Component {
public:
    static inline bool gamePause = false;
    static inline int rateuscounter = 0;
    static inline bool BikeCrash = false;
    static inline bool wrongwaycheck = false;
    static inline bool enemyhit = false;
    static inline bool enemyremoved = false;
    static inline bool AllcoinPicked = false;
    static inline bool dialogeanimCompletion = false;
    static inline bool gameplaynow = false;
    static inline int laps = 0;
    static inline bool tutorial = false;
    static inline bool gameStart = true;

    static void describe(Describe<Constants>& d);

protected:
    void on_start() override;
};

}  // namespace bw
