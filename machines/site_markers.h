// What the machines' site tasks share: markers (a group whose first child is the visible
// marker), prompts with the clip "dialogeAnimation", and objects found by name at start.
#pragma once

#include <string_view>

#include "platform/core/describe.h"

namespace bw::site {

/// Shows or hides the first child of `group` (its marker); nothing without one.
void show_marker(const Ref<GameObject>& group, bool shown);
/// Plays the clip "dialogeAnimation" on the prompt's Animation (a missing one is logged).
void play_prompt(const Ref<GameObject>& prompt);
/// The first active object of that name; a missing one is logged for `from`.
Ref<GameObject> find_named(const Component& from, std::string_view name);

}  // namespace bw::site
