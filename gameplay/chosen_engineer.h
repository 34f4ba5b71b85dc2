// ChosenEngineer: the engineer chosen in the menu (selectedRoot of the game manager) stands
// beside the machine of the level. At start it shows that one of its `figures` (the first
// when the choice has none) and hides the others, and puts itself on the ground `offset`
// metres from the player's machine (the object tagged "Maincar", or `fallback` when no
// machine carries the tag: the tower crane), turned to face the way the machine faces.
#pragma once

#include <vector>

#include "platform/core/describe.h"

namespace bw {

class ChosenEngineer : public Component {
public:
    std::vector<Ref<GameObject>> figures;  ///< one per character record, in their order
    Ref<GameObject> fallback;
    Vec3 offset{-3.5f, 0, 1.5f};  ///< in the machine's frame: to its left, a little ahead

    /// Index of the figure shown for the game manager's choice (0 without one).
    int chosen() const;

    static void describe(Describe<ChosenEngineer>& d);

protected:
    void on_start() override;
};

}  // namespace bw
