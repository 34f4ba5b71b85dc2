// Codecs: how a field type is read from a Value and written back.
//
// Codec<T>::read(value, out, ctx) fills `out` or reports an error through ctx (which
// knows the file and the JSON path being read); Codec<T>::write(v) gives the Value.
// References to scene objects are resolved after every object of a file exists, through
// ctx.defer. Modules add codecs for their own asset types (clips, textures, fonts).
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/value.h"

namespace bw {

class Resources;
template <class Self>
class Describe;

/// Registered name of a type, or its C++ name when it is not registered.
std::string type_name_of(std::type_index type);

class ReadContext {
public:
    using Resolver =
        std::function<GameObject*(GameObject* self, std::string_view path, std::string& error)>;

    explicit ReadContext(std::string file = {}) : file_(std::move(file)) {}

    /// JSON path of the value being read: "/objects/3/components/0/mass".
    void push(std::string_view key);
    void push(size_t index);
    void pop() { path_.pop_back(); }
    std::string json_path() const;
    const std::string& file() const { return file_; }

    /// Records "<file>: <json path>: <what>" and returns false.
    bool fail(std::string_view what);
    /// fail("expected <what>, found <v>").
    bool expected(std::string_view what, const Value& found);
    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    std::string first_error() const { return errors_.empty() ? std::string() : errors_.front(); }

    /// Resolves reference paths; set by the scene loader and the scenario runner.
    Resolver resolver;
    /// Object that carries the component being read (base of "./" paths).
    GameObject* self = nullptr;
    Resources* resources = nullptr;

    /// Runs `fixup` once every object exists (at once when no load is in progress).
    void defer(std::function<bool(ReadContext&)> fixup);
    /// Runs the deferred fixups, each with the JSON path and object it was made with.
    bool run_deferred();
    /// Resolves `path` relative to `self` through the resolver, reporting failures.
    GameObject* resolve(std::string_view path);

    /// Records read leniently ignore unknown keys (stored progress) instead of failing.
    bool lenient_records() const { return lenient_; }
    void set_lenient_records(bool on) { lenient_ = on; }

    /// Repairing reads (stored progress over its shipped default): the record read into keeps
    /// its values wherever the text lacks a field or gives one of the wrong type, list items
    /// are read over the items at the same index, an empty list keeps the items there, and
    /// every such repair is noted (a missing field included).
    bool repairing() const { return repairing_; }
    void set_repairing(bool on) { repairing_ = on; }
    /// Lists longer than this keep their first items only (noted).
    std::size_t max_list_length() const { return max_list_; }
    void set_max_list_length(std::size_t n) { max_list_ = n; }
    /// Records "<json path>: <what>" as a repair.
    void note(std::string_view what);
    const std::vector<std::string>& notes() const { return notes_; }

private:
    struct Deferred {
        std::function<bool(ReadContext&)> fixup;
        std::vector<std::string> path;
        GameObject* self;
    };
    std::string file_;
    std::vector<std::string> path_;
    std::vector<std::string> errors_;
    std::vector<Deferred> deferred_;
    std::vector<std::string> notes_;
    bool lenient_ = false;
    bool repairing_ = false;
    std::size_t max_list_ = static_cast<std::size_t>(-1);
};

template <class T, class Enable = void>
struct Codec;

/// A plain record: has a static describe and is not a component.
template <class T>
concept Describable = requires(Describe<T>& d) {
    T::describe(d);
};
template <class T>
inline constexpr bool is_record_v =
    Describable<T> && !std::is_base_of_v<Component, T> && std::is_class_v<T>;

template <>
struct Codec<bool> {
    static bool read(const Value& v, bool& out, ReadContext& ctx) {
        if (!v.is_bool()) return ctx.expected("true or false", v);
        out = v.as_bool();
        return true;
    }
    static Value write(bool b) { return Value(b); }
};

template <>
struct Codec<int> {
    static bool read(const Value& v, int& out, ReadContext& ctx) {
        if (!v.is_number() || !v.is_integer() || std::fabs(v.as_number()) > 2147483647.0)
            return ctx.expected("an integer", v);
        out = static_cast<int>(v.as_number());
        return true;
    }
    static Value write(int n) { return Value(n); }
};

template <>
struct Codec<float> {
    static bool read(const Value& v, float& out, ReadContext& ctx) {
        if (!v.is_number()) return ctx.expected("a number", v);
        out = static_cast<float>(v.as_number());
        return true;
    }
    static Value write(float n) { return Value(n); }
};

template <>
struct Codec<double> {
    static bool read(const Value& v, double& out, ReadContext& ctx) {
        if (!v.is_number()) return ctx.expected("a number", v);
        out = v.as_number();
        return true;
    }
    static Value write(double n) { return Value(n); }
};

template <>
struct Codec<std::string> {
    static bool read(const Value& v, std::string& out, ReadContext& ctx) {
        if (!v.is_string()) return ctx.expected("a string", v);
        out = v.as_string();
        return true;
    }
    static Value write(const std::string& s) { return Value(s); }
};

template <>
struct Codec<Value> {
    static bool read(const Value& v, Value& out, ReadContext&) {
        out = v;
        return true;
    }
    static Value write(const Value& v) { return v; }
};

/// Reads a fixed-length array of numbers ([x, y, z]).
bool read_floats(const Value& v, float* out, size_t min_count, size_t max_count,
                 std::string_view what, ReadContext& ctx);

template <>
struct Codec<Vec2> {
    static bool read(const Value& v, Vec2& out, ReadContext& ctx) {
        return read_floats(v, &out.x, 2, 2, "[x, y]", ctx);
    }
    static Value write(Vec2 p) { return Value(Value::Array{p.x, p.y}); }
};

template <>
struct Codec<Vec3> {
    static bool read(const Value& v, Vec3& out, ReadContext& ctx) {
        return read_floats(v, &out.x, 3, 3, "[x, y, z]", ctx);
    }
    static Value write(Vec3 p) { return Value(Value::Array{p.x, p.y, p.z}); }
};

template <>
struct Codec<Color> {
    static bool read(const Value& v, Color& out, ReadContext& ctx) {
        out.a = 1;
        return read_floats(v, &out.r, 3, 4, "[r, g, b, a]", ctx);
    }
    static Value write(Color c) { return Value(Value::Array{c.r, c.g, c.b, c.a}); }
};

/// Rotations are written as Euler degrees [x, y, z].
template <>
struct Codec<Quat> {
    static bool read(const Value& v, Quat& out, ReadContext& ctx) {
        Vec3 e;
        if (!read_floats(v, &e.x, 3, 3, "Euler degrees [x, y, z]", ctx)) return false;
        out = Quat::from_euler(e);
        return true;
    }
    static Value write(Quat q) { return Codec<Vec3>::write(q.euler()); }
};

template <class T>
struct Codec<std::vector<T>> {
    static bool read(const Value& v, std::vector<T>& out, ReadContext& ctx) {
        if (!v.is_array()) return ctx.expected("a list", v);
        const auto& items = v.as_array();
        if (ctx.repairing() && items.empty() && !out.empty()) {
            ctx.note("an empty list, the default's " + std::to_string(out.size()) + " kept");
            return true;
        }
        std::size_t count = items.size();
        if (count > ctx.max_list_length()) {
            count = ctx.max_list_length();
            ctx.note(std::to_string(items.size()) + " items, only the first " +
                     std::to_string(count) + " kept");
        }
        std::vector<T> defaults;
        if (ctx.repairing()) defaults = std::move(out);
        out.clear();
        out.resize(count);
        for (size_t i = 0; i < count && i < defaults.size(); ++i)
            out[i] = std::move(defaults[i]);
        bool ok = true;
        for (size_t i = 0; i < count; ++i) {
            ctx.push(i);
            ok = Codec<T>::read(items[i], out[i], ctx) && ok;
            ctx.pop();
        }
        return ok;
    }
    static Value write(const std::vector<T>& items) {
        Value::Array a;
        a.reserve(items.size());
        for (const auto& e : items)
            a.push_back(Codec<T>::write(e));
        return Value(std::move(a));
    }
};

/// Optional values: null for none, otherwise the value itself.
template <class T>
struct Codec<std::optional<T>> {
    static bool read(const Value& v, std::optional<T>& out, ReadContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        T value{};
        if (!Codec<T>::read(v, value, ctx)) return false;
        out = std::move(value);
        return true;
    }
    static Value write(const std::optional<T>& o) { return o ? Codec<T>::write(*o) : Value(); }
};

/// Enumerations are stored as their numbers.
template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool read(const Value& v, T& out, ReadContext& ctx) {
        int n = 0;
        if (!Codec<int>::read(v, n, ctx)) return false;
        out = static_cast<T>(n);
        return true;
    }
    static Value write(T e) { return Value(static_cast<int>(e)); }
};

namespace detail {

/// Points a Ref<T> at `target` (or its transform, or its component of type T).
template <class T>
bool assign_ref(Ref<T>& out, GameObject* target, std::string_view path, ReadContext& ctx) {
    if (!target) {
        out.reset();
        return true;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        out = Ref<GameObject>(target);
        return true;
    } else if constexpr (std::is_same_v<T, Transform>) {
        out = Ref<Transform>(&target->transform());
        return true;
    } else {
        T* c = target->get_component<T>();
        if (!c) {
            return ctx.fail("expected a " + type_name_of(typeid(T)) + " on \"" + std::string(path) +
                            "\"");
        }
        out = Ref<T>(c);
        return true;
    }
}

}  // namespace detail

/// References: {"ref": PATH}, null for none, or an already resolved reference.
template <class T>
struct Codec<Ref<T>> {
    static bool read(const Value& v, Ref<T>& out, ReadContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        if (v.is_reference()) return detail::assign_ref(out, v.as_reference(), "", ctx);
        const Value* path = v.find("ref");
        if (!path || !path->is_string() || v.size() != 1)
            return ctx.expected("a reference {\"ref\": PATH}", v);
        std::string p = path->as_string();
        Ref<T>* slot = &out;
        ctx.defer([slot, p](ReadContext& c) {
            GameObject* target = c.resolve(p);
            if (!target) return false;
            return detail::assign_ref(*slot, target, p, c);
        });
        return true;
    }
    static Value write(const Ref<T>& r) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return r ? Value::reference(r.get()) : Value();
        } else if constexpr (std::is_same_v<T, Transform>) {
            return r ? Value::reference(&r->game_object()) : Value();
        } else {
            return r ? Value::reference(&r->game_object()) : Value();
        }
    }
};

}  // namespace bw
