// What the combat components share: their templates by resource path and the explosion
// they leave where something blew up.
#pragma once

#include "platform/core/describe.h"
#include "platform/core/resources.h"

namespace bw::combat {

inline constexpr const char* kExplosionTemplate = "Exploson2";
inline constexpr const char* kAfterburnerTemplate = "Afterburner";

/// The template at `path`; a missing one is logged for `from` and gives nullptr.
TemplateRef load(const Component& from, const char* path);
/// An explosion made from `explosion` at `where`'s world position and rotation (nothing
/// without a template).
Ref<GameObject> explode(const Component& from, const TemplateRef& explosion,
                        const Transform& where);

}  // namespace bw::combat
