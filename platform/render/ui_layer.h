// The bridge between the window and the UI and input modules: draws every active canvas from
// the UI's own layout, and passes window events to Input.
#pragma once

#include "platform/render/ui_draw.h"
#include "platform/render/window.h"

namespace bw {

class Graphics;
class Input;
class Notice;
class Text;
class UI;
struct ScreenRect;

/// Adds the UI's nodes (after UI::layout) in draw order: each object's Image (sprite, colour
/// times its Button's tint, fill, turned by its SteeringWheel's angle), then its Text
/// (fontSize times the UI scale, colour, alignment in the object's box).
void add_canvases(const UI& ui, Graphics& graphics, UiDrawList& list);

/// The lines and pixel size `text` is drawn with in `box` (screen pixels) at `ui_scale`
/// screen pixels per reference pixel: its wrapping and best fit, by `font`.
TextFit fit_text(const Text& text, const Font& font, const ScreenRect& box, float ui_scale);

/// Adds the notice shown now (if any): a dark box with the line, centred above the bottom of
/// the UI's safe area.
void add_notice(const Notice& notice, const UI& ui, Graphics& graphics, UiDrawList& list);

/// The name Input knows a key by (SDL's lower-case key names: "return", "pageup").
std::string_view input_key_name(Key key);

/// Passes one window event to Input: keys by name, the mouse pointer and buttons, touches in
/// pixels of `drawable`.
void feed_input(Input& input, const Event& e, PixelSize drawable);

}  // namespace bw
