/*
 * Carries data both ways between the window and the UI: laid-out UI nodes and the current notice
 * become draw list elements, and window events become calls on Input. Drawing reads components,
 * has Graphics find textures and fonts, and scales reference sizes to screen pixels before
 * anything is added to the list. Layout must be done before add_canvases, which uses the node
 * rectangles as they stand. Mouse positions are passed on as they come, while touch positions are
 * fractions and are multiplied by the drawable size.
 */
#include "platform/render/ui_layer.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/render/graphics.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/notice.h"
#include "platform/ui/ui.h"

namespace bw {

namespace {

// Returns the first enabled component of the type, skipping disabled ones, or null. The callers
// therefore treat a disabled component just like an absent one.
template <class T>
const T* enabled_component(const GameObject& o) {
    for (const T* c : o.get_components<T>())
        if (c->enabled()) return c;
    return nullptr;
}

HAlign h_align(HorizontalAlign a) {
    switch (a) {
        case HorizontalAlign::left:
            return HAlign::Left;
        case HorizontalAlign::center:
            return HAlign::Center;
        case HorizontalAlign::right:
            return HAlign::Right;
    }
    // Reached only by a value outside the enumeration, which falls back to left.
    return HAlign::Left;
}

VAlign v_align(VerticalAlign a) {
    switch (a) {
        case VerticalAlign::top:
            return VAlign::Top;
        case VerticalAlign::middle:
            return VAlign::Middle;
        case VerticalAlign::bottom:
            return VAlign::Bottom;
    }
    return VAlign::Top;
}

}  // namespace

void add_canvases(const UI& ui, Graphics& graphics, UiDrawList& list) {
    // Nodes are added in the order the UI gives them, and later ones cover earlier ones.
    for (const UiNode& node : ui.nodes()) {
        const GameObject& o = *node.object;
        const Rect box{node.rect.x, node.rect.y, node.rect.w, node.rect.h};
        if (const Image* image = enabled_component<Image>(o)) {
            UiImage im;
            im.rect = box;
            im.color = image->color;
            // Tints multiply, so an object with both a Button and PointerEvents gets the product
            // of the two on top of its own colour.
            if (const Button* b = enabled_component<Button>(o)) im.color = im.color * b->tint();
            if (const PointerEvents* p = enabled_component<PointerEvents>(o))
                im.color = im.color * p->tint();
            // Without a sprite the texture stays unset and the box is drawn in plain colour.
            if (!image->sprite.empty()) im.texture = graphics.texture(image->sprite.path, false);
            im.fill = image->fillMethod == FillMethod::horizontal ? ImageFill::Horizontal
                      : image->fillMethod == FillMethod::radial   ? ImageFill::Radial360
                                                                  : ImageFill::None;
            im.fill_amount = image->fillAmount;
            if (const SteeringWheel* w = enabled_component<SteeringWheel>(o))
                im.rotation = w->shown_angle();
            if (im.color.a > 0) list.image(im);
        }
        // Added after the image of the same node, so the text lies on top of it. An object needs
        // no image to show text.
        if (const Text* text = enabled_component<Text>(o); text && text->color.a > 0) {
            UiText t;
            t.font = graphics.font(text->font.path);
            if (!t.font) continue;
            // Text in a scaled object is scaled with it.
            TextFit fit = fit_text(*text, *t.font, node.rect, ui.scale() * std::fabs(node.scale.y));
            // UiText holds only a view, and fit ends with this block, so the string is handed to
            // graphics. Only fit.text is moved from; fit.size is still read below.
            t.text = graphics.keep_text(std::move(fit.text));
            t.rect = box;
            t.size = fit.size;
            t.color = text->color;
            t.h_align = h_align(text->hAlign);
            t.v_align = v_align(text->vAlign);
            list.text(t);
        }
    }
}

TextFit fit_text(const Text& text, const Font& font, const ScreenRect& box, float ui_scale) {
    // Both limits scale alike: sizes 40 and 10 at a scale of 1.5 become 60 and 15. Without best
    // fit the minimum is passed as 0.
    const float min_size = text.bestFit ? text.minFontSize * ui_scale : 0.0f;
    return font.fit(text.text, {box.w, box.h}, text.fontSize * ui_scale, min_size, text.wrap);
}

void add_notice(const Notice& notice, const UI& ui, Graphics& graphics, UiDrawList& list) {
    const float alpha = notice.opacity();
    if (notice.text().empty() || alpha <= 0) return;
    const Font* font = graphics.font();
    if (!font) return;
    // Reference pixels: 18 px text in a box 16 px wider on each side and 36 px high, its
    // bottom 84 px above the bottom of the safe area (clear of the bottom row of buttons).
    const float k = ui.scale() > 0 ? ui.scale() : 1.0f;
    const ScreenRect& area = ui.safe_area();
    // At k = 2 in a safe area 1000 wide, max_w is 920 and pad is 32, which leaves 856 pixels for
    // the line. The lower bound of 0 keeps a very narrow area from giving a negative box width.
    const float pad = 16 * k, height = 36 * k, max_w = std::max(0.0f, area.w - 40 * k);
    TextFit fit = font->fit(notice.text(), {max_w - 2 * pad, height}, 18 * k, 9 * k, false);
    // The box shrinks to the fitted line: an extent of 300 with a pad of 32 gives a width of 364,
    // centred in the safe area.
    const float w = std::min(max_w, fit.extent.x + 2 * pad);
    const Rect box{area.x + (area.w - w) * 0.5f, area.bottom() - 84 * k - height, w, height};
    // The box goes in before the text so that the text is drawn over it; both fade with the
    // notice's opacity.
    list.rect(box, {0.05f, 0.06f, 0.08f, 0.88f * alpha});
    UiText t;
    t.font = font;
    t.text = graphics.keep_text(std::move(fit.text));
    t.rect = box;
    t.size = fit.size;
    t.color = {1, 1, 1, alpha};
    t.h_align = HAlign::Center;
    t.v_align = VAlign::Middle;
    list.text(t);
}

// Keys whose name here differs from key_name are listed; the rest share it. Back and Escape both
// give "escape", so Input cannot tell them apart.
std::string_view input_key_name(Key key) {
    switch (key) {
        case Key::Enter:
            return "return";
        case Key::PageUp:
            return "pageup";
        case Key::PageDown:
            return "pagedown";
        case Key::Back:
            return "escape";  // the phone's back key arrives as Escape
        default:
            return key_name(key);
    }
}

void feed_input(Input& input, const Event& e, PixelSize drawable) {
    auto button_index = [](MouseButton b) {
        // Anything but right and middle counts as button 0, MouseButton::None included.
        return b == MouseButton::Right ? 1 : b == MouseButton::Middle ? 2 : 0;
    };
    // Keeps the low 20 bits of the 64-bit id, so the result fits an int and is never negative.
    // Down, move and up use the same mask, so a finger keeps its number through a touch.
    auto finger = [](std::int64_t id) { return static_cast<int>(id & 0xfffff); };
    const float w = static_cast<float>(drawable.width), h = static_cast<float>(drawable.height);
    switch (e.type) {
        case EventType::KeyDown:
            // Repeats are dropped, so a held key reaches Input as a single press.
            if (e.key != Key::Unknown && !e.repeat) input.key_down(input_key_name(e.key));
            break;
        case EventType::KeyUp:
            if (e.key != Key::Unknown) input.key_up(input_key_name(e.key));
            break;
        case EventType::MouseMove:
            input.pointer_move(e.position.x, e.position.y);
            break;
        case EventType::MouseDown:
        case EventType::MouseUp:
            // The pointer moves first, so the press or release takes effect where it happened and
            // not at the last reported position.
            input.pointer_move(e.position.x, e.position.y);
            input.pointer_button(e.type == EventType::MouseDown, button_index(e.button));
            break;
        case EventType::TouchDown:
            // Turns the fraction into pixels: 0.5 on a drawable 1920 wide is 960.
            input.touch(finger(e.finger), TouchPhase::began, e.position.x * w, e.position.y * h);
            break;
        case EventType::TouchMove:
            input.touch(finger(e.finger), TouchPhase::moved, e.position.x * w, e.position.y * h);
            break;
        case EventType::TouchUp:
            input.touch(finger(e.finger), TouchPhase::ended, e.position.x * w, e.position.y * h);
            break;
        case EventType::ControllerAxis:
            input.set_controller_axis(e.axis);
            break;
        default:
            break;
    }
}

}  // namespace bw
