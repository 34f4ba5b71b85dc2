// Light: the directional light of the scene, shining along its object's +Z, with the ambient
// light that fills the sides it does not reach. The first active one lights the scene.
//
//     { "type": "Light", "color": [1, 0.95, 0.9], "intensity": 1, "ambientColor": [0.4, 0.45, 0.5]
//     }
#pragma once

#include <string>

#include "platform/core/describe.h"

namespace bw {

class Light : public Component {
public:
    std::string type = "directional";  ///< the only kind there is
    Color color = Color::white();
    float intensity = 1;
    Color ambientColor{0.42f, 0.45f, 0.50f, 1.0f};  ///< on faces turned up
    Color groundColor{0.22f, 0.20f, 0.18f, 1.0f};   ///< on faces turned down
    bool shadows = true;
    float shadowStrength = 0.85f;  ///< 0..1

    static void describe(Describe<Light>& d);
    std::string validate() const override;

    /// The enabled light on an active object that comes first in scene order, or nullptr.
    static Light* first(const World& world);
};

}  // namespace bw
