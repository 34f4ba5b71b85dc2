// LevelManager: the older flow's level manager. For now it carries its shared static,
// levelnumber: the value of "LevelNo" when the current scene's level started.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class LevelManager : public Component {
public:
    static inline int levelnumber = 0;
    static void describe(Describe<LevelManager>& d) {
        d.static_field("levelnumber", &LevelManager::levelnumber);
    }
};

}  // namespace bw
