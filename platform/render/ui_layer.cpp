#include "platform/render/ui_layer.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/render/graphics.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui.h"

namespace bw {

namespace {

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
    for (const UiNode& node : ui.nodes()) {
        const GameObject& o = *node.object;
        const Rect box{node.rect.x, node.rect.y, node.rect.w, node.rect.h};
        if (const Image* image = enabled_component<Image>(o)) {
            UiImage im;
            im.rect = box;
            im.color = image->color;
            if (const Button* b = enabled_component<Button>(o)) im.color = im.color * b->tint();
            if (!image->sprite.empty()) im.texture = graphics.texture(image->sprite.path, false);
            im.fill = image->fillMethod == FillMethod::horizontal ? ImageFill::Horizontal
                      : image->fillMethod == FillMethod::radial   ? ImageFill::Radial360
                                                                  : ImageFill::None;
            im.fill_amount = image->fillAmount;
            if (const SteeringWheel* w = enabled_component<SteeringWheel>(o))
                im.rotation = w->angle;
            if (im.color.a > 0) list.image(im);
        }
        if (const Text* text = enabled_component<Text>(o); text && text->color.a > 0) {
            UiText t;
            t.font = graphics.font(text->font.path);
            t.text = text->text;
            t.rect = box;
            t.size = text->fontSize * ui.scale() * std::fabs(node.scale.y);
            t.color = text->color;
            t.h_align = h_align(text->hAlign);
            t.v_align = v_align(text->vAlign);
            list.text(t);
        }
    }
}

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
        return b == MouseButton::Right ? 1 : b == MouseButton::Middle ? 2 : 0;
    };
    auto finger = [](std::int64_t id) { return static_cast<int>(id & 0xfffff); };
    const float w = static_cast<float>(drawable.width), h = static_cast<float>(drawable.height);
    switch (e.type) {
        case EventType::KeyDown:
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
            input.pointer_move(e.position.x, e.position.y);
            input.pointer_button(e.type == EventType::MouseDown, button_index(e.button));
            break;
        case EventType::TouchDown:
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
