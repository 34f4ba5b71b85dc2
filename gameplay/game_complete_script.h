// GameCompleteScript: ends a level of the older flow. LevelComp shows the completion dialog
// with the final time and the score (180 + 2 per second left), and on its first call in a
// scene raises "UnLockedLevels" and "LevelNo" (each while at most 10). LevelFail and TimeUp
// show their dialogs with a score of 0. Each freezes the game (time scale 0) and plays its
// sound.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class SoundManager;
class Timer;

class GameCompleteScript : public Component {
public:
    Ref<GameObject> levelcomp, levelfail, timeup, warning;  ///< the dialogs
    Ref<GameObject> NextBtn;         ///< next-level button of the completion dialog
    Ref<Timer> time;                 ///< the count-down
    Ref<GameObject> timer;           ///< shows the running time (hidden at the end)
    Ref<GameObject> timerTextFinal;  ///< shows the final time in the dialogs
    Ref<GameObject> score;           ///< shows the score
    Ref<SoundManager> sound1;
    Ref<GameObject> warningdialoge1;  // not used
    Ref<GameObject> playerBike;       // not used

    /// 180 points and 2 per remaining second.
    static int score_for(int minutes, int seconds) { return 180 + 2 * (60 * minutes + seconds); }

    void LevelComp();
    void LevelFail();
    void TimeUp();
    /// Warning dialog's button: click, hide it, time scale 1.
    void warningdialoge();
    bool completed() const { return done; }

    static void describe(Describe<GameCompleteScript>& d);

protected:
    void on_start() override;

private:
    void setScore(int value);
    void take_time();
    void show_final_time();
    void end_badly(Ref<GameObject>& dialog, bool time_up);

    int scre = 0, secnd = 0, min = 0;
    bool done = false;
};

}  // namespace bw
