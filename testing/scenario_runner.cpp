/*
 * Carries out parsed scenario commands one by one on an engine and writes the result of each check
 * to a stream. run hands each command to execute, which deals with the time commands itself,
 * because they change dt_ or run frames, and sends the others through std::visit to the matching
 * Executor overload. An overload returns a success flag and a detail text, and run decides from
 * the kind of command how a failure is reported. Field commands go through Value: the object and
 * component are looked up, the field is turned into a Value, and that Value is compared, or edited
 * and loaded back. Objects are looked up anew for each command, so a path must name something that
 * exists at that point of the script.
 */
#include "testing/scenario_runner.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <type_traits>

#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/core/path.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/graphics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui.h"

namespace bw {

namespace sc = scenario;

namespace {

// Result of an object lookup. A null object means failure, and only then does error hold the
// reason.
struct Found {
    GameObject* object = nullptr;
    std::string error;
};

// Copies the script's path segments into the form the resolver takes and resolves them from the
// world's roots, with no base object.
Found find(Engine& engine, const sc::ObjectPath& path) {
    std::vector<PathSegment> segments;
    for (const auto& s : path.segments)
        segments.push_back({s.name, s.index});
    Found f;
    f.object = resolve_segments(engine.world().roots(), nullptr, segments, f.error);
    // The path as the script names it goes first and the resolver's own reason follows in
    // parentheses, so the message shows both what was asked and which part failed.
    if (!f.object) f.error = "no object " + sc::to_string(path) + " (" + f.error + ")";
    return f;
}

/// Replaces every {"ref": PATH} in a parsed value with the object it names.
bool resolve_refs(Engine& engine, Value& v, std::string& error) {
    if (v.is_object()) {
        const Value* ref = v.find("ref");
        // Only an object whose single member is a string "ref" counts as a reference. Something
        // like {"ref": "A", "x": 1} is ordinary data, and its members are searched in turn.
        if (ref && ref->is_string() && v.size() == 1) {
            std::string e;
            GameObject* o = resolve_path(engine.world().roots(), nullptr, ref->as_string(), e);
            if (!o) {
                error = "reference \"" + ref->as_string() + "\": " + e;
                return false;
            }
            // This assignment replaces the object that ref points into, so ref must not be used
            // after it.
            v = Value::reference(o);
            return true;
        }
        // Stops at the first reference that can't be resolved. Earlier ones have been replaced by
        // then, so the value is usable only when the result is true.
        for (auto& [key, item] : v.as_object())
            if (!resolve_refs(engine, item, error)) return false;
    } else if (v.is_array()) {
        for (auto& item : v.as_array())
            if (!resolve_refs(engine, item, error)) return false;
    }
    return true;
}

// Turns the JSON text of a command into a Value and resolves its references in the world as it is
// now. When a reference fails, out has already been written, so callers must use it only on true.
bool parse_value(Engine& engine, const std::string& text, Value& out, std::string& error) {
    JsonResult r = parse_json(text);
    if (!r) {
        error = "bad value " + text + ": " + r.error;
        return false;
    }
    out = std::move(*r.value);
    return resolve_refs(engine, out, error);
}

// Builds the context in which a Value is loaded into a field or an argument. The resolver keeps a
// reference to the engine, so the context must not outlive it; here each one lives for a single
// command. self is null when a static is set, as there is no owning object.
ReadContext make_context(Engine& engine, GameObject* self) {
    ReadContext ctx("scenario");
    ctx.resources = &engine.resources();
    ctx.self = self;
    ctx.resolver = [&engine](GameObject* base, std::string_view path, std::string& error) {
        return resolve_path(engine.world().roots(), base, path, error);
    };
    return ctx;
}

// Result of a component lookup. A null component means failure, with the reason in error; type is
// set only on success.
struct Target {
    Component* component = nullptr;
    const TypeInfo* type = nullptr;  // the component's own description
    std::string error;
};

Target component_of(GameObject& object, const std::string& type_name) {
    Target t;
    const TypeInfo* type = types().find(type_name);
    // A registered type without is_instance gets the same message as a name that isn't registered
    // at all.
    if (!type || !type->is_instance) {
        t.error = "unknown component type \"" + type_name + "\"";
        return t;
    }
    t.component = object.get_component(*type);
    if (!t.component) {
        t.error = "no " + type_name + " on " + object.path();
        return t;
    }
    // The description comes from the component found, not from the name in the script. If the
    // component is of a more derived type, fields and methods are looked up in that type.
    t.type = &t.component->type_info();
    return t;
}

/// The value at `steps` (from the second on) inside `v`, or nullptr.
const Value* walk(const Value& v, const std::vector<sc::FieldStep>& steps, std::string& error) {
    // The result points into v, so v must stay alive while it is used. Step 0 has already picked
    // the field, which is why the loop starts at 1: for steps items, [2], hp it takes element 2 of
    // items and then its hp. With a single step the loop doesn't run and v itself is returned.
    const Value* cur = &v;
    for (size_t i = 1; i < steps.size(); ++i) {
        const auto& s = steps[i];
        if (s.is_element()) {
            // Indices count from zero: in a list of three, 2 is the last one accepted, while 3 and
            // -1 both fail.
            if (!cur->is_array() || s.index < 0 || static_cast<size_t>(s.index) >= cur->size()) {
                error = "no element [" + std::to_string(s.index) + "] (the list has " +
                        std::to_string(cur->size()) + ")";
                return nullptr;
            }
            cur = &cur->as_array()[static_cast<size_t>(s.index)];
        } else {
            const Value* next = cur->find(s.member);
            if (!next) {
                error = "no field \"" + s.member + "\"";
                return nullptr;
            }
            cur = next;
        }
    }
    return cur;
}

// The writing counterpart of walk: goes one step deeper per call and replaces the value reached
// after the last step with leaf. It only replaces what exists, so it neither grows a list nor adds
// a member. Nothing is written before the last step, so a failure leaves v unchanged. Callers
// start at i = 1, and a path of one step replaces the whole field.
bool assign_at(Value& v, const std::vector<sc::FieldStep>& steps, size_t i, const Value& leaf,
               std::string& error) {
    if (i == steps.size()) {
        v = leaf;
        return true;
    }
    const auto& s = steps[i];
    if (s.is_element()) {
        if (!v.is_array() || s.index < 0 || static_cast<size_t>(s.index) >= v.size()) {
            error = "no element [" + std::to_string(s.index) + "]";
            return false;
        }
        return assign_at(v.as_array()[static_cast<size_t>(s.index)], steps, i + 1, leaf, error);
    }
    Value* next = v.find(s.member);
    if (!next) {
        error = "no field \"" + s.member + "\"";
        return false;
    }
    return assign_at(*next, steps, i + 1, leaf, error);
}

// The tolerance applies to equal alone; the ordered comparisons are exact, so a found 5 fails
// "less than 5" whatever the tolerance. A NaN matches nothing but any, since each comparison with
// it is false.
bool number_matches(const sc::NumberMatch& m, double found, double tol) {
    switch (m.kind) {
        case sc::MatchKind::any:
            return true;
        case sc::MatchKind::equal:
            return std::fabs(found - m.value) <= tol;
        case sc::MatchKind::less:
            return found < m.value;
        case sc::MatchKind::less_equal:
            return found <= m.value;
        case sc::MatchKind::greater:
            return found > m.value;
        case sc::MatchKind::greater_equal:
            return found >= m.value;
    }
    // Reached only for a kind that none of the cases names, which counts as no match.
    return false;
}

// Relative for large numbers, with a fixed floor below magnitude 1: an expected 2000 allows 0.02,
// while 0.5 and 0 both allow 0.00001. Without the floor an expected 0 would need an exact match.
double default_tolerance(double expected) {
    return 1e-5 * std::max(1.0, std::fabs(expected));
}

/// Structural equality with a tolerance for numbers.
bool values_match(const Value& expected, const Value& found, std::optional<double> tol) {
    // A tolerance given by the command is absolute and is passed down to each nested number.
    // Without one, each number gets its own default from its expected value.
    if (expected.is_number() && found.is_number())
        return std::fabs(expected.as_number() - found.as_number()) <=
               tol.value_or(default_tolerance(expected.as_number()));
    if (expected.is_array() && found.is_array()) {
        // Lists must have the same length and match in order, unlike objects below.
        if (expected.size() != found.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!values_match(expected.as_array()[i], found.as_array()[i], tol)) return false;
        return true;
    }
    if (expected.is_object() && found.is_object()) {
        // Only the expected members are checked, and extra ones in the found value are ignored:
        // {"x": 1} matches {"x": 1, "y": 2}. An empty expected object therefore matches any
        // object.
        for (const auto& [k, item] : expected.as_object()) {
            const Value* f = found.find(k);
            if (!f || !values_match(item, *f, tol)) return false;
        }
        return true;
    }
    // JSON has no way to write an empty reference, so null stands for it. Other pairs of kinds
    // fall through to plain equality.
    if (expected.is_null() && found.is_reference()) return found.as_reference() == nullptr;
    return expected == found;
}

// Keeps a report line readable: JSON of up to 200 bytes is shown whole, and longer text is cut
// there and marked with dots.
std::string show(const Value& v) {
    std::string s = v.to_json();
    return s.size() > 200 ? s.substr(0, 200) + "..." : s;
}

// The visitor for std::visit, with one overload for each kind of command. std::visit needs an
// overload for every alternative of the variant, so a new kind of command doesn't compile until it
// has one here. execute makes a fresh Executor per command, so nothing carries over in it between
// commands.
struct Executor {
    Engine& engine;
    ScenarioRunner& runner;

    using Outcome = std::pair<bool, std::string>;

    // The text is what the report shows after the command, so for an expectation it says what was
    // found and for other commands what went wrong.
    Outcome fail(std::string s) { return {false, std::move(s)}; }
    Outcome ok() { return {true, {}}; }

    // A match can hold a numeric condition, a JSON text or both. The numeric one is used when it
    // is the only one or when the found value is a number; otherwise the JSON is parsed and
    // compared by structure.
    Outcome match_value(const Value& found, const sc::ValueMatch& m, std::optional<double> tol) {
        if (m.number && (m.json.empty() || found.is_number())) {
            // Only a match without JSON gets here with a non-number, and then even the any kind
            // fails.
            if (!found.is_number()) return fail("found " + show(found));
            double f = found.as_number();
            if (!number_matches(*m.number, f, tol.value_or(default_tolerance(m.number->value))))
                return fail("found " + show(found));
            return ok();
        }
        Value expected;
        std::string error;
        if (!parse_value(engine, m.json, expected, error)) return fail(error);
        if (!values_match(expected, found, tol)) return fail("found " + show(found));
        return ok();
    }

    // Reads the value a field reference names: object, component, top-level field by the first
    // step, then the remaining steps inside that field's Value. The reference must have at least
    // one step.
    Outcome field_value(const sc::ObjectPath& path, const sc::FieldRef& ref, Value& out) {
        Found f = find(engine, path);
        if (!f.object) return fail(f.error);
        Target t = component_of(*f.object, ref.type);
        if (!t.component) return fail(t.error);
        const FieldInfo* field = t.type->field(ref.steps.front().member);
        if (!field) return fail(ref.type + " has no field \"" + ref.steps.front().member + "\"");
        // Seen from the object, write produces a Value and read takes one in, so a getter uses
        // write and a setter uses both. root_of gives the instance pointer that the accessors of
        // this type expect.
        Value whole = field->write(t.type->root_of(t.component));
        std::string error;
        const Value* v = walk(whole, ref.steps, error);
        if (!v) return fail(error);
        // v points into whole, which is destroyed on return, so the value has to be copied out.
        out = *v;
        return ok();
    }

    Outcome operator()(const sc::SetPlatform& c) {
        engine.set_platform(c.platform == sc::PlatformKind::phone ? Platform::phone
                                                                  : Platform::desktop);
        return ok();
    }
    Outcome operator()(const sc::SetScreen& c) {
        engine.set_screen_size(c.width, c.height);
        return ok();
    }
    Outcome operator()(const sc::SetDt&) { return ok(); }  // handled by the runner
    Outcome operator()(const sc::PrefsInt& c) {
        Prefs::of(engine).set_int(c.key, c.value);
        return ok();
    }
    Outcome operator()(const sc::PrefsString& c) {
        Prefs::of(engine).set_string(c.key, c.value);
        return ok();
    }
    Outcome operator()(const sc::PrefsDelete& c) {
        Prefs::of(engine).remove(c.key);
        return ok();
    }
    Outcome operator()(const sc::Load& c) {
        std::string error;
        // Both kinds of scene reference go through one string: build index 3 becomes "3".
        std::string what =
            c.kind == sc::SceneRefKind::build_index ? std::to_string(c.build_index) : c.scene;
        if (!engine.scenes().load_now(what, &error)) return fail(error);
        return ok();
    }
    Outcome operator()(const sc::Frame&) { return ok(); }  // handled by the runner
    Outcome operator()(const sc::Wait&) { return ok(); }   // handled by the runner

    Outcome operator()(const sc::Call& c) {
        Found f = find(engine, c.path);
        if (!f.object) return fail(f.error);
        Target t = component_of(*f.object, c.type);
        if (!t.component) return fail(t.error);
        // A method is picked by name and by its number of arguments, which is 0 or 1. Two methods
        // of one name can thus be told apart by whether the script gives an argument.
        const MethodInfo* m = t.type->method(c.operation, c.arg ? 1 : 0);
        if (!m)
            return fail(c.type + " has no operation \"" + c.operation + "\" taking " +
                        (c.arg ? "one argument" : "no argument"));
        Value arg;
        std::string error;
        // The argument is parsed before the call, so text that is malformed or names a missing
        // object fails without anything being invoked.
        if (c.arg && !parse_value(engine, *c.arg, arg, error)) return fail(error);
        ReadContext ctx = make_context(engine, f.object);
        m->invoke(t.type->root_of(t.component), c.arg ? &arg : nullptr, ctx);
        // Problems met during the call are recorded in ctx, so it can only be checked once invoke
        // has returned.
        if (!ctx.ok()) return fail(ctx.first_error());
        return ok();
    }

    // Sets a field by reading it out, editing the copy and loading it back. For a path such as
    // offset.x the whole offset is written to a Value, x is replaced and the whole is read in
    // again, so the other members keep their values. Up to the read the component is untouched, so
    // a bad path or value changes nothing.
    Outcome operator()(const sc::SetField& c) {
        Found f = find(engine, c.path);
        if (!f.object) return fail(f.error);
        Target t = component_of(*f.object, c.field.type);
        if (!t.component) return fail(t.error);
        const FieldInfo* field = t.type->field(c.field.steps.front().member);
        if (!field)
            return fail(c.field.type + " has no field \"" + c.field.steps.front().member + "\"");
        Value leaf;
        std::string error;
        if (!parse_value(engine, c.value, leaf, error)) return fail(error);
        void* root = t.type->root_of(t.component);
        Value whole = field->write(root);
        if (!assign_at(whole, c.field.steps, 1, leaf, error)) return fail(error);
        ReadContext ctx = make_context(engine, f.object);
        // run_deferred comes after the read and is skipped when the read has failed; either
        // failure leaves its message in ctx.
        if (!field->read(root, whole, ctx) || !ctx.run_deferred()) return fail(ctx.first_error());
        return ok();
    }

    // Works like the setting of a component field but without an object: the accessors get a null
    // instance pointer and the context has no self.
    Outcome operator()(const sc::SetStatic& c) {
        const TypeInfo* type = types().find(c.field.type);
        if (!type) return fail("unknown type \"" + c.field.type + "\"");
        const FieldInfo* field = type->static_field(c.field.steps.front().member);
        if (!field)
            return fail(c.field.type + " has no static \"" + c.field.steps.front().member + "\"");
        Value leaf;
        std::string error;
        if (!parse_value(engine, c.value, leaf, error)) return fail(error);
        Value whole = field->write(nullptr);
        if (!assign_at(whole, c.field.steps, 1, leaf, error)) return fail(error);
        ReadContext ctx = make_context(engine, nullptr);
        if (!field->read(nullptr, whole, ctx)) return fail(ctx.first_error());
        return ok();
    }

    Outcome operator()(const sc::Move& c) {
        Found f = find(engine, c.path);
        if (!f.object) return fail(f.error);
        // Sets the same position that the position expectation reads back, whereas turning an
        // object works on its local angles, as does the rotation expectation.
        f.object->transform().set_position(c.position);
        return ok();
    }
    Outcome operator()(const sc::Turn& c) {
        Found f = find(engine, c.path);
        if (!f.object) return fail(f.error);
        f.object->transform().set_local_euler_angles(c.euler);
        return ok();
    }
    Outcome operator()(const sc::Activate& c) {
        Found f = find(engine, c.path);
        if (!f.object) return fail(f.error);
        f.object->set_active(c.active);
        return ok();
    }
    // Pointer commands queue a synthetic finger; the runner then runs one frame so the UI
    // step dispatches it (see docs/testing.md, "Pointer commands").
    Outcome operator()(const sc::Pointer& c) {
        Found f = find(engine, c.path);
        if (!f.object) return fail(f.error);
        UI& ui = UI::of(engine);
        std::string error;
        // Any action other than click and down is a release. The UI call gives the reason when it
        // refuses, and execute runs the dispatching frame only after a success.
        bool done = c.action == sc::PointerAction::click  ? ui.click(*f.object, &error)
                    : c.action == sc::PointerAction::down ? ui.press(*f.object, &error)
                                                          : ui.release(*f.object, &error);
        if (!done) return fail(error);
        return ok();
    }
    Outcome operator()(const sc::Slide& c) {
        Found f = find(engine, c.path);
        if (!f.object) return fail(f.error);
        std::string error;
        if (!UI::of(engine).slide(*f.object, static_cast<float>(c.value), &error))
            return fail(error);
        return ok();
    }
    // Unlike pointer commands, keys and axes are not followed by a frame. A script can set several
    // of them together and must then advance time itself for frame code to run.
    Outcome operator()(const sc::Key& c) {
        Input& input = Input::of(engine);
        if (c.edge == sc::KeyEdge::down) {
            input.key_down(c.key);
        } else {
            input.key_up(c.key);
        }
        return ok();
    }
    Outcome operator()(const sc::Axis& c) {
        Input::of(engine).set_axis(c.name, static_cast<float>(c.value));
        return ok();
    }
    // Delivers a contact directly to the target, without a physics step, so the two objects need
    // not touch. Only the other object must have a Collider.
    Outcome operator()(const sc::Contact& c) {
        Found target = find(engine, c.path);
        if (!target.object) return fail(target.error);
        Found other = find(engine, c.other);
        if (!other.object) return fail(other.error);
        Collider* collider = other.object->get_component<Collider>();
        if (!collider)
            return fail(other.object->path() +
                        " has no Collider (the other side of a contact needs one)");
        ContactKind kind = ContactKind::trigger_enter;
        switch (c.phase) {
            case sc::ContactPhase::enter:
                kind = ContactKind::trigger_enter;
                break;
            case sc::ContactPhase::stay:
                kind = ContactKind::trigger_stay;
                break;
            case sc::ContactPhase::exit:
                kind = ContactKind::trigger_exit;
                break;
            case sc::ContactPhase::collide:
                kind = ContactKind::collision_enter;
                break;
        }
        // A collision as if the other object had touched the target at its own position.
        Collision collision;
        collision.collider = collider;
        collision.rigidbody = collider->attached_rigidbody();
        collision.game_object = other.object;
        collision.point = other.object->transform().position();
        // The normal points from the other object to the target. With the target at (0, 3, 0) and
        // the other at (0, 1, 0), the difference is (0, 2, 0), the gap 2 and the normal (0, 1, 0).
        // When the positions coincide there is no direction and the division would be by zero, so
        // up is used.
        Vec3 towards = target.object->transform().position() - collision.point;
        float gap = length(towards);
        collision.normal = gap > 1e-6f ? towards * (1.0f / gap) : Vec3::up();
        // The relative velocity is the target's minus the other's: 5 against 2 along an axis gives
        // 3. A side without a body contributes nothing.
        if (Rigidbody* mine = find_owner_body(*target.object, true))
            collision.relative_velocity = mine->velocity();
        if (collision.rigidbody) collision.relative_velocity -= collision.rigidbody->velocity();
        Physics::deliver(kind, *target.object, *collider, &collision);
        return ok();
    }

    Outcome operator()(const sc::ExpectState& c) {
        Found f = find(engine, c.path);
        if (!f.object) return fail(f.error);
        // Asks about the hierarchy, not just the object's own flag, so an object that was
        // activated can still be found inactive under an inactive parent.
        bool active = f.object->active_in_hierarchy();
        if (c.state == sc::ObjectState::visible) {
            // Under a canvas the UI judges (a graphic with alpha above 0); elsewhere an
            // object shows when it has a drawn MeshRenderer.
            std::optional<bool> shown = UI::of(engine).visible(*f.object);
            // No answer from the UI means it doesn't judge this object. One drawn renderer is then
            // enough, and an object without any counts as not visible.
            if (!shown) {
                shown = false;
                for (const MeshRenderer* r : f.object->get_components<MeshRenderer>())
                    shown = *shown || r->is_drawn();
            }
            active = *shown;
        }
        if (active != c.expected) return fail(std::string("found ") + (active ? "true" : "false"));
        return ok();
    }
    Outcome operator()(const sc::ExpectField& c) {
        Value found;
        Outcome o = field_value(c.path, c.field, found);
        if (!o.first) return o;
        return match_value(found, c.value, c.tolerance);
    }
    Outcome operator()(const sc::ExpectStatic& c) {
        const TypeInfo* type = types().find(c.field.type);
        if (!type) return fail("unknown type \"" + c.field.type + "\"");
        const FieldInfo* field = type->static_field(c.field.steps.front().member);
        if (!field)
            return fail(c.field.type + " has no static \"" + c.field.steps.front().member + "\"");
        Value whole = field->write(nullptr);
        std::string error;
        // v points into whole, which lives until the comparison has returned, so no copy is needed
        // here.
        const Value* v = walk(whole, c.field.steps, error);
        if (!v) return fail(error);
        return match_value(*v, c.value, c.tolerance);
    }
    Outcome operator()(const sc::ExpectTag& c) {
        Found f = find(engine, c.path);
        if (!f.object) return fail(f.error);
        if (f.object->tag() != c.tag) return fail("found \"" + f.object->tag() + "\"");
        return ok();
    }
    Outcome operator()(const sc::ExpectText& c) {
        Found f = find(engine, c.path);
        if (!f.object) return fail(f.error);
        Text* text = f.object->get_component<Text>();
        if (!text) return fail("no Text on " + f.object->path());
        // The text must match exactly. It is shown as JSON so that quotes and line breaks are
        // escaped and the report stays on one line.
        if (text->text != c.text) return fail("found " + Value(text->text).to_json());
        return ok();
    }

    // Checks the three components in turn, each with its own condition, and on the first mismatch
    // reports the whole found vector. The default tolerance is a fixed 0.001, not the relative one
    // used for fields.
    Outcome vector_match(Vec3 found, const std::array<sc::NumberMatch, 3>& m,
                         std::optional<double> tol, bool modulo_360) {
        double f[3] = {found.x, found.y, found.z};
        for (int i = 0; i < 3; ++i) {
            sc::NumberMatch mm = m[static_cast<size_t>(i)];
            double v = f[i];
            // Angles that differ by full turns are equal, so the found angle is moved to its
            // equivalent nearest the expected one. Expected 1 and found 359.5 differ by 358.5,
            // which becomes -1.5, so -0.5 is compared with 1. fmod keeps the sign of its input,
            // hence the corrections on both sides. Ordered conditions use the angle as found.
            if (modulo_360 && mm.kind == sc::MatchKind::equal) {
                double d = std::fmod(v - mm.value, 360.0);
                if (d > 180) d -= 360;
                if (d < -180) d += 360;
                v = mm.value + d;
            }
            if (!number_matches(mm, v, tol.value_or(1e-3))) {
                std::ostringstream s;
                s << "found " << found.x << " " << found.y << " " << found.z;
                return fail(s.str());
            }
        }
        return ok();
    }
    Outcome operator()(const sc::ExpectPosition& c) {
        Found f = find(engine, c.path);
        if (!f.object) return fail(f.error);
        return vector_match(f.object->transform().position(), c.xyz, c.tolerance, false);
    }
    Outcome operator()(const sc::ExpectRotation& c) {
        Found f = find(engine, c.path);
        if (!f.object) return fail(f.error);
        return vector_match(f.object->transform().local_euler_angles(), c.xyz, c.tolerance, true);
    }
    Outcome operator()(const sc::ExpectExists& c) {
        // Failing to find the object is an answer here, not an error, so the lookup's reason is
        // dropped.
        Found f = find(engine, c.path);
        bool exists = f.object != nullptr;
        if (exists != c.exists) return fail(exists ? "it exists" : "it is missing");
        return ok();
    }
    Outcome operator()(const sc::ExpectPrefs& c) {
        Prefs& p = Prefs::of(engine);
        // Checked first so that a missing key isn't mistaken for one that holds the other type.
        if (!p.has(c.key)) return fail("\"" + c.key + "\" is not set");
        Value expected;
        std::string error;
        if (!parse_value(engine, c.value, expected, error)) return fail(error);
        if (expected.is_number()) {
            // The fallback serves as a marker: getting it back means the key holds no string. The
            // number branch needs that result, while the string branch below reports it as an int.
            std::string text = p.get_string(c.key, "\x01");
            if (text != "\x01") return fail("found the string \"" + text + "\"");
            int found = p.get_int(c.key);
            // The stored value is an int compared without tolerance, so an expected 2.5 can't
            // match.
            if (found != expected.as_number()) return fail("found " + std::to_string(found));
            return ok();
        }
        if (expected.is_string()) {
            std::string found = p.get_string(c.key, "\x01");
            if (found == "\x01") return fail("found the int " + std::to_string(p.get_int(c.key)));
            if (found != expected.as_string()) return fail("found \"" + found + "\"");
            return ok();
        }
        return fail("a prefs value is a number or a string");
    }
    Outcome operator()(const sc::ExpectPrefsContains& c) {
        Prefs& p = Prefs::of(engine);
        if (!p.has(c.key)) return fail("\"" + c.key + "\" is not set");
        std::string found = p.get_string(c.key);
        // The search covers the full stored text; only the reported copy is shortened.
        if (found.find(c.text) == std::string::npos)
            return fail("found \"" + (found.size() > 200 ? found.substr(0, 200) + "..." : found) +
                        "\"");
        return ok();
    }
    Outcome operator()(const sc::ExpectNoPrefs& c) {
        if (Prefs::of(engine).has(c.key)) return fail("\"" + c.key + "\" is set");
        return ok();
    }
    Outcome operator()(const sc::ExpectScene& c) {
        if (engine.scenes().active_name() != c.name)
            return fail("found \"" + engine.scenes().active_name() + "\"");
        return ok();
    }
    Outcome operator()(const sc::ExpectTimescale& c) {
        float found = engine.time().time_scale();
        // The scale is a float, so a small tolerance absorbs the rounding of values such as 0.1.
        if (std::fabs(found - c.value) > 1e-6) return fail("found " + std::to_string(found));
        return ok();
    }
    Outcome operator()(const sc::ExpectCalls& c) {
        int n = Services::of(engine).count(c.service, c.call);
        if (n != c.count) return fail("found " + std::to_string(n));
        return ok();
    }
    Outcome operator()(const sc::ExpectLog& c) {
        if (!debug_log().contains(c.text)) return fail("no log line contains it");
        return ok();
    }
    Outcome operator()(const sc::Screenshot& c) {
        Graphics* graphics = engine.find<Graphics>();
        // Graphics is created by the first screenshot that finds none and then stays in the
        // engine, where later ones find it. The video driver has to be chosen before creation, as
        // SDL reads the variable when it starts video. The final 0 of setenv keeps a driver that
        // the environment already names.
        if (!graphics) {
            // Headless runs draw offscreen: no X server is needed.
            if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
            GraphicsDef def;
            def.window_mode = false;
            def.fallback_font = (engine.resources().assets_dir() / "fonts/DejaVuSans.ttf").string();
            std::string error;
            std::unique_ptr<Graphics> made = Graphics::create(engine, def, &error);
            if (!made) return fail("cannot draw: " + error);
            // Ownership passes to the engine, so the pointer is taken from what add returns and
            // not from made, which has been moved from.
            graphics = &engine.add(std::move(made));
        }
        // Draws the present state without calling the engine's frame, so taking a screenshot
        // doesn't advance the run by dt_.
        graphics->draw_frame();
        std::string error;
        if (!graphics->save_screenshot(c.file, &error)) return fail(error);
        return ok();
    }
    Outcome operator()(const sc::Include& c) {
        // Such a command exists only when the script was parsed without a reader; with one, the
        // parser puts the file's commands in its place.
        return fail("cannot include " + c.file +
                    " here: includes are read with the script from its file");
    }
    Outcome operator()(const sc::ExpectPlaying& c) {
        Found f = find(engine, c.path);
        if (!f.object) return fail(f.error);
        AudioSource* source = f.object->get_component<AudioSource>();
        if (!source) return fail("no AudioSource on " + f.object->path());
        std::vector<std::string> clips = source->playing_clips();
        // With a clip named, that clip must be playing and others may play too. Without one, the
        // expectation is silence.
        bool holds = c.clip ? source->is_playing_clip(*c.clip) : clips.empty();
        if (holds) return ok();
        // Only a named clip can lead here, since with none named an empty list has already passed.
        if (clips.empty()) return fail("it plays nothing");
        std::string names;
        for (const auto& n : clips)
            names += (names.empty() ? "" : ", ") + n;
        return fail("it plays " + names);
    }
};

}  // namespace

// Runs whole frames of the current length; a count of zero or less does nothing.
void ScenarioRunner::advance(int frames) {
    for (int i = 0; i < frames; ++i)
        engine_.frame(dt_);
}

ScenarioRunner::Outcome ScenarioRunner::execute(const sc::Command& command) {
    Outcome out;
    // The three time commands must be caught before the visit, because their Executor overloads
    // merely report success. A new length affects only the frames that follow.
    if (auto* d = std::get_if<sc::SetDt>(&command.body)) {
        dt_ = static_cast<float>(d->seconds);
        return out;
    }
    if (auto* f = std::get_if<sc::Frame>(&command.body)) {
        advance(f->count);
        return out;
    }
    if (auto* w = std::get_if<sc::Wait>(&command.body)) {
        // Rounds up so that a wait isn't cut short: 0.02 s at 1/60 s is 1.2 frames and runs 2. The
        // small subtraction stops rounding noise from adding a frame, so a quotient of 30.0000005
        // gives 30 and not 31. The division needs dt_ to be above zero.
        advance(static_cast<int>(std::ceil(w->seconds / dt_ - 1e-6)));
        return out;
    }
    Executor ex{engine_, *this};
    auto [ok, detail] = std::visit(ex, command.body);
    out.ok = ok;
    out.detail = std::move(detail);
    // A loaded scene is ready to test: its start steps have run. A pointer command's
    // events are dispatched in the input step of the frame that follows.
    if (ok && (std::holds_alternative<sc::Load>(command.body) ||
               std::holds_alternative<sc::Pointer>(command.body) ||
               std::holds_alternative<sc::Slide>(command.body)))
        advance(1);
    return out;
}

// A failure doesn't stop the run; the commands after it are still carried out. Only expectations
// count as passed, while a failure of any command counts as failed, and other commands that
// succeed print nothing. A load that works followed by two expectations, one of them wrong, ends
// with "1 passed, 1 failed".
ScenarioRunner::Summary ScenarioRunner::run(const std::vector<sc::Command>& commands) {
    Summary s;
    for (const auto& c : commands) {
        Outcome o = execute(c);
        bool expectation = sc::is_expectation(c);
        if (expectation) {
            if (o.ok) {
                ++s.passed;
                out_ << sc::place(c) << ": ok: " << c.source << "\n";
            } else {
                ++s.failed;
                out_ << sc::place(c) << ": FAIL: " << c.source << ": " << o.detail << "\n";
            }
        } else if (!o.ok) {
            ++s.failed;
            out_ << sc::place(c) << ": error: " << c.source << ": " << o.detail << "\n";
        }
        // Each report line is out as soon as it is known: a run that is killed or hangs has
        // said how far it got.
        if (expectation || !o.ok) out_.flush();
    }
    out_ << s.passed << " passed, " << s.failed << " failed\n";
    return s;
}

}  // namespace bw
