/*
 * Maps named sound events onto two audio sources through three private helpers. Short effects go
 * through one_shot, which leaves the source's own clip alone, while the collision, drill and
 * cutter sounds take over that clip through set_and_play and set_and_stop. Those three therefore
 * share one slot, and starting one replaces another. The music source is only ever stopped here.
 */
#include "gameplay/sound_manager.h"

namespace bw {

void SoundManager::describe(Describe<SoundManager>& d) {
    d.field("source", &SoundManager::source)
        .field("source1", &SoundManager::source1)
        .field("buttonClip", &SoundManager::buttonClip)
        .field("horn", &SoundManager::horn)
        .field("gameoverclip", &SoundManager::gameoverclip)
        .field("gamecompleteclip", &SoundManager::gamecompleteclip)
        .field("collision", &SoundManager::collision)
        .field("carbreak", &SoundManager::carbreak)
        .field("BlastSound", &SoundManager::BlastSound)
        .field("drillSound", &SoundManager::drillSound)
        .field("cuttersound", &SoundManager::cuttersound)
        .field("firesound", &SoundManager::firesound)
        .method("playClickSound", &SoundManager::playClickSound)
        .method("hornSound", &SoundManager::hornSound)
        .method("playGameOverClip", &SoundManager::playGameOverClip)
        .method("playGameCompClip", &SoundManager::playGameCompClip)
        .method("playCarBreak", &SoundManager::playCarBreak)
        .method("BlastSoundPlay", &SoundManager::BlastSoundPlay)
        .method("FireSound", &SoundManager::FireSound)
        .method("playCollision", &SoundManager::playCollision)
        .method("StopCollisionSound", &SoundManager::StopCollisionSound)
        .method("drillSoundPlay", &SoundManager::drillSoundPlay)
        .method("drillSoundStop", &SoundManager::drillSoundStop)
        .method("cutterSoundPlay", &SoundManager::cutterSoundPlay)
        .method("cutterSoundStop", &SoundManager::cutterSoundStop)
        .method("stopbackgroundmusic", &SoundManager::stopbackgroundmusic);
}

// Passes the clip straight to PlayOneShot without assigning s->clip, so a click or horn does not
// displace the working sound set by set_and_play.
void SoundManager::one_shot(const AudioClipRef& clip) {
    if (AudioSource* s = source.get()) s->PlayOneShot(clip);
}

// The clip has to be assigned before Play, which plays the source's current clip. A drill start
// after a cutter start leaves the drill's clip in the slot.
void SoundManager::set_and_play(const AudioClipRef& clip) {
    AudioSource* s = source.get();
    if (!s) return;
    s->clip = clip;
    s->Play();
}

// Stops the source whatever clip it was playing, because the slot is shared: drillSoundStop during
// the cutter's sound ends that sound too and leaves the drill's clip assigned.
void SoundManager::set_and_stop(const AudioClipRef& clip) {
    AudioSource* s = source.get();
    if (!s) return;
    s->clip = clip;
    s->Stop();
}

void SoundManager::playClickSound() {
    one_shot(buttonClip);
}

void SoundManager::hornSound() {
    debug_log().info("SoundManager: horn");
    one_shot(horn);
}

void SoundManager::playGameOverClip() {
    one_shot(gameoverclip);
}
void SoundManager::playGameCompClip() {
    one_shot(gamecompleteclip);
}
void SoundManager::playCarBreak() {
    one_shot(carbreak);
}
void SoundManager::BlastSoundPlay() {
    one_shot(BlastSound);
}
void SoundManager::FireSound() {
    one_shot(firesound);
}

void SoundManager::playCollision() {
    debug_log().info("SoundManager: collision sound plays");
    // Takes the same slot as the tools, so a collision during drilling replaces the drill's sound,
    // and StopCollisionSound does not bring it back.
    set_and_play(collision);
}

void SoundManager::StopCollisionSound() {
    debug_log().info("SoundManager: collision sound stops");
    set_and_stop(collision);
}

void SoundManager::drillSoundPlay() {
    set_and_play(drillSound);
}
void SoundManager::drillSoundStop() {
    set_and_stop(drillSound);
}
void SoundManager::cutterSoundPlay() {
    set_and_play(cuttersound);
}
void SoundManager::cutterSoundStop() {
    set_and_stop(cuttersound);
}

// Acts on source1 alone, so effects and tool sounds on the other source go on.
void SoundManager::stopbackgroundmusic() {
    if (AudioSource* s = source1.get()) s->Stop();
}

}  // namespace bw
