/*
 * Runs a conversation as a chain of delayed calls: each step shows its line and then schedules the
 * next step by name. No step counter is kept, so the order lives only in the invoke calls, and the
 * last one hands over to the level bootstrap.
 */
#include "gameplay/prologue.h"

#include "gameplay/level_manage.h"
#include "platform/ui/graphics.h"

namespace bw {

// The strings given to invoke are the method names registered here, so a renamed step must change
// in both places.
void Prologue::describe(Describe<Prologue>& d) {
    d.field("refLevelManager", &Prologue::refLevelManager)
        .field("textBG", &Prologue::textBG)
        .field("conversationText", &Prologue::conversationText)
        .method("StartPrologue", &Prologue::StartPrologue)
        .method("BuildSuperMarket", &Prologue::BuildSuperMarket)
        .method("LetsBuildSupermarket", &Prologue::LetsBuildSupermarket)
        .method("AskDurationEstimation", &Prologue::AskDurationEstimation)
        .method("TellDuration", &Prologue::TellDuration)
        .method("LetsDoThis", &Prologue::LetsDoThis)
        .method("StartLevel", &Prologue::StartLevel);
}

void Prologue::say(const char* line) {
    // Without a text object the line is dropped, but the chain still advances on the same
    // schedule.
    if (Text* t = conversationText.get()) t->text = line;
}

void Prologue::StartPrologue() {
    invoke("BuildSuperMarket", 0);
}

void Prologue::BuildSuperMarket() {
    if (textBG) textBG->set_active(true);
    say("Businessman : This location seems suitable for a supermarket, we want to build one here.");
    invoke("LetsBuildSupermarket", 6);
}

void Prologue::LetsBuildSupermarket() {
    say("Contractor : OK. Sure. We will build a supermarket for you.");
    invoke("AskDurationEstimation", 6);
}

void Prologue::AskDurationEstimation() {
    say("Businessman : How long will it take to build this supermarket?");
    invoke("TellDuration", 6);
}

void Prologue::TellDuration() {
    say("Contractor : It will take one month if we start now.");
    invoke("LetsDoThis", 6);
}

void Prologue::LetsDoThis() {
    say("Businessman : OK then, Let's do this!");
    // The delay keeps this last line up for 6 s before the level starts.
    invoke("StartLevel", 6);
}

void Prologue::StartLevel() {
    // Without a bootstrap the conversation simply ends here and no level is started.
    if (levelManage* m = refLevelManager.get()) m->LevelOne();
}

}  // namespace bw
