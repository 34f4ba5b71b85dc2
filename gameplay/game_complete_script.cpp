/*
 * Turns the end of a level into a dialog, a final time, a score and stored progress. LevelFail and
 * TimeUp share end_badly, while LevelComp has its own path because it also writes the preferences.
 * Both paths read the countdown through take_time and stop the game through setScore. The done
 * flag, cleared at start, limits progress to one raise per scene.
 */
#include "gameplay/game_complete_script.h"

#include "gameplay/sound_manager.h"
#include "gameplay/timer.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"
#include "platform/ui/graphics.h"
#include "progress/persistent_keys.h"

namespace bw {

void GameCompleteScript::describe(Describe<GameCompleteScript>& d) {
    d.field("levelcomp", &GameCompleteScript::levelcomp)
        .field("levelfail", &GameCompleteScript::levelfail)
        .field("timeup", &GameCompleteScript::timeup)
        .field("warning", &GameCompleteScript::warning)
        .field("NextBtn", &GameCompleteScript::NextBtn)
        .field("time", &GameCompleteScript::time)
        .field("timer", &GameCompleteScript::timer)
        .field("timerTextFinal", &GameCompleteScript::timerTextFinal)
        .field("score", &GameCompleteScript::score)
        .field("sound1", &GameCompleteScript::sound1)
        .field("warningdialoge1", &GameCompleteScript::warningdialoge1)
        .field("playerBike", &GameCompleteScript::playerBike)
        .read_only("done", &GameCompleteScript::completed)
        .method("LevelComp", &GameCompleteScript::LevelComp)
        .method("LevelFail", &GameCompleteScript::LevelFail)
        .method("TimeUp", &GameCompleteScript::TimeUp)
        .method("warningdialoge", &GameCompleteScript::warningdialoge);
}

void GameCompleteScript::on_start() {
    done = false;
}

void GameCompleteScript::take_time() {
    const Timer* t = time.get();
    // The cast drops the fraction, so 12.9 seconds count as 12. Without a timer both parts are 0
    // and a completed level scores 180.
    secnd = t ? static_cast<int>(t->sec) : 0;
    min = t ? t->min : 0;
}

void GameCompleteScript::show_final_time() {
    set_active(timerTextFinal, true);
    Text* from = timer ? timer->get_component<Text>() : nullptr;
    Text* to = timerTextFinal ? timerTextFinal->get_component<Text>() : nullptr;
    // The text is copied before the running timer is hidden, so the dialog shows the last
    // displayed time.
    if (from && to) to->text = from->text;
    set_active(timer, false);
}

void GameCompleteScript::setScore(int value) {
    set_active(score, true);
    if (score)
        if (Text* t = score->get_component<Text>()) t->text = std::to_string(value);
    // Writing the score also freezes the game; every end path relies on this, and GameController's
    // buttons set the scale back to 1.
    engine().time().set_time_scale(0);
}

void GameCompleteScript::LevelComp() {
    if (SoundManager* s = sound1.get()) s->stopbackgroundmusic();
    set_active(levelcomp, true);
    show_final_time();
    take_time();
    // With 1 minute 30 seconds left this gives 180 + 2 * 90 = 360.
    scre = score_for(min, secnd);
    // A repeated call shows the dialog and plays the clip again but must not unlock a further
    // level.
    if (!done) {
        Prefs& prefs = Prefs::of(engine());
        const int unlocked = prefs.get_int(keys::kUnLockedLevels, 0);
        if (unlocked <= 10) prefs.set_int(keys::kUnLockedLevels, unlocked + 1);
        setScore(scre);
        const int level = prefs.get_int(keys::kLevelNo, 0);
        // Tests the number read before the raise: at 10 the next button goes and 11 is stored,
        // where it stays.
        if (level == 10) set_active(NextBtn, false);
        if (level <= 10) prefs.set_int(keys::kLevelNo, level + 1);
        done = true;
    }
    if (SoundManager* s = sound1.get()) s->playGameCompClip();
}

void GameCompleteScript::end_badly(Ref<GameObject>& dialog, bool time_up) {
    if (!time_up)
        if (SoundManager* s = sound1.get()) s->stopbackgroundmusic();
    take_time();
    debug_log().info("GameCompleteScript: " + std::to_string(min) + " min " +
                     std::to_string(secnd) + " s left");
    set_active(dialog, true);
    show_final_time();
    scre = 0;
    setScore(0);
    // Time-up stops the music after the dialog is shown, a failure before it; in both cases this
    // comes before the game-over clip.
    if (time_up)
        if (SoundManager* s = sound1.get()) s->stopbackgroundmusic();
    if (SoundManager* s = sound1.get()) s->playGameOverClip();
}

void GameCompleteScript::LevelFail() {
    end_badly(levelfail, false);
}

void GameCompleteScript::TimeUp() {
    end_badly(timeup, true);
}

void GameCompleteScript::warningdialoge() {
    if (SoundManager* s = sound1.get()) s->playClickSound();
    set_active(warning, false);
    engine().time().set_time_scale(1);
}

}  // namespace bw
