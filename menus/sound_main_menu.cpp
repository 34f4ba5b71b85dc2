/*
 * Plays the AudioSource on its own object, or logs an error with the object's path when there is
 * none.
 */
#include "menus/sound_main_menu.h"

#include "platform/audio/audio_source.h"

namespace bw {

void Sound_MainMenu::on_start() {
    if (AudioSource* source = game_object().get_component<AudioSource>()) {
        source->Play();
    } else {
        debug_log().error("Sound_MainMenu: no AudioSource on " + game_object().path());
    }
}

}  // namespace bw
