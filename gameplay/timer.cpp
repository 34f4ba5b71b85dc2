/*
 * Counts down in a float of seconds plus whole minutes, testing for time-up before it subtracts
 * the frame time and refreshes the text last.
 */
#include "gameplay/timer.h"

#include "gameplay/game_complete_script.h"
#include "platform/ui/graphics.h"

namespace bw {

void Timer::describe(Describe<Timer>& d) {
    d.field("text", &Timer::text)
        .field("sec", &Timer::sec)
        .field("min", &Timer::min)
        .field("gamecompscript", &Timer::gamecompscript);
}

std::string Timer::format(int minutes, float seconds) {
    // 9.7 s in minute 3 gives "03:09": the test below uses the unrounded value, and truncation
    // leaves one digit to pad.
    const int s = static_cast<int>(seconds);  // whole part, towards zero
    std::string out = minutes >= 1 ? "0" : "00";
    if (minutes >= 1) out.append(std::to_string(minutes));
    out.append(seconds < 10 ? ":0" : ":").append(std::to_string(s));
    return out;
}

// Overwrites any values the two fields were given before the start.
void Timer::on_start() {
    sec = 59;
    min = 9;
}

void Timer::update() {
    if (min == 0 && static_cast<int>(sec) == 0)
        if (GameCompleteScript* g = gamecompscript.get()) g->TimeUp();
    if (sec > 0) sec -= time().delta();
    // The whole part is 0 once sec drops below 1, so 5 min 0.9 s becomes 4 min 59 s at once.
    if (static_cast<int>(sec) == 0 && min >= 1) {
        sec = 59;
        --min;
    }
    if (text)
        if (Text* t = text->get_component<Text>()) t->text = format(min, sec);
}

}  // namespace bw
