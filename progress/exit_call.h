// ExitCall: the exit question on the back key, and Utils_New: coordinates given for the
// 800 x 480 reference screen turned into screen pixels, and the back key.
//
// ExitCall fields: dialog_exit (the question), refSoundManager (plays the click),
// privacyBTN (hidden while the question is shown).
#pragma once

#include "gameplay/sound_manager.h"
#include "platform/core/describe.h"

namespace bw {

class ExitCall : public Component {
public:
    Ref<GameObject> dialog_exit;
    Ref<SoundManager> refSoundManager;
    Ref<GameObject> privacyBTN;

    /// Quits the application (yes button).
    void quit();
    /// Hides the question and shows the privacy button again (no button).
    void no();

    static void describe(Describe<ExitCall>& d);

protected:
    void update() override;
};

/// Reference-screen helpers of the running engine.
class Utils_New {
public:
    /// x of the 800-wide reference screen in screen pixels: x / 800 x screen width.
    static float getX(float x);
    /// y of the 480-high reference screen in screen pixels: y / 480 x screen height.
    static float getY(float y);
    /// The back key went down this frame.
    static bool isBackKeyPressed();
};

}  // namespace bw
