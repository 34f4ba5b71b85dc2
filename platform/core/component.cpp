/*
 * Serves a component through the object that carries it: the object leads to the world, and the
 * world to the engine and its clock. Sequences and delayed calls are handed to the world, so
 * object_ must be set before they are used, and type_ before an operation is looked up by name.
 */
#include "platform/core/component.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/world.h"

namespace bw {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}
Engine& Component::engine() const {
    return object_->world().engine();
}
const Time& Component::time() const {
    return engine().time();
}
const std::string& Component::type_name() const {
    return type_->name;
}

// The flag is stored before the world is told. On an object that is not live or is inactive in the
// hierarchy, only the flag changes.
void Component::set_enabled(bool on) {
    if (enabled_ == on || destroyed_) return;
    enabled_ = on;
    if (!object_->live_ || !object_->active_in_hierarchy()) return;
    if (on)
        world().activate_component(*this);
    else
        world().deactivate_component(*this);
}

bool Component::is_active_and_enabled() const {
    return enabled_ && !destroyed_ && object_->active_in_hierarchy();
}

SequenceRef Component::start(Sequence sequence) {
    return world().start_sequence(*this, std::move(sequence));
}

// Only an operation without arguments matches. If it returns a Sequence, the reflected call passes
// it to start(Sequence); any other result is dropped.
void Component::start(std::string_view method) {
    const MethodInfo* m = type_->method(method, 0);
    if (!m) {
        debug_log().error(type_->name + " has no operation \"" + std::string(method) +
                          "\" to start");
        return;
    }
    ReadContext ctx;
    m->invoke(type_->root_of(this), nullptr, ctx);
}

void Component::stop_all() {
    world().stop_sequences(*this);
}

void Component::invoke(std::string_view method, float delay) {
    world().schedule(*this, std::string(method), delay);
}

bool Component::is_invoking(std::string_view method) const {
    return world().is_scheduled(*this, method);
}

void Component::cancel_invoke(std::string_view method) {
    world().cancel_scheduled(*this, method);
}

}  // namespace bw
