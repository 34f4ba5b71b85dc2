// Prologue: the opening conversation of the bridge story, five timed lines 6 s apart,
// then level 1 through the level bootstrap (30 s from StartPrologue to LevelOne).
//
// Fields: refLevelManager (the bootstrap), textBG (the conversation's background),
// conversationText (the text showing the current line).
#pragma once

#include "platform/core/describe.h"

namespace bw {

class levelManage;
class Text;

class Prologue : public Component {
public:
    Ref<levelManage> refLevelManager;
    Ref<GameObject> textBG;
    Ref<Text> conversationText;

    void StartPrologue();
    void BuildSuperMarket();
    void LetsBuildSupermarket();
    void AskDurationEstimation();
    void TellDuration();
    void LetsDoThis();
    void StartLevel();

    static void describe(Describe<Prologue>& d);

private:
    void say(const char* line);
};

}  // namespace bw
