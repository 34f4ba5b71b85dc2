// Vehicle visuals that follow the player's choices and driving.
//
// CarSkinController   paints the shared body material with the texture of the vehicle
//                     chosen in the menu (bikeSelected of the game manager).
// VehicleBodyChoice   shows the body of the vehicle chosen in the menu (bikeSelected) of
//                     its `bodies` and hides the others: the car of levels 1 and 10 takes the
//                     shape of the chosen car, pickup or truck; a choice without a body of
//                     its own shows the first.
// ChangeChainTexture  scrolls the texture of a crawler track with the speed of the first
//                     wheel of its parent's CarController.
#pragma once

#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/render/render_assets.h"

namespace bw {

class CarController;

class CarSkinController : public Component {
public:
    std::string carMaterial;  // name of the shared body material
    std::vector<TextureAsset> carTextures;

    static void describe(Describe<CarSkinController>& d);

protected:
    void on_start() override;
};

class VehicleBodyChoice : public Component {
public:
    std::vector<Ref<GameObject>> bodies;  ///< one per vehicle record, in their order

    /// Index of the body shown for the game manager's choice (0 without one).
    int chosen() const;

    static void describe(Describe<VehicleBodyChoice>& d);

protected:
    void awake() override;
};

class ChangeChainTexture : public Component {
public:
    Ref<CarController> carscript;

    static void describe(Describe<ChangeChainTexture>& d);

protected:
    void on_start() override;
    void update() override;
};

}  // namespace bw
