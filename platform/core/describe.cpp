/*
 * Looks up type descriptions, reads and writes records through them, and calls operations by name
 * for bindings. A TypeInfo holds closures over an untyped root pointer; the code here picks one by
 * name and hands it that root. Reading has two passes over one ReadContext: plain values are
 * stored at once, while references and checks that need other objects are queued with defer and
 * finished by run_deferred. Errors gather in the context, and a failed read keeps whatever it had
 * already stored.
 */
#include "platform/core/describe.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/core/printable.h"

namespace bw {

// --- TypeInfo and registry ---------------------------------------------------------

const FieldInfo* TypeInfo::field(std::string_view n) const {
    // The first match wins, so a field added through base() hides a later one of the same name;
    // method() searches the other way round.
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const FieldInfo* TypeInfo::static_field(std::string_view n) const {
    for (const auto& f : statics)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n, int arity) const {
    // Later descriptions (derived classes) win over base ones of the same name.
    for (auto it = methods.rbegin(); it != methods.rend(); ++it)
        if (it->name == n && (arity < 0 || it->arity == arity)) return &*it;
    return nullptr;
}

// The map compares with std::less<>, so a string_view is looked up without building a std::string.
const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : by_name_)
        out.push_back(name);
    return out;
}

// Built on the first call, so registrations made during static initialization find it ready.
TypeRegistry& types() {
    static TypeRegistry registry;
    return registry;
}

std::string type_name_of(std::type_index type) {
    if (const TypeInfo* info = types().find(type)) return info->name;
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which also accepts the
    // null of a failed call.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Keeps what follows the last "::", so bw::Transform becomes Transform.
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

// --- ReadContext -------------------------------------------------------------------

void ReadContext::push(std::string_view key) {
    path_.emplace_back(key);
}
void ReadContext::push(size_t index) {
    path_.push_back(std::to_string(index));
}

std::string ReadContext::json_path() const {
    std::string p;
    for (const auto& s : path_)
        p += "/" + s;
    return p.empty() ? "/" : p;
}

// Unlike fail, a note leaves ok() true and does not carry the file name.
void ReadContext::note(std::string_view what) {
    notes_.push_back(
        printable((path_.empty() ? std::string() : json_path() + ": ") + std::string(what)));
}

bool ReadContext::fail(std::string_view what) {
    std::string line;
    if (!file_.empty()) line = file_ + ": ";
    if (!path_.empty()) line += json_path() + ": ";
    line += what;
    errors_.push_back(printable(line));
    return false;
}

bool ReadContext::expected(std::string_view what, const Value& found) {
    return fail("expected " + std::string(what) + ", found " + found.describe());
}

// Copies the current path and self, because both will have moved on by the time the fixup runs.
void ReadContext::defer(std::function<bool(ReadContext&)> fixup) {
    deferred_.push_back({std::move(fixup), path_, self});
}

// Fixups run in the order they were deferred, which later ones may rely on: a binding's component
// check needs its target resolved first. A failure does not stop the rest, so one pass reports
// them all.
bool ReadContext::run_deferred() {
    bool ok = true;
    std::vector<Deferred> list;
    // Emptying the queue first lets a fixup call defer without disturbing this loop; what it adds
    // waits for another run_deferred.
    list.swap(deferred_);
    auto saved_path = path_;
    GameObject* saved_self = self;
    for (auto& d : list) {
        path_ = d.path;
        self = d.self;
        ok = d.fixup(*this) && ok;
    }
    path_ = std::move(saved_path);
    self = saved_self;
    return ok;
}

// A null result has always been reported already, so callers just return false.
GameObject* ReadContext::resolve(std::string_view path) {
    if (!resolver) {
        fail("reference \"" + std::string(path) + "\" cannot be resolved here");
        return nullptr;
    }
    std::string error;
    GameObject* target = resolver(self, path, error);
    if (!target) fail("reference \"" + std::string(path) + "\": " + error);
    return target;
}

bool read_floats(const Value& v, float* out, size_t min_count, size_t max_count,
                 std::string_view what, ReadContext& ctx) {
    // The caller's members from `out` on must lie in a row with room for max_count floats. A
    // shorter list leaves the rest alone: Codec<Color> sets a to 1 first, so [0.2, 0.4, 0.6] keeps
    // that alpha.
    if (!v.is_array() || v.size() < min_count || v.size() > max_count) return ctx.expected(what, v);
    const auto& items = v.as_array();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].is_number()) return ctx.expected(what, v);
        out[i] = static_cast<float>(items[i].as_number());
    }
    return true;
}

// --- Records -----------------------------------------------------------------------

bool read_record(const TypeInfo& info, void* root, const Value& v, ReadContext& ctx, bool lenient) {
    if (!v.is_object()) return ctx.expected("an object", v);
    // A bad member does not end the loop, so all of them are reported, and the good ones are
    // stored even though the record fails.
    bool ok = true;
    // One flag for each entry of info.fields, at the same index: the third field, found at data()
    // + 2, uses seen[2].
    std::vector<char> seen(info.fields.size());
    for (const auto& [key, item] : v.as_object()) {
        const FieldInfo* f = info.field(key);
        if (!f) {
            if (!lenient) ok = ctx.fail("unknown field \"" + key + "\"") && ok;
            continue;
        }
        // A field read twice would leave references of the first read pointing into
        // replaced storage; the first one counts.
        auto index = static_cast<size_t>(f - info.fields.data());
        ctx.push(key);
        if (seen[index]) {
            ok = ctx.fail("field \"" + key + "\" given twice") && ok;
            ctx.pop();
            continue;
        }
        seen[index] = true;
        ok = f->read(root, item, ctx) && ok;
        ctx.pop();
    }
    if (ctx.repairing()) {
        for (size_t i = 0; i < info.fields.size(); ++i) {
            if (seen[i]) continue;
            // The name is pushed only to give the note its path, as in "/mass: missing, the
            // default kept".
            ctx.push(info.fields[i].name);
            ctx.note("missing, the default kept");
            ctx.pop();
        }
    }
    return ok;
}

Value write_record(const TypeInfo& info, const void* root) {
    Value::Object members;
    members.reserve(info.fields.size());
    // Writes read_only fields as well, although read_record refuses them when they are given.
    for (const auto& f : info.fields)
        members.emplace_back(f.name, f.write(root));
    return Value(std::move(members));
}

// --- Bindings ----------------------------------------------------------------------

namespace {
const TypeInfo* find_component_type(std::string_view name) {
    const TypeInfo* t = types().find(name);
    // Only component types have is_instance filled in, so a registered plain record is turned down
    // here.
    return t && t->is_instance ? t : nullptr;
}
}  // namespace

// Problems are logged and never returned to the caller, since a binding fires with nobody waiting
// for its result.
void invoke(const Binding& b, const Value* event_arg) {
    GameObject* target = b.target.get();
    if (!target) {
        debug_log().warning("binding " + b.type + "." + b.method + ": its target is gone");
        return;
    }
    // An argument stored in the binding wins over the one the event brings.
    const Value* arg = b.has_arg ? &b.arg : event_arg;
    if (b.type == "GameObject") {
        if (b.method == "SetActive" && arg && arg->is_bool()) target->set_active(arg->as_bool());
        return;
    }
    const TypeInfo* type = find_component_type(b.type);
    Component* c = type ? target->get_component(*type) : nullptr;
    if (!c) {
        debug_log().error("binding: no " + b.type + " on \"" + target->path() + "\"");
        return;
    }
    // The component may be of a class derived from b.type. The method and root_of must come from
    // the same description, because its closures cast the root back to that exact type.
    const TypeInfo& actual = c->type_info();
    const MethodInfo* m = actual.method(b.method, arg ? 1 : 0);
    // An operation without parameters may still be bound to an event that has a value: the lookup
    // with arity 1 finds nothing, this one succeeds, and the value is dropped.
    if (!m) m = actual.method(b.method, 0);
    if (!m) {
        debug_log().error("binding: " + b.type + " has no operation \"" + b.method + "\"");
        return;
    }
    // This context has no resolver, so a {"ref": PATH} argument must have become a resolved
    // reference before the call.
    ReadContext ctx("binding " + b.type + "." + b.method);
    m->invoke(actual.root_of(c), m->arity == 1 ? arg : nullptr, ctx);
    if (!ctx.ok()) debug_log().error(ctx.first_error());
}

void invoke_all(const std::vector<Binding>& bindings, const Value* event_arg) {
    // A call may change the list's owner; work on a copy.
    std::vector<Binding> copy = bindings;
    for (const auto& b : copy)
        invoke(b, event_arg);
}

// Checks the shape and names at once and defers what needs other objects. The fixups keep pointers
// to `out`, so it must stay at its address until run_deferred; the vector codec sizes its list
// before reading the items for this to hold.
bool Codec<Binding>::read(const Value& v, Binding& out, ReadContext& ctx) {
    if (!v.is_object()) return ctx.expected("a binding {target, type, method}", v);
    const Value* target = v.find("target");
    const Value* type = v.find("type");
    const Value* method = v.find("method");
    // Unknown keys fail here even when records are read leniently.
    for (const auto& [key, item] : v.as_object()) {
        if (key != "target" && key != "type" && key != "method" && key != "arg") {
            ctx.push(key);
            ctx.fail("unknown key of a binding (expected target, type, method, arg)");
            ctx.pop();
            return false;
        }
    }
    if (!target) return ctx.fail("binding without \"target\"");
    if (!type || !type->is_string()) return ctx.fail("binding without a \"type\" string");
    if (!method || !method->is_string()) return ctx.fail("binding without a \"method\" string");
    out.type = type->as_string();
    out.method = method->as_string();
    const Value* arg = v.find("arg");
    out.has_arg = arg != nullptr;
    if (arg) out.arg = *arg;
    if (out.type == "GameObject") {
        if (out.method != "SetActive" || !out.arg.is_bool()) {
            ctx.push("method");
            ctx.fail("GameObject bindings support SetActive with a true/false arg");
            ctx.pop();
            return false;
        }
    } else {
        const TypeInfo* t = find_component_type(out.type);
        if (!t) {
            ctx.push("type");
            ctx.fail("unknown component type \"" + out.type + "\"");
            ctx.pop();
            return false;
        }
        // Any arity will do, because whether an argument arrives may depend on the event.
        if (!t->method(out.method)) {
            ctx.push("method");
            ctx.fail(out.type + " has no operation \"" + out.method + "\"");
            ctx.pop();
            return false;
        }
    }
    ctx.push("target");
    bool ok = Codec<Ref<GameObject>>::read(*target, out.target, ctx);
    ctx.pop();
    if (!ok) return false;
    // A reference argument becomes a resolved reference once every object exists.
    if (out.has_arg && out.arg.find("ref") && out.arg.size() == 1) {
        Binding* slot = &out;
        std::string p = out.arg.find("ref")->is_string() ? out.arg.find("ref")->as_string() : "";
        // Pushed before defer, which copies the path, so a failure is reported under "arg".
        ctx.push("arg");
        ctx.defer([slot, p](ReadContext& c) {
            GameObject* o = c.resolve(p);
            if (!o) return false;
            slot->arg = Value::reference(o);
            return true;
        });
        ctx.pop();
    }
    // The target must carry the component the binding calls.
    if (out.type != "GameObject") {
        Binding* slot = &out;
        ctx.push("target");
        ctx.defer([slot](ReadContext& c) {
            GameObject* o = slot->target.get();
            // An empty target was either given as null or failed to resolve in the earlier fixup,
            // which has reported it.
            if (!o) return true;
            if (!o->get_component(slot->type))
                return c.fail("expected a " + slot->type + " on \"" + o->path() + "\"");
            return true;
        });
        ctx.pop();
    }
    return true;
}

// The target is written as a resolved reference, which the Ref codec accepts as it is, without a
// path. An absent argument is left out, so has_arg reads back as false.
Value Codec<Binding>::write(const Binding& b) {
    Value v = Value::object();
    v.set("target", b.target ? Value::reference(b.target.get()) : Value());
    v.set("type", b.type);
    v.set("method", b.method);
    if (b.has_arg) v.set("arg", b.arg);
    return v;
}

}  // namespace bw
