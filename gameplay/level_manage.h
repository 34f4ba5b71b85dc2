// levelManage: the level bootstrap of the gameplay scene. Its object's ten children are
// the ten level sites (child n-1 for level n; child 0 of a site is the start marker of its
// machine). When created it turns the game manager's level index into the selected level;
// at start it activates that level's site, machine, arrow and control set, tags the machine
// "Maincar" and places it on the marker.
#pragma once

#include <vector>

#include "gameplay/look_at.h"
#include "platform/core/describe.h"

namespace bw {

class GameController;
class GameplayManager;
class PathMover;
class Prologue;
class SmoothFollow;

class levelManage : public Component {
public:
    Ref<GameObject> drillerVehicle, driller, hook, plowTruck, car, loader, dumper, scooper;
    Ref<GameObject> crane, steamRoller, mixerTruck, towerCrane, towerCraneControls;
    std::vector<Ref<GameObject>> towerCraneDrivingControls;
    Ref<GameObject> forkLifter, drivingControls;
    Ref<GameObject> stones, woods, rocks, cement, bricks, sand;
    Ref<GameObject> bumpyArea, paintArea, cranePicker;
    Ref<LookAt> loader_arrow, dumper_arrow, scoper_arrow, crane_Arrow, steamRollerArrow;
    Ref<LookAt> mixerTruckArrow, forkLifterArrow, carArrow, drillerArrow, plowTruckArrow;
    Ref<GameObject> arrow_dumper;
    Ref<GameObject> mesh1, mesh2, mesh3, mesh4, mesh5, mesh6, mesh7;
    Ref<GameObject> dumper_bricks, pipe_off1, pipe_off2, pipe_drop;
    Ref<SmoothFollow> smooth;
    Ref<PathMover> spline;
    Ref<GameObject> arow_of1, arow_of2;
    Ref<Prologue> refPrologue;
    Ref<GameObject> prologueCutscene;
    Ref<GameObject> prologueCamera;
    Ref<GameController> refGameController;
    Ref<GameplayManager> refGameManager;
    Ref<GameObject> constructionSite;

    /// Sets up level 1 (also at the end of the prologue; safe to run twice).
    void LevelOne();
    /// Camera path: path mover on and smooth-follow off for 11.1 s, then back.
    Sequence wait();
    /// Smooth-follow off for 11.1 s, then on again.
    Sequence wait_2();

    static void describe(Describe<levelManage>& d);

protected:
    void awake() override;
    void on_start() override;

private:
    GameObject* site(int index) const;
    void place_at_site(Ref<GameObject>& machine, int site_index);
    void set_up_tower_crane_level(int site_index, bool place_crane);
    void set_up_work_level(int site_index, Ref<GameObject>& machine, Ref<GameObject>& work,
                           Ref<LookAt>& arrow);
};

}  // namespace bw
