/*
 * Implements a JSON-like value, its text output and its parser. A Value is a tagged holder: kind_
 * tells which payload is live, and reset(), take() and copy() build and destroy payloads by hand,
 * so constructors and assignments go through them. Arrays and objects sit behind shared pointers
 * and are duplicated only when a shared one is opened for writing. parse_json() runs a JsonParser
 * that fills Values in place, and to_json() walks a tree back into text. A reference to a game
 * object can be written out, but the parser does not produce one.
 */
#include "platform/core/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/object.h"
#include "platform/core/printable.h"

namespace bw {

namespace {
// Returned by the const accessors for a value of another kind, so callers can loop over the result
// without checking the kind first.
const Value::Array kEmptyArray;
const Value::Object kEmptyObject;
}  // namespace

Value Value::reference(GameObject* target) {
    Value v;
    v.kind_ = Kind::reference;
    new (&v.ref_) Ref<GameObject>(target);
    return v;
}

// Runs the destructor that matches kind_ and leaves null. It must come before take() or copy() on
// a value in use, since those build over the storage without destroying what is there.
void Value::reset() {
    switch (kind_) {
        case Kind::string:
            string_.~basic_string();
            break;
        case Kind::array:
            array_.~shared_ptr();
            break;
        case Kind::object:
            object_.~shared_ptr();
            break;
        case Kind::reference:
            ref_.~Ref();
            break;
        default:
            break;
    }
    kind_ = Kind::null;
    integral_ = single_ = false;
    number_ = 0;
}

// Both assume that this value holds no payload (null).
void Value::take(Value&& o) noexcept {
    // Payloads are made with placement new because no string, pointer or reference has been
    // constructed here yet, so there is nothing to assign to.
    switch (o.kind_) {
        case Kind::boolean:
            bool_ = o.bool_;
            break;
        case Kind::number:
            number_ = o.number_;
            break;
        case Kind::string:
            new (&string_) std::string(std::move(o.string_));
            break;
        case Kind::array:
            new (&array_) std::shared_ptr<Array>(std::move(o.array_));
            break;
        case Kind::object:
            new (&object_) std::shared_ptr<Object>(std::move(o.object_));
            break;
        case Kind::reference:
            new (&ref_) Ref<GameObject>(std::move(o.ref_));
            break;
        case Kind::null:
            break;
    }
    kind_ = o.kind_;
    integral_ = o.integral_;
    single_ = o.single_;
    // A moved-from string or pointer still needs its destructor; this runs it and leaves the
    // source null.
    o.reset();
}

// For arrays and objects only the pointer is copied, so copying a large tree is cheap and both
// values share one list until one of them is opened through a non-const accessor.
void Value::copy(const Value& o) {
    switch (o.kind_) {
        case Kind::boolean:
            bool_ = o.bool_;
            break;
        case Kind::number:
            number_ = o.number_;
            break;
        case Kind::string:
            new (&string_) std::string(o.string_);
            break;
        case Kind::array:
            new (&array_) std::shared_ptr<Array>(o.array_);
            break;
        case Kind::object:
            new (&object_) std::shared_ptr<Object>(o.object_);
            break;
        case Kind::reference:
            new (&ref_) Ref<GameObject>(o.ref_);
            break;
        case Kind::null:
            break;
    }
    kind_ = o.kind_;
    integral_ = o.integral_;
    single_ = o.single_;
}

Value::Value(const Value& o) : number_(0) {
    copy(o);
}

Value::Value(Value&& o) noexcept : number_(0) {
    take(std::move(o));
}

// The copy is finished before the old payload goes, so `v = v.as_array()[0]` works, and if copying
// throws, this value is unchanged.
Value& Value::operator=(const Value& o) {
    if (this != &o) {
        Value tmp(o);  // o may live inside this value
        reset();
        take(std::move(tmp));
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        Value tmp(std::move(o));  // o may live inside this value
        reset();
        take(std::move(tmp));
    }
    return *this;
}

// The limit is 2^53, below which a double holds every whole number exactly. 3.0 counts as an
// integer; 3.5, infinity and 2^53 itself do not.
bool Value::is_integer() const {
    return kind_ == Kind::number && std::isfinite(number_) && std::floor(number_) == number_ &&
           std::fabs(number_) < 9.007199254740992e15;
}

// Any other kind yields a shared empty string, so an empty result does not prove that the value is
// a string; check the kind where that matters.
const std::string& Value::as_string() const {
    static const std::string empty;
    return kind_ == Kind::string ? string_ : empty;
}

const Value::Array& Value::as_array() const {
    return kind_ == Kind::array && array_ ? *array_ : kEmptyArray;
}
// Opens the list for writing. A value of another kind loses its content and becomes an empty
// array. With b copied from a, the count is 2, so b.as_array() first gives b its own list and a
// keeps the old one; nested arrays stay shared until they are opened too. Do not hold the returned
// reference across a later copy of this value: writes through it would then reach both.
Value::Array& Value::as_array() {
    if (kind_ != Kind::array) *this = Value::array();
    if (!array_) array_ = std::make_shared<Array>();
    if (array_.use_count() > 1) array_ = std::make_shared<Array>(*array_);  // copy on write
    return *array_;
}
const Value::Object& Value::as_object() const {
    return kind_ == Kind::object && object_ ? *object_ : kEmptyObject;
}
// Same rules as the non-const as_array(): another kind is replaced by an empty object, and a
// shared member list is duplicated before it is handed out.
Value::Object& Value::as_object() {
    if (kind_ != Kind::object) *this = Value::object();
    if (!object_) object_ = std::make_shared<Object>();
    if (object_.use_count() > 1) object_ = std::make_shared<Object>(*object_);
    return *object_;
}

// Linear search in stored order. The parser keeps duplicate keys, and the first of them is the one
// found here.
const Value* Value::find(std::string_view key) const {
    if (kind_ != Kind::object) return nullptr;
    for (const auto& [k, v] : as_object())
        if (k == key) return &v;
    return nullptr;
}

Value* Value::find(std::string_view key) {
    // Tested before as_object(), which would otherwise turn a value of another kind into an
    // object. On an object that call detaches a shared list even when the key turns out to be
    // missing, so the pointer returned leads to this value's own copy.
    if (kind_ != Kind::object) return nullptr;
    for (auto& [k, v] : as_object())
        if (k == key) return &v;
    return nullptr;
}

// Replacing keeps the member's position and a new key goes to the end. As `v` is a copy,
// `x.set("a", x)` on an object is no cycle: the copy shares the list, so find() detaches x before
// anything is written.
void Value::set(std::string key, Value v) {
    if (kind_ != Kind::object) *this = Value::object();
    if (Value* existing = find(key)) {
        *existing = std::move(v);
        return;
    }
    as_object().emplace_back(std::move(key), std::move(v));
}

// Counts elements or members; a string gives 0, not its length.
size_t Value::size() const {
    if (kind_ == Kind::array) return as_array().size();
    if (kind_ == Kind::object) return as_object().size();
    return 0;
}

// The number flags are left out, so 1 equals 1.0. Members are compared in stored order:
// {"a":1,"b":2} differs from {"b":2,"a":1}. A NaN makes a value unequal even to itself, and
// references are equal when they lead to the same object.
bool Value::operator==(const Value& o) const {
    if (kind_ != o.kind_) return false;
    switch (kind_) {
        case Kind::null:
            return true;
        case Kind::boolean:
            return bool_ == o.bool_;
        case Kind::number:
            return number_ == o.number_;
        case Kind::string:
            return string_ == o.string_;
        case Kind::array:
            return as_array() == o.as_array();
        case Kind::object:
            return as_object() == o.as_object();
        case Kind::reference:
            return ref_.get() == o.ref_.get();
    }
    return false;
}

namespace {

void write_string(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be
                // negative, pass as control characters and be escaped. With it they are copied
                // unchanged.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// Picks the shortest text that reads back as the same number. `integral` gives plain digits,
// 100000 rather than 1e+05. `single` goes through float, so a stored 0.1f is written 0.1 and not
// 0.10000000149011612.
void write_number(std::string& out, double n, bool integral, bool single) {
    char buf[64];
    if (!std::isfinite(n)) {
        out += "0";  // JSON has no NaN or infinity
        return;
    }
    std::to_chars_result r;
    if (integral && std::floor(n) == n && std::fabs(n) < 9.007199254740992e15)
        r = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(n));
    else if (single)
        r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(n));
    else
        r = std::to_chars(buf, buf + sizeof buf, n);
    // to_chars writes no closing zero; r.ptr marks the end of the text.
    out.append(buf, r.ptr);
}

// Scalars and references; arrays and objects recurse through Value::to_json.
void write_scalar(std::string& out, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::boolean:
            out += v.as_bool() ? "true" : "false";
            break;
        case Value::Kind::string:
            write_string(out, v.as_string());
            break;
        // Written as an object with the target's path, or an empty path when there is no target.
        // Parsing this text gives an ordinary object with a "ref" member, which the reader has to
        // resolve itself.
        case Value::Kind::reference: {
            GameObject* target = v.as_reference();
            out += "{\"ref\":";
            write_string(out, target ? target->path() : std::string());
            out += '}';
            break;
        }
        // to_json() handles numbers, arrays and objects before it calls here, so from there only
        // null ends up in this branch.
        default:
            out += "null";
            break;
    }
}

}  // namespace

// Output has no whitespace, and members appear in stored order, duplicates included. Each nested
// level builds its own string, which the level above appends.
std::string Value::to_json() const {
    std::string out;
    if (kind_ == Kind::number) {
        write_number(out, number_, integral_, single_);
        return out;
    }
    if (kind_ == Kind::array || kind_ == Kind::object) {
        if (kind_ == Kind::array) {
            out += '[';
            bool first = true;
            for (const auto& e : as_array()) {
                if (!first) out += ',';
                first = false;
                out += e.to_json();
            }
            out += ']';
        } else {
            out += '{';
            bool first = true;
            for (const auto& [k, e] : as_object()) {
                if (!first) out += ',';
                first = false;
                write_string(out, k);
                out += ':';
                out += e.to_json();
            }
            out += '}';
        }
        return out;
    }
    write_scalar(out, *this);
    return out;
}

// A short form for error messages: containers are named rather than printed, so a message stays on
// one line however large the value is.
std::string Value::describe() const {
    switch (kind_) {
        case Kind::null:
            return "null";
        case Kind::boolean:
            return bool_ ? "true" : "false";
        case Kind::number:
            return to_json();
        case Kind::string: {
            // Quoted and escaped as in JSON, so that control characters stay visible; bytes
            // that are not well-formed UTF-8 (a sequence cut at the 40-byte limit among them)
            // are written as \xNN, so a message stays valid UTF-8.
            std::string quoted;
            // The cut is made before escaping, so 40 counts bytes of the original: a 50-byte
            // string shows its first 40 and "..." inside the quotes, and escapes can make the
            // result longer.
            write_string(quoted, string_.size() > 40 ? string_.substr(0, 40) + "..." : string_);
            return printable(quoted);
        }
        case Kind::array:
            return "an array";
        case Kind::object:
            return "an object";
        case Kind::reference:
            return "a reference";
    }
    return "?";
}

// A strict recursive-descent JSON parser with line and column in its errors.
class JsonParser {
public:
    // One scratch list for each depth from 0 to kMaxDepth inclusive, hence the + 1. The text is
    // viewed, not copied, and has to outlive the parser.
    explicit JsonParser(std::string_view text)
        : s_(text), array_scratch_(kMaxDepth + 1), object_scratch_(kMaxDepth + 1) {}

    // The parsed value is handed over only when the whole text has been used up, so on failure the
    // result carries the error and no half-read tree.
    JsonResult run() {
        JsonResult r;
        skip_ws();
        Value v;
        if (!parse_value(v, 0)) {
            r.error = error_;
            return r;
        }
        skip_ws();
        if (pos_ != s_.size()) {
            fail("unexpected text after the value");
            r.error = error_;
            return r;
        }
        r.value = std::move(v);
        return r;
    }

private:
    // Bounds the recursion of parse_value() and, with it, the index into the scratch lists. The
    // outermost value is at depth 0.
    static constexpr int kMaxDepth = 256;

    bool fail(const std::string& what) {
        if (!error_.empty()) return false;
        int line = 1, col = 1;
        for (size_t i = 0; i < pos_ && i < s_.size(); ++i) {
            if (s_[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        error_ = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + what;
        return false;
    }

    void skip_ws() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }

    // What follows the word is not looked at here: in "truex" the x is left for the caller, which
    // rejects it as text it did not expect.
    bool literal(std::string_view word) {
        if (s_.substr(pos_, word.size()) != word) return fail("invalid literal");
        pos_ += word.size();
        return true;
    }

    // Chooses the reader by the first character, so callers skip whitespace beforehand. `out` must
    // be a fresh null value, because the readers build payloads without destroying an old one.
    bool parse_value(Value& out, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        if (pos_ >= s_.size()) return fail("unexpected end of text, expected a value");
        char c = s_[pos_];
        switch (c) {
            case '{':
                return parse_object(out, depth);
            case '[':
                return parse_array(out, depth);
            case '"': {
                // The kind is set before the text is read, so if parse_string() fails halfway,
                // reset() still knows there is a string to destroy.
                new (&out.string_) std::string();
                out.kind_ = Value::Kind::string;
                return parse_string(out.string_);
            }
            case 't':
                set_bool(out, true);
                return literal("true");
            case 'f':
                set_bool(out, false);
                return literal("false");
            case 'n':
                // `out` is null already; only the word has to be consumed.
                return literal("null");
            default:
                if (c == '-' || (c >= '0' && c <= '9')) return parse_number(out);
                return fail("unexpected character '" + printable(std::string_view(&c, 1)) + "'");
        }
    }

    // Walks the JSON number grammar first and converts afterwards. A fraction or an exponent
    // clears `integral`, so 1e3 and 1.0 are not marked as integers although their values are
    // whole.
    bool parse_number(Value& out) {
        size_t start = pos_;
        bool integral = true;
        if (s_[pos_] == '-') ++pos_;
        if (pos_ >= s_.size() || !isdigit(s_[pos_])) return fail("invalid number");
        // A leading zero stands alone: for 012 the number ends after the 0, and the caller rejects
        // the 1 that follows.
        if (s_[pos_] == '0') {
            ++pos_;
        } else {
            while (pos_ < s_.size() && isdigit(s_[pos_]))
                ++pos_;
        }
        if (pos_ < s_.size() && s_[pos_] == '.') {
            integral = false;
            ++pos_;
            if (pos_ >= s_.size() || !isdigit(s_[pos_])) return fail("invalid number");
            while (pos_ < s_.size() && isdigit(s_[pos_]))
                ++pos_;
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            integral = false;
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (pos_ >= s_.size() || !isdigit(s_[pos_])) return fail("invalid number");
            while (pos_ < s_.size() && isdigit(s_[pos_]))
                ++pos_;
        }
        double d = 0;
        // The sign is not a digit. For "-42" the length is 3 and digits is 2, so the loop below
        // starts at the 4, builds 42 and the sign is applied after it. At most 15 digits stay
        // below 2^53.
        size_t digits = pos_ - start - (s_[start] == '-' ? 1 : 0);
        if (integral && digits <= 15) {
            // Exact in a double: no rounding to do.
            int64_t n = 0;
            for (size_t i = pos_ - digits; i < pos_; ++i)
                n = n * 10 + (s_[i] - '0');
            d = static_cast<double>(s_[start] == '-' ? -n : n);
            // An int64_t has no negative zero, so the sign of "-0" is put back here.
            if (n == 0 && s_[start] == '-') d = -0.0;
        } else {
            // Fractions, exponents and longer integers need correct rounding, which from_chars
            // gives regardless of the locale. A number too large for a double, such as 1e400, is
            // refused instead of becoming infinity.
            auto r = std::from_chars(s_.data() + start, s_.data() + pos_, d);
            if (r.ec != std::errc()) return fail("number out of range");
        }
        out.kind_ = Value::Kind::number;
        out.number_ = d;
        out.integral_ = integral;
        return true;
    }

    // Takes the place of the C library function inside this class: it ignores the locale and
    // accepts negative char values, for which the library one is undefined.
    static bool isdigit(char c) { return c >= '0' && c <= '9'; }

    // Takes one to four bytes depending on the size of the code point: the lead byte carries the
    // top bits, and each following byte carries six more. U+00E9 becomes C3 A9: 0xE9 >> 6 is 3,
    // and 0xE9 & 0x3F is 0x29.
    static void append_utf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Expects pos_ just after the "u" and leaves it after the fourth digit. Each digit shifts the
    // earlier ones up by four bits, so 00e9 ends as 0xE9.
    bool parse_hex4(uint32_t& cp) {
        if (pos_ + 4 > s_.size()) return fail("invalid \\u escape");
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            char h = s_[pos_++];
            cp <<= 4;
            if (h >= '0' && h <= '9')
                cp |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                cp |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                cp |= static_cast<uint32_t>(h - 'A' + 10);
            else
                return fail("invalid \\u escape");
        }
        return true;
    }

    // Reads keys as well as string values. pos_ must be at the opening quote and ends just after
    // the closing one; the decoded text is appended to `out`.
    bool parse_string(std::string& out) {
        ++pos_;  // opening quote
        while (true) {
            // Plain characters go in one piece up to the next quote, escape or control.
            size_t run = pos_;
            while (run < s_.size() && s_[run] != '"' && s_[run] != '\\' &&
                   static_cast<unsigned char>(s_[run]) >= 0x20)
                ++run;
            out.append(s_.data() + pos_, run - pos_);
            pos_ = run;
            if (pos_ >= s_.size()) return fail("unterminated string");
            char c = s_[pos_++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) {
                // Steps back so that the reported column is that of the control character itself.
                --pos_;
                return fail("control character in string");
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) return fail("unterminated string");
            char e = s_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!parse_hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF && s_.substr(pos_, 2) == "\\u") {
                        size_t next = pos_;
                        pos_ += 2;
                        uint32_t lo = 0;
                        if (!parse_hex4(lo)) return false;
                        if (lo >= 0xDC00 && lo <= 0xDFFF)
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        else
                            pos_ = next;  // not a pair: the next escape is read on its own
                    }
                    append_utf8(out, cp);
                    break;
                }
                default:
                    // Points the error at the character after the backslash.
                    --pos_;
                    return fail("invalid escape in string");
            }
        }
    }

    // Items are collected in a scratch list kept per depth, then moved into a list of the
    // exact size: one allocation per array or object instead of one per growth step.
    template <class T>
    static T& scratch(std::vector<T>& stack, int depth) {
        T& list = stack[static_cast<size_t>(depth)];  // sized once: references stay valid
        list.clear();
        return list;
    }

    // `out` is always a fresh null value: payloads are made in place.
    static void set_bool(Value& out, bool b) {
        out.kind_ = Value::Kind::boolean;
        out.bool_ = b;
    }
    // The elements are moved out, while the scratch list keeps its capacity for the next array at
    // this depth. The kind is set last: if the allocation throws, the value is still null and no
    // unbuilt pointer gets destroyed.
    static void set_array(Value& out, Value::Array& items) {
        new (&out.array_) std::shared_ptr<Value::Array>(std::make_shared<Value::Array>(
            std::make_move_iterator(items.begin()), std::make_move_iterator(items.end())));
        out.kind_ = Value::Kind::array;
    }
    static void set_object(Value& out, Value::Object& members) {
        new (&out.object_) std::shared_ptr<Value::Object>(std::make_shared<Value::Object>(
            std::make_move_iterator(members.begin()), std::make_move_iterator(members.end())));
        out.kind_ = Value::Kind::object;
    }

    // pos_ is at the opening bracket. Only one array is open at any depth, so siblings can reuse a
    // scratch list: the earlier one has been moved out by then.
    bool parse_array(Value& out, int depth) {
        ++pos_;
        Value::Array& items = scratch(array_scratch_, depth);
        skip_ws();
        // "]" is accepted here only before the first element. After a comma a value must follow,
        // so [1,] fails in parse_value() at the bracket.
        if (pos_ < s_.size() && s_[pos_] == ']') {
            ++pos_;
            set_array(out, items);
            return true;
        }
        while (true) {
            skip_ws();
            // Parsed in place: deeper levels use their own scratch lists.
            if (!parse_value(items.emplace_back(), depth + 1)) return false;
            skip_ws();
            if (pos_ >= s_.size()) return fail("unterminated array, expected ',' or ']'");
            if (s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (s_[pos_] == ']') {
                ++pos_;
                set_array(out, items);
                return true;
            }
            return fail("expected ',' or ']' in array");
        }
    }

    // Follows the same scheme as parse_array(), with its own set of scratch lists. Duplicate keys
    // are not rejected: each member is stored in the order read.
    bool parse_object(Value& out, int depth) {
        ++pos_;
        Value::Object& members = scratch(object_scratch_, depth);
        skip_ws();
        if (pos_ < s_.size() && s_[pos_] == '}') {
            ++pos_;
            set_object(out, members);
            return true;
        }
        while (true) {
            skip_ws();
            // Also catches a trailing comma: in {"a":1,} the brace stands where a key is expected.
            if (pos_ >= s_.size() || s_[pos_] != '"') return fail("expected a quoted key");
            // Key and value are parsed straight into the new member. The reference holds while the
            // value is read, because nested objects fill the lists of deeper levels.
            Value::Member& member = members.emplace_back();
            if (!parse_string(member.first)) return false;
            skip_ws();
            if (pos_ >= s_.size() || s_[pos_] != ':') return fail("expected ':' after key");
            ++pos_;
            skip_ws();
            if (!parse_value(member.second, depth + 1)) return false;
            skip_ws();
            if (pos_ >= s_.size()) return fail("unterminated object, expected ',' or '}'");
            if (s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (s_[pos_] == '}') {
                ++pos_;
                set_object(out, members);
                return true;
            }
            return fail("expected ',' or '}' in object");
        }
    }

    std::string_view s_;
    // Index of the next unread byte; fail() derives line and column from it, so it has to be at
    // the offending place when fail() is called.
    size_t pos_ = 0;
    // Empty as long as nothing has failed, which is how fail() recognises the first error.
    std::string error_;
    std::vector<Value::Array> array_scratch_;
    std::vector<Value::Object> object_scratch_;
};

// Makes a new parser for each text, as position and error are not set back between runs.
JsonResult parse_json(std::string_view text) {
    return JsonParser(text).run();
}

}  // namespace bw
