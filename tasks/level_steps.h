// levelSteps: the dumper's delivery progress in the excavator flow. Its trigger volume (the
// dumper's bed) counts what the loader or the scoop excavator drops in, fills the progress
// bar, and once the bar is full hands the player over to the dumper:
//
//   "Stone"  while the loader's controls show       count + 1, fill + 0.05 (20 fill it)
//   "sand"   level 3, while the scoop's controls    count3 + 1, fill + 0.5 (2 fill it)
//   "sand"   level 9, while the scoop's controls    count9 + 1, fill + 0.34 (3 fill it)
//   "Brick"  level 5                                the collider is shown 8 s later
//
// The level is Gameconstant's selected level. The load that fills the bar starts the
// hand-over, once (more loads while it runs find the bar full already): `seconds`
// from the loader, `seconds_3` from the scoop excavator (the screen darkens, the machine
// goes, the dumper becomes the player's with its arrow and engine sound), the objective
// prompt for 5 s and `wait1` (the collider 8 s later). The machines are those of
// `levelmanage` (its `loader` and `scooper`).
#pragma once

#include "platform/core/describe.h"

namespace bw {

class CarAudioController;
class Image;
class VehicleManager;
class levelManage;

class levelSteps : public Component {
public:
    Ref<VehicleManager> vehicle;
    Ref<levelManage> levelmanage;
    Ref<GameObject> loader_cntrl, dumper_cntrl, scoop_cntrl;  ///< dumper_cntrl: not used
    Ref<GameObject> colider;                                  ///< shown by wait1
    int count = 0, count3 = 0, count9 = 0;
    Ref<GameObject> image_bg;  ///< the progress panel
    Ref<Image> img;            ///< its fill, 0..1
    Ref<GameObject> dumper_arrow;
    Ref<GameObject> objctv1, objctv2;  ///< the objective panel and its text
    Ref<CarAudioController> audiocontrol;

    Sequence seconds();
    Sequence seconds_3();
    Sequence Start_objective();
    Sequence wait1();

    static void describe(Describe<levelSteps>& d);

    void on_trigger_enter(Collider& other) override;

private:
    void fill(float step, int& counter, const Ref<GameObject>& controls, bool from_loader);
    Sequence hand_over(Ref<GameObject> machine, Ref<GameObject> controls);
};

}  // namespace bw
