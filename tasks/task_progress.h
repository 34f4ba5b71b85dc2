// The on-screen progress of the machine levels, shown on a panel while the component runs
// (it sits on the level's machine, so the panel comes and goes with it).
//
// RoadWorkProgress  "<caption> 31 / 48": the pieces its RepairRoad has counted out of the
//                   level's number, and `hintText` (what is left to do) until it is reached.
// MixerProgress     the mixer truck's step: to the plant, filling (while `filling` shows),
//                   to the pour point, pouring; read from MixerTruckParking's shared state.
#pragma once

#include <string>

#include "platform/core/describe.h"

namespace bw {

class RepairRoad;
class Text;

class RoadWorkProgress : public Component {
public:
    Ref<RepairRoad> road;
    Ref<GameObject> panel;
    Ref<Text> label;
    Ref<Text> hint;
    std::string caption = "Pieces done";
    std::string hintText;

    static void describe(Describe<RoadWorkProgress>& d);

protected:
    void on_enable() override;
    void on_disable() override;
    void update() override;
};

class MixerProgress : public Component {
public:
    Ref<GameObject> panel;
    Ref<Text> label;
    Ref<GameObject> filling;
    std::string toPlant = "Drive to the concrete plant";
    std::string whileFilling = "Filling the drum...";
    std::string toPourPoint = "Take the concrete to the pour point";
    std::string pouring = "Pouring the concrete";

    /// The text of the current step.
    std::string step_text() const;

    static void describe(Describe<MixerProgress>& d);

protected:
    void on_enable() override;
    void on_disable() override;
    void update() override;
};

}  // namespace bw
