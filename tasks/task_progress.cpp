/*
 * Keeps two progress displays up to date by polling: each frame they read the state of the road
 * task or the mixer task and rewrite their texts, without changing the tasks. Each panel is shown
 * and hidden together with its component.
 */
#include "tasks/task_progress.h"

#include "gameplay/gameconstant.h"
#include "platform/ui/graphics.h"
#include "tasks/mixer_truck_parking.h"
#include "tasks/repair_road.h"

namespace bw {

void RoadWorkProgress::describe(Describe<RoadWorkProgress>& d) {
    d.field("road", &RoadWorkProgress::road)
        .field("panel", &RoadWorkProgress::panel)
        .field("label", &RoadWorkProgress::label)
        .field("hint", &RoadWorkProgress::hint)
        .field("caption", &RoadWorkProgress::caption)
        .field("hintText", &RoadWorkProgress::hintText);
}

void RoadWorkProgress::on_enable() {
    set_active(panel, true);
}

void RoadWorkProgress::on_disable() {
    set_active(panel, false);
}

void RoadWorkProgress::update() {
    const RepairRoad* r = road.get();
    // Without a road task the texts keep what they last held.
    if (!r) return;
    const int needed = RepairRoad::pieces_for_level(Gameconstant::selectedlevel);
    if (Text* t = label.get())
        t->text = caption + " " + std::to_string(r->count) + " / " + std::to_string(needed);
    // In level 7 the hint stays up to 47 pieces and is emptied at 48. Where no pieces are needed
    // the number is 0, so the hint is empty from the start.
    if (Text* h = hint.get()) h->text = r->count < needed ? hintText : std::string();
}

void MixerProgress::describe(Describe<MixerProgress>& d) {
    d.field("panel", &MixerProgress::panel)
        .field("label", &MixerProgress::label)
        .field("filling", &MixerProgress::filling)
        .field("toPlant", &MixerProgress::toPlant)
        .field("whileFilling", &MixerProgress::whileFilling)
        .field("toPourPoint", &MixerProgress::toPourPoint)
        .field("pouring", &MixerProgress::pouring);
}

// The order of the tests matters: `final` is still true while the drum is filled, so the filling
// object has to be checked before it, or the text would send the player to the pour point too
// early.
std::string MixerProgress::step_text() const {
    if (!MixerTruckParking::once) return toPlant;
    const GameObject* f = filling.get();
    if (f && f->active_in_hierarchy()) return whileFilling;
    return MixerTruckParking::final ? toPourPoint : pouring;
}

void MixerProgress::on_enable() {
    set_active(panel, true);
}

void MixerProgress::on_disable() {
    set_active(panel, false);
}

void MixerProgress::update() {
    if (Text* t = label.get()) t->text = step_text();
}

}  // namespace bw
