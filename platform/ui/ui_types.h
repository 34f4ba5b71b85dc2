// Registration of the UI component types under their scene-file names.
#pragma once

namespace bw {

/// Registers Canvas, Rect, GridLayout, Image, Text, Button, Slider, PointerEvents and
/// SteeringWheel (idempotent).
void register_ui_types();

}  // namespace bw
