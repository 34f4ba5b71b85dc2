// Value: the engine's dynamic value, the common currency of scene files, reflection,
// bindings, the record serializer and the scenario runner. Mirrors JSON, plus one kind
// for a resolved reference to a scene object.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/handle.h"

namespace bw {

class GameObject;

class Value {
public:
    enum class Kind { null, boolean, number, string, array, object, reference };
    using Array = std::vector<Value>;
    using Member = std::pair<std::string, Value>;
    using Object = std::vector<Member>;

    Value() : number_(0) {}
    Value(std::nullptr_t) : number_(0) {}
    Value(bool b) : kind_(Kind::boolean), bool_(b) {}
    Value(int n) : kind_(Kind::number), integral_(true), number_(n) {}
    Value(int64_t n) : kind_(Kind::number), integral_(true), number_(static_cast<double>(n)) {}
    Value(float n) : kind_(Kind::number), single_(true), number_(n) {}
    Value(double n) : kind_(Kind::number), number_(n) {}
    Value(const char* s) : kind_(Kind::string), string_(s) {}
    Value(std::string s) : kind_(Kind::string), string_(std::move(s)) {}
    Value(std::string_view s) : kind_(Kind::string), string_(s) {}
    Value(Array a) : kind_(Kind::array), array_(std::make_shared<Array>(std::move(a))) {}
    Value(Object o) : kind_(Kind::object), object_(std::make_shared<Object>(std::move(o))) {}
    Value(const Value& o);
    Value(Value&& o) noexcept;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;
    ~Value() { reset(); }
    static Value reference(GameObject* target);
    static Value array() { return Value(Array{}); }
    static Value object() { return Value(Object{}); }

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::null; }
    bool is_bool() const { return kind_ == Kind::boolean; }
    bool is_number() const { return kind_ == Kind::number; }
    /// A number with no fractional part (written without a decimal point).
    bool is_integer() const;
    bool is_string() const { return kind_ == Kind::string; }
    bool is_array() const { return kind_ == Kind::array; }
    bool is_object() const { return kind_ == Kind::object; }
    bool is_reference() const { return kind_ == Kind::reference; }

    /// The value of its kind; false, 0, "", empty or nullptr for a value of another kind.
    bool as_bool() const { return kind_ == Kind::boolean && bool_; }
    double as_number() const { return kind_ == Kind::number ? number_ : 0; }
    const std::string& as_string() const;
    const Array& as_array() const;
    /// The items to change; a value of another kind becomes an empty array first.
    Array& as_array();
    const Object& as_object() const;
    /// The members to change; a value of another kind becomes an empty object first.
    Object& as_object();
    GameObject* as_reference() const { return kind_ == Kind::reference ? ref_.get() : nullptr; }

    /// Member of an object value, or nullptr.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    /// Sets (or appends) a member of an object value.
    void set(std::string key, Value v);
    size_t size() const;

    /// Compact JSON text. Floats use the shortest form that reads back to the same value.
    std::string to_json() const;
    /// Short description for error messages: `a number`, `"text"`, `an array`.
    std::string describe() const;

    bool operator==(const Value& o) const;

private:
    void reset();  // destroys the payload, leaving null
    void take(Value&& o) noexcept;
    void copy(const Value& o);

    Kind kind_ = Kind::null;
    bool integral_ = false;  // written as an integer
    bool single_ = false;    // came from a 32-bit float: printed in its shortest float form
    // The payload of the kind; arrays and objects are shared until changed (copy on write).
    union {
        bool bool_;
        double number_;
        std::string string_;
        std::shared_ptr<Array> array_;
        std::shared_ptr<Object> object_;
        Ref<GameObject> ref_;
    };
    friend class JsonParser;
};

/// Result of parsing JSON text: a value, or an error "line L, column C: what".
struct JsonResult {
    std::optional<Value> value;
    std::string error;
    explicit operator bool() const { return value.has_value(); }
};

/// Parses one JSON value (RFC 8259; the whole text must be consumed but for whitespace).
JsonResult parse_json(std::string_view text);

}  // namespace bw
