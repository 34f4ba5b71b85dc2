/*
 * Keeps a flat list of the active UI objects in draw order, and searches it backwards to find what
 * is in front. layout() rebuilds the list from the canvases down through visit() and
 * place_child(); hit(), rect_of() and back() read it. input_step() hands pointer events to
 * dispatch(), which remembers in held_ what each pointer went down on until it lifts. Gestures
 * such as click() and slide() only queue touches in Input, so they take effect in an input step.
 * The list holds raw pointers and must be laid out again after objects change.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/services/services.h"
#include "platform/ui/back_key.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"

namespace bw {

namespace {

bool running(const Component& c) {
    return !c.is_destroyed() && c.is_active_and_enabled();
}

bool has_control(const GameObject& o) {
    for (const auto& c : o.components())
        if (running(*c) && dynamic_cast<const PointerHandler*>(c.get())) return true;
    return false;
}

/// Takes the pointer: a control, or a graphic that is a raycast target.
bool takes_pointer(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (!running(*c)) continue;
        if (dynamic_cast<const PointerHandler*>(c.get())) return true;
        if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->raycastTarget)
            return true;
        if (auto* text = dynamic_cast<const Text*>(c.get()); text && text->raycastTarget)
            return true;
    }
    return false;
}

// Starts at the parent, so an object's own Canvas does not count. A canvas that is switched off
// does count, which keeps a canvas nested in it from becoming a root.
bool under_canvas(const GameObject& o) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->game_object().get_component<Canvas>()) return true;
    return false;
}

}  // namespace

UI::UI(Engine& engine) : engine_(engine), input_(Input::of(engine)) {}

UI& UI::of(Engine& engine) {
    if (UI* ui = engine.find<UI>()) return *ui;
    Input::of(engine);
    return engine.add(std::make_unique<UI>(engine));
}

ScreenRect UI::safe_area_for(int width, int height) const {
    ScreenRect r{0, 0, static_cast<float>(std::max(width, 0)),
                 static_cast<float>(std::max(height, 0))};
    // find() rather than of(): asking for the area does not add Services to the engine. Without
    // Services the whole screen is the area.
    const Services* services = engine_.find<Services>();
    if (services && services->banner_visible())
        r.h = std::max(0.0f, r.h - Services::banner_height(height));
    return r;
}

void UI::layout() {
    nodes_.clear();
    index_.clear();
    safe_ = safe_area_for(engine_.screen_width(), engine_.screen_height());
    // The scale comes from the safe area, so a banner shrinks the UI as well as moving it: 800 x
    // 480 with a 48 pixel strip gives min(1, 432 / 480) = 0.9.
    scale_ = Canvas::scale_for(safe_.w, safe_.h);
    std::vector<Canvas*> canvases;
    for (Canvas* c : engine_.world().find_components<Canvas>())
        if (running(*c) && !under_canvas(c->game_object())) canvases.push_back(c);
    // The sort must be stable, because canvases with equal sortingOrder keep the order in which
    // the world listed them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* c : canvases)
        visit(c->game_object(), safe_, 0, {1, 1});
}

// Adds the object before its children, which makes nodes_ the draw order. `rect` must not refer to
// an element of nodes_: adding nodes can move the elements while the loop still needs it.
void UI::visit(GameObject& object, const ScreenRect& rect, int depth, Vec2 scale) {
    index_[&object] = nodes_.size();
    nodes_.push_back({&object, rect, depth, scale});
    int grid_index = 0;
    for (Transform* t : object.transform().children()) {
        GameObject& child = t->game_object();
        // Skipped children never reach place_child(), so they leave no gap in a grid.
        if (child.is_destroyed() || !child.active_in_hierarchy()) continue;
        Vec3 own = t->local_scale();
        visit(child, place_child(object, child, rect, scale, grid_index), depth + 1,
              {scale.x * own.x, scale.y * own.y});
    }
}

ScreenRect UI::place_child(GameObject& parent, GameObject& child, const ScreenRect& rect,
                           Vec2 parent_scale, int& grid_index) {
    // Reference pixels inside this parent are scaled by the screen and by the parent.
    const Vec2 k{scale_ * parent_scale.x, scale_ * parent_scale.y};
    ScreenRect box = rect;
    Vec2 pivot{0.5f, 0.5f};
    RectTransform* rt = child.get_component<RectTransform>();
    // A running grid overrides the child's own Rect, and its pivot stays at the middle. With
    // neither a grid nor a Rect the child fills the parent's box.
    if (GridLayout* grid = parent.get_component<GridLayout>(); grid && grid->enabled()) {
        box = grid->cell(rect, k, grid_index++);
    } else if (rt) {
        RectAnchor a = rt->anchor;
        // The slider's value replaces the horizontal anchors in a copy, so the stored Rect is
        // untouched. At 0.3 the handle is anchored at 30% of the width and the fill stretches from
        // 0 to 30%.
        if (Slider* s = parent.get_component<Slider>()) {
            if (s->handle.get() == &child) {
                a.min.x = a.max.x = s->value;
            } else if (s->fill.get() == &child) {
                a.min.x = 0;
                a.max.x = s->value;
            }
        }
        box = rt->place(rect, k, a);
        pivot = rt->pivot;
    }
    // The Transform moves the placed box (reference pixels, +y up) and scales it about
    // its pivot.
    const Transform& t = child.transform();
    const Vec3 p = t.local_position();
    const Vec3 s = t.local_scale();
    // The pivot's place on the screen is fixed before the size changes, then the corner is worked
    // back from it. A box 100 wide with pivot 0.5 and scale 0.5 becomes 50 wide and its left edge
    // moves 25 to the right. p.y is subtracted because the screen's y runs downwards.
    const float px = box.x + pivot.x * box.w + p.x * k.x;
    const float py = box.y + pivot.y * box.h - p.y * k.y;
    // A negative scale mirrors, but the factor applied to the extent has to stay positive.
    box.w *= std::fabs(s.x);
    box.h *= std::fabs(s.y);
    box.x = px - pivot.x * box.w;
    box.y = py - pivot.y * box.h;
    return box;
}

std::optional<ScreenRect> UI::rect_of(const GameObject& object) const {
    auto it = index_.find(&object);
    if (it == index_.end()) return std::nullopt;
    return nodes_[it->second].rect;
}

GameObject* UI::hit(Vec2 point) const {
    // The last node is in front, so the first match from the end wins. Objects that do not take
    // the pointer let it through to those behind.
    for (size_t i = nodes_.size(); i-- > 0;) {
        const UiNode& n = nodes_[i];
        if (n.rect.contains(point) && takes_pointer(*n.object)) return n.object;
    }
    return nullptr;
}

// Climbs from the object that was hit, so a press on a label inside a button reaches the button.
// The climb ends at the first canvas, after that canvas's own controls have been tried.
GameObject* UI::control_owner(GameObject* hit) {
    for (GameObject* o = hit; o;) {
        if (has_control(*o)) return o;
        if (o->get_component<Canvas>()) return nullptr;
        Transform* p = o->transform().parent();
        o = p ? &p->game_object() : nullptr;
    }
    return nullptr;
}

// Pointer events come first, then slider keys, then the back press, so each stage sees what the
// bindings of the earlier ones changed.
void UI::input_step() {
    for (const PointerEvent& e : input_.take_pointer_events())
        dispatch(e);
    if (!keyed_sliders_.empty()) {
        std::erase_if(keyed_sliders_, [](const Ref<Slider>& s) { return !s || s->is_destroyed(); });
        // A binding may show another slider with keys: walk a copy.
        std::vector<Ref<Slider>> sliders = keyed_sliders_;
        // Every slider handles its releases before any slider handles a press. The state is
        // checked again at each call, since a binding run by one slider may switch off or destroy
        // another.
        for (const Ref<Slider>& s : sliders)
            if (s && running(*s)) s->key_release_step(input_);
        for (const Ref<Slider>& s : sliders)
            if (s && running(*s)) s->key_press_step(input_);
    }
    if (input_.back_pressed()) back();
}

void UI::back() {
    // What the taps of this frame showed or hid counts.
    layout();
    // Searches from front to back, and only one BackKey gets the press.
    for (size_t i = nodes_.size(); i-- > 0;) {
        for (BackKey* key : nodes_[i].object->get_components<BackKey>()) {
            if (!running(*key)) continue;
            // The press is marked as used before the binding runs. Returning straight after
            // press() matters too: the binding may change the objects that nodes_ points to.
            input_.use_back();
            key->press();
            return;
        }
    }
}

// A slider is listed once however often it asks, otherwise it would get its key steps several
// times a frame.
void UI::watch_keys(Slider& slider) {
    for (const Ref<Slider>& s : keyed_sliders_)
        if (s.get() == &slider) return;
    keyed_sliders_.emplace_back(&slider);
}

void UI::dispatch(const PointerEvent& e) {
    auto held = held_.find(e.pointer);
    // Tested before the layout, so a pointer that merely hovers does not cost a full layout for
    // each move.
    if (e.kind == PointerEvent::Kind::move && (held == held_.end() || !held->second.owner))
        return;  // hovering: nothing to do
    // Bindings run by earlier events may have shown, hidden or moved things.
    layout();

    using Call = void (*)(PointerHandler&, const PointerData&, bool);
    auto send = [this, &e](GameObject& owner, Call call, bool over) {
        PointerData data;
        data.pointer = e.pointer;
        data.position = e.position;
        data.ui = this;
        // An owner that is no longer laid out keeps the default rect of PointerData.
        if (auto r = rect_of(owner)) data.rect = *r;
        // The targets are collected as Refs before any call, because a handler may add, remove or
        // destroy components of the owner. Each one is checked again just before its turn.
        std::vector<Ref<Component>> targets;
        for (const auto& c : owner.components())
            if (running(*c) && dynamic_cast<PointerHandler*>(c.get()))
                targets.emplace_back(c.get());
        for (const Ref<Component>& t : targets)
            if (t && running(*t)) call(*dynamic_cast<PointerHandler*>(t.get()), data, over);
    };
    auto up = [&](GameObject* owner) {
        // `over` is true when the pointer lifts on anything that belongs to the same owner, which
        // need not be the very object it went down on.
        bool over = control_owner(hit(e.position)) == owner;
        send(
            *owner, [](PointerHandler& h, const PointerData& d, bool o) { h.pointer_up(d, o); },
            over);
    };

    switch (e.kind) {
        case PointerEvent::Kind::down: {
            if (held != held_.end()) {
                // A second press without a release: let the first one go here.
                Ref<GameObject> previous = held->second.owner;
                held_.erase(held);
                if (previous) up(previous.get());
            }
            GameObject* owner = control_owner(hit(e.position));
            // Stored even when the owner is empty: the pointer then counts as down on nothing, and
            // its moves are ignored until it lifts.
            held_[e.pointer] = Held{Ref<GameObject>(owner)};
            if (owner)
                send(
                    *owner,
                    [](PointerHandler& h, const PointerData& d, bool) { h.pointer_down(d); },
                    false);
            break;
        }
        case PointerEvent::Kind::move:
            // `held` is valid here, since a move without an entry returned at the top. The drag
            // goes to the object first pressed, even when the pointer has left it.
            if (GameObject* owner = held->second.owner.get())
                send(
                    *owner,
                    [](PointerHandler& h, const PointerData& d, bool) { h.pointer_drag(d); },
                    false);
            break;
        case PointerEvent::Kind::up: {
            // A release without a known press has nobody to go to.
            if (held == held_.end()) return;
            Ref<GameObject> owner = held->second.owner;
            held_.erase(held);
            if (owner) up(owner.get());
            break;
        }
    }
}

// Works from the objects themselves and not from the last layout, so it needs no layout() before
// it. The climb goes past the nearest canvas, because any canvas above that is switched off hides
// the object.
std::optional<bool> UI::visible(const GameObject& object) const {
    bool canvas_found = false;
    for (const GameObject* o = &object; o;) {
        if (const Canvas* c = o->get_component<Canvas>()) {
            canvas_found = true;
            if (!c->enabled()) return false;
        }
        const Transform* p = o->transform().parent();
        o = p ? &p->game_object() : nullptr;
    }
    if (!canvas_found) return std::nullopt;
    if (!object.active_in_hierarchy()) return false;
    bool has_graphic = false, shows = false;
    for (const Image* image : object.get_components<Image>())
        if (image->enabled()) {
            has_graphic = true;
            shows = shows || image->shows_anything();
        }
    for (const Text* text : object.get_components<Text>())
        if (text->enabled()) {
            has_graphic = true;
            shows = shows || text->color.a > 0;
        }
    // An object without an enabled graphic, such as a plain container, counts as visible.
    return !has_graphic || shows;
}

// Lays out first, so callers can use rect_of() on the same object straight afterwards.
std::optional<Vec2> UI::centre_of(GameObject& object, std::string* error) {
    layout();
    if (auto r = rect_of(object)) return r->center();
    if (error) {
        bool on_canvas = object.get_component<Canvas>() || under_canvas(object);
        *error = object.path() + (on_canvas ? " is not shown (inactive, or its canvas is off)"
                                            : " is not under a canvas");
    }
    return std::nullopt;
}

bool UI::click(GameObject& object, std::string* error) {
    auto c = centre_of(object, error);
    if (!c) return false;
    // A finger id of its own keeps this touch apart from one that press() is still holding down.
    int finger = new_finger();
    input_.touch(finger, TouchPhase::began, c->x, c->y);
    input_.touch(finger, TouchPhase::ended, c->x, c->y);
    return true;
}

bool UI::press(GameObject& object, std::string* error) {
    auto c = centre_of(object, error);
    if (!c) return false;
    int finger = new_finger();
    input_.touch(finger, TouchPhase::began, c->x, c->y);
    // Remembered so that release() can find the finger again by its object.
    pressed_fingers_.emplace_back(Ref<GameObject>(&object), finger);
    return true;
}

bool UI::release(GameObject& object, std::string* error) {
    // After several presses on one object, each release lifts the oldest finger.
    auto it = std::find_if(pressed_fingers_.begin(), pressed_fingers_.end(),
                           [&](const auto& p) { return p.first.get() == &object; });
    if (it == pressed_fingers_.end()) {
        if (error) *error = "no finger is down on " + object.path();
        return false;
    }
    int finger = it->second;
    pressed_fingers_.erase(it);
    layout();
    Vec2 at;
    if (auto r = rect_of(object)) {
        at = r->center();
    } else if (const Touch* t = input_.find_touch(finger)) {
        at = t->position;  // hidden meanwhile: the finger lifts where it was
    }
    input_.touch(finger, TouchPhase::ended, at.x, at.y);
    return true;
}

bool UI::slide(GameObject& object, float value, std::string* error) {
    Slider* slider = object.get_component<Slider>();
    if (!slider) {
        if (error) *error = "no Slider on " + object.path();
        return false;
    }
    // Written as a negated range test so that NaN is refused too.
    if (!(value >= 0 && value <= 1)) {
        if (error) *error = "a slider value is 0..1";
        return false;
    }
    // Once this succeeds the object has a node, so rect_of() below cannot be empty.
    if (!centre_of(object, error)) return false;
    ScreenRect r = *rect_of(object);
    // Take hold where the value is: on the handle when it shows, else on the track.
    Vec2 start{r.x + slider->value * r.w, r.center().y};
    if (slider->handle)
        if (auto h = rect_of(*slider->handle)) start = h->center();
    // The drag covers the difference in value times the track width: from 0.25 to 0.75 on a 200
    // pixel track it goes 100 pixels to the right.
    Vec2 end{start.x + (value - slider->value) * r.w, start.y};
    int finger = new_finger();
    input_.touch(finger, TouchPhase::began, start.x, start.y);
    input_.touch(finger, TouchPhase::moved, end.x, end.y);
    input_.touch(finger, TouchPhase::ended, end.x, end.y);
    return true;
}

}  // namespace bw
