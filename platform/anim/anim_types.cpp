/*
 * Makes the Animation component known to the type registry under its scene-data name.
 */
#include "platform/anim/anim_types.h"

#include "platform/anim/animation.h"

namespace bw {

void register_anim_types() {
    types().add<Animation>("Animation");
}

}  // namespace bw
