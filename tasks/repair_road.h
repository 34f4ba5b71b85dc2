// RepairRoad: the road levels' task. It sits on the trigger volume of the working tool (the
// plow head in level 7, the roller's drum in level 9); every work piece tagged "repair" or
// "paint" that enters it is removed and counted once. When the count reaches the level's
// number of pieces (48 in level 7, 140 in level 9) the completion sequence runs once:
// darkening, completion or rate-us dialog, gameplay sound and the machine hidden, the next
// level unlocked, interstitial 6.
//
// Fields: sound_GP, once (completion started), count (pieces swept up),
// levelCompleteDialog, LevelCompleteSound and allSources (of MuteSound), currentLevelModel;
// totalPlayed, LookAtScript, ObjPanel, Objtext and z are kept for the authored scenes and
// take no part in the behaviour.
#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "progress/game_data.h"

namespace bw {

class LookAt;
class Text;

class RepairRoad : public Component {
public:
    Ref<GameObject> sound_GP;
    bool once = false;
    int count = 0;
    Ref<GameObject> levelCompleteDialog;
    int totalPlayed = 0;
    Ref<AudioSource> LevelCompleteSound;
    std::vector<Ref<AudioSource>> allSources;
    Ref<LookAt> LookAtScript;
    Ref<GameObject> ObjPanel;
    Ref<Text> Objtext;
    int z = 0;
    LevelModelFly currentLevelModel;

    /// Pieces that complete a level: 48 in level 7, 140 in level 9, none elsewhere (0).
    static int pieces_for_level(int level);

    /// The completion sequence.
    Sequence complete();
    /// Silences every audio source of the scene and plays LevelCompleteSound.
    void MuteSound();

    static void describe(Describe<RepairRoad>& d);

    void on_trigger_enter(Collider& other) override;

protected:
    void on_start() override;
    void update() override;
};

}  // namespace bw
