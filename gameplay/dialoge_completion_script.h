// DialogeCompletionScript: the end event of the objective dialog's animation sets the older
// flow's game running (Constants.gameStart).
#pragma once

#include "platform/core/describe.h"

namespace bw {

class LevelManager;

class DialogeCompletionScript : public Component {
public:
    Ref<LevelManager> manager;  // not used

    void CompleteAnimation();

    static void describe(Describe<DialogeCompletionScript>& d);
};

}  // namespace bw
