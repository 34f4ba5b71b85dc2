// Reflection: one description per class of its authored fields, static fields and public
// operations.
//
//     void CarController::describe(Describe<CarController>& d) {
//         d.field("apply_gas", &CarController::apply_gas)
//          .field("enginePower", &CarController::enginePower)
//          .method("carbutton", &CarController::carbutton);
//     }
//     types().add<CarController>("CarController");
//
// The description serves scene loading, button bindings, calls by name, the scenario
// runner and the record serializer. Plain records (structs with a static describe) are
// read and written field by field in declared order, base record fields first.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/binding.h"
#include "platform/core/codec.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace bw {

struct FieldInfo {
    std::string name;
    /// Reads `v` into the field of `root` (the described object).
    std::function<bool(void* root, const Value& v, ReadContext& ctx)> read;
    std::function<Value(const void* root)> write;
};

struct MethodInfo {
    std::string name;
    int arity = 0;  // 0 or 1
    /// Calls the operation; `arg` is null for arity 0. Errors go to ctx.
    std::function<Value(void* root, const Value* arg, ReadContext& ctx)> invoke;
};

struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<FieldInfo> statics;  // root is ignored
    std::vector<MethodInfo> methods;
    /// Makes a new component of this type; empty for records and abstract classes.
    std::function<std::unique_ptr<Component>()> create;
    /// Whether a component is of this type or derived from it.
    std::function<bool(const Component*)> is_instance;
    /// The described object inside a component of this type.
    std::function<void*(Component*)> root_of;
    /// Whether components of this type have code of their own for each frame step; the
    /// world calls a step only on the components that have (see frame_steps_of).
    bool has_fixed_update = true;
    bool has_update = true;
    bool has_late_update = true;

    const FieldInfo* field(std::string_view n) const;
    const FieldInfo* static_field(std::string_view n) const;
    /// The operation of that name; with arity >= 0, only one taking that many arguments.
    const MethodInfo* method(std::string_view n, int arity = -1) const;
};

/// Builds a TypeInfo. `Self` is the class whose members are described; `cast` maps the
/// root object (the registered type) to a Self, so base classes describe themselves once.
template <class Self>
class Describe {
public:
    using Cast = std::function<Self*(void*)>;
    Describe(TypeInfo& info, Cast cast) : info_(info), cast_(std::move(cast)) {}

    template <class F>
    Describe& field(const char* name, F Self::*member) {
        Cast cast = cast_;
        info_.fields.push_back({name,
                                [cast, member](void* root, const Value& v, ReadContext& ctx) {
                                    return Codec<F>::read(v, cast(root)->*member, ctx);
                                },
                                [cast, member](const void* root) {
                                    return Codec<F>::write(cast(const_cast<void*>(root))->*member);
                                }});
        return *this;
    }

    /// A field read and written through a getter and a setter (the value lives elsewhere).
    template <class G, class S>
    Describe& property(const char* name, G (Self::*get)() const, void (Self::*set)(S)) {
        using F = std::remove_cvref_t<G>;
        Cast cast = cast_;
        info_.fields.push_back({name,
                                [cast, get, set](void* root, const Value& v, ReadContext& ctx) {
                                    Self* self = cast(root);
                                    F value = (self->*get)();
                                    if (!Codec<F>::read(v, value, ctx)) return false;
                                    (self->*set)(std::move(value));
                                    return true;
                                },
                                [cast, get](const void* root) {
                                    return Codec<F>::write((cast(const_cast<void*>(root))->*get)());
                                }});
        return *this;
    }

    /// A value that only the run time sets (a state to read in scenarios and dumps); a
    /// scene file or a `set` that gives it is an error.
    template <class G>
    Describe& read_only(const char* name, G (Self::*get)() const) {
        using F = std::remove_cvref_t<G>;
        Cast cast = cast_;
        info_.fields.push_back({name,
                                [](void*, const Value&, ReadContext& ctx) {
                                    return ctx.fail("is set at run time and cannot be given");
                                },
                                [cast, get](const void* root) {
                                    return Codec<F>::write((cast(const_cast<void*>(root))->*get)());
                                }});
        return *this;
    }

    template <class F>
    Describe& static_field(const char* name, F* address) {
        info_.statics.push_back({name,
                                 [address](void*, const Value& v, ReadContext& ctx) {
                                     return Codec<F>::read(v, *address, ctx);
                                 },
                                 [address](const void*) { return Codec<F>::write(*address); }});
        return *this;
    }

    /// Operations with no argument or one; the result, when there is one, is written back
    /// through its codec, and an operation returning a Sequence is started as one.
    template <class R>
    Describe& method(const char* name, R (Self::*fn)()) {
        return add_method<R>(name, fn);
    }
    template <class R>
    Describe& method(const char* name, R (Self::*fn)() const) {
        return add_method<R>(name, fn);
    }
    template <class R, class A>
    Describe& method(const char* name, R (Self::*fn)(A)) {
        return add_method_with_arg<R, A>(name, fn);
    }
    template <class R, class A>
    Describe& method(const char* name, R (Self::*fn)(A) const) {
        return add_method_with_arg<R, A>(name, fn);
    }

    /// Includes the fields and operations of base class B, before those added after it.
    template <class B>
    Describe& base() {
        Cast cast = cast_;
        Describe<B> d(info_, [cast](void* root) -> B* { return cast(root); });
        B::describe(d);
        return *this;
    }

private:
    template <class R, class Fn>
    Describe& add_method(const char* name, Fn fn) {
        Cast cast = cast_;
        info_.methods.push_back({name, 0, [cast, fn](void* root, const Value*, ReadContext&) {
                                     Self* self = cast(root);
                                     return finish<R>(self, [&] { return (self->*fn)(); });
                                 }});
        return *this;
    }

    template <class R, class A, class Fn>
    Describe& add_method_with_arg(const char* name, Fn fn) {
        Cast cast = cast_;
        info_.methods.push_back(
            {name, 1, [cast, fn](void* root, const Value* arg, ReadContext& ctx) {
                 using Arg = std::remove_cvref_t<A>;
                 Arg a{};
                 if (arg && !Codec<Arg>::read(*arg, a, ctx)) return Value();
                 if (!ctx.run_deferred()) return Value();
                 Self* self = cast(root);
                 return finish<R>(self, [&] { return (self->*fn)(a); });
             }});
        return *this;
    }

    template <class R, class Call>
    static Value finish(Self* self, Call&& call) {
        if constexpr (std::is_void_v<R>) {
            call();
            return Value();
        } else if constexpr (std::is_same_v<R, Sequence>) {
            if constexpr (std::is_base_of_v<Component, Self>) {
                self->start(call());
            } else {
                (void)self;
            }
            return Value();
        } else {
            return Codec<std::remove_cvref_t<R>>::write(call());
        }
    }

    TypeInfo& info_;
    Cast cast_;
};

/// Every registered type by name. Types are code, so the registry is process-wide.
class TypeRegistry {
public:
    /// Registers T under `name` (idempotent). T must have `static void describe(Describe<T>&)`.
    template <class T>
    TypeInfo& add(std::string name);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> by_name_;
    std::map<std::type_index, TypeInfo*> by_type_;
};

/// The process-wide type registry.
TypeRegistry& types();

namespace detail {

// Looks at T's frame steps from a class derived from it, where the protected hooks may be
// named: a hook found in Component itself is the empty default. One that cannot be named
// from here (declared private in T) counts as T's own.
template <class T>
struct FrameSteps : T {
    template <class P>
    static constexpr bool own_fixed_update() {
        if constexpr (requires { &P::fixed_update; })
            return !std::is_same_v<decltype(&P::fixed_update), void (Component::*)()>;
        else
            return true;
    }
    template <class P>
    static constexpr bool own_update() {
        if constexpr (requires { &P::update; })
            return !std::is_same_v<decltype(&P::update), void (Component::*)()>;
        else
            return true;
    }
    template <class P>
    static constexpr bool own_late_update() {
        if constexpr (requires { &P::late_update; })
            return !std::is_same_v<decltype(&P::late_update), void (Component::*)()>;
        else
            return true;
    }
};

}  // namespace detail

/// Fills in which frame steps a component type has code of its own for (all, when it cannot
/// be told: a final class).
template <class T>
void frame_steps_of(TypeInfo& info) {
    if constexpr (!std::is_final_v<T>) {
        using Probe = detail::FrameSteps<T>;
        info.has_fixed_update = Probe::template own_fixed_update<Probe>();
        info.has_update = Probe::template own_update<Probe>();
        info.has_late_update = Probe::template own_late_update<Probe>();
    }
}

template <class T>
TypeInfo& TypeRegistry::add(std::string name) {
    if (auto it = by_type_.find(typeid(T)); it != by_type_.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    if constexpr (std::is_base_of_v<Component, T>) {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info->create = [] { return std::unique_ptr<Component>(new T()); };
        info->is_instance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        info->root_of = [](Component* c) -> void* { return static_cast<T*>(c); };
        frame_steps_of<T>(*info);
    }
    Describe<T> d(*info, [](void* root) { return static_cast<T*>(root); });
    T::describe(d);
    TypeInfo* raw = info.get();
    by_type_[typeid(T)] = raw;
    by_name_[std::move(name)] = std::move(info);
    return *raw;
}

template <class T>
const TypeInfo& type_of() {
    const TypeInfo* info = types().find(typeid(T));
    BW_ASSERT(info != nullptr);  // register the type first
    return *info;
}

/// Description of a plain record type, built on first use.
template <class T>
const TypeInfo& record_info() {
    static const TypeInfo info = [] {
        TypeInfo i;
        Describe<T> d(i, [](void* root) { return static_cast<T*>(root); });
        T::describe(d);
        return i;
    }();
    return info;
}

/// Reads the fields of a record from an object value. Unknown keys are ignored when
/// `lenient`, an error otherwise; missing keys keep the record's values.
bool read_record(const TypeInfo& info, void* root, const Value& v, ReadContext& ctx, bool lenient);
Value write_record(const TypeInfo& info, const void* root);

template <class T>
struct Codec<T, std::enable_if_t<is_record_v<T>>> {
    static bool read(const Value& v, T& out, ReadContext& ctx) {
        return read_record(record_info<T>(), &out, v, ctx, ctx.lenient_records());
    }
    static Value write(const T& r) { return write_record(record_info<T>(), &r); }
};

}  // namespace bw
