// The animation module: keyframed clips on transforms and UI colours (animation.h).
#pragma once

namespace bw {

/// Registers "Animation" (idempotent).
void register_anim_types();

}  // namespace bw
