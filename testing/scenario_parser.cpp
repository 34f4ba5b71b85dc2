/*
 * Turns the text of a test script into a list of typed commands and a list of error messages.
 * parse_lines cuts the text into lines, strips comments and gives each remaining line to a
 * LineReader, from which parse_command and its helpers pull operands left to right. A malformed
 * operand throws LineError, which ends that line only, so one run can report several bad lines
 * along with the good commands. IncludeReader runs the same line parser recursively over included
 * files, sharing one output, one stack of open files and one byte count.
 */
#include "testing/scenario_parser.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/file_read.h"
#include "platform/core/printable.h"

namespace bw::scenario {
namespace {

// Thrown by the parsers of one line and caught for that line only, so a bad line ends its
// own parse and the next line starts afresh.
struct LineError {
    std::string message;
};

// Only blanks and tabs separate tokens. A carriage return at the end of a line is removed by
// parse_lines, and other control characters are refused there before any token is read.
bool is_space(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_space(s.back()))
        s.remove_suffix(1);
    return s;
}

// Index of the first `stop` character outside a double-quoted string, or npos. Inside a
// string a backslash escapes the next character.
std::size_t find_outside_strings(std::string_view s, char stop) {
    bool in_string = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (in_string) {
            if (c == '\\') {
                // Steps over the escaped character, so in "a\"#b" the inner quote does not end the
                // string and the # stays part of it. A backslash as the last character just runs
                // past the end and gives npos.
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == stop) {
            return i;
        }
    }
    return std::string_view::npos;
}

// A piece of the line for a message, cut short when long. Control characters (which a
// decoded string may hold) and bytes of 0x80 and above are written as escapes, so that a
// message stays one line of ASCII.
std::string cut(std::string_view raw) {
    constexpr std::size_t kMax = 60;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (char c : raw.substr(0, kMax)) {
        // Plain char may be signed; without the conversion a byte such as 0xC3 would be negative,
        // fail the test against 0x80, and give a wrong index into kHex.
        auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else if (u >= 0x80) {
            // A raw byte of a bad file is no valid UTF-8 on its own; nor is a cut sequence.
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
    }
    if (raw.size() > kMax) out += "...";
    return out;
}

// The same in quotes.
std::string show(std::string_view raw) {
    return '"' + cut(raw) + '"';
}

// Converts the whole of s or nothing. There is no skipping of spaces and no leading plus sign, and
// the result does not depend on the locale.
template <class T>
std::optional<T> to_number(std::string_view s) {
    T value{};
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end test refuses a partial match: from_chars reads 12 out of "12x" and stops at the x.
    // An integer type likewise refuses "1.5", and a value too large for T comes back as an error
    // code.
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars reads words such as "inf" and "nan" as valid floating-point numbers. Refusing
        // them here lets callers compare against a minimum without thinking about NaN.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

// ASCII ranges are spelled out, so the outcome does not change with the locale and a byte of 0x80
// or above is never part of an identifier.
bool is_identifier_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_identifier_char(char c) {
    return is_identifier_start(c) || (c >= '0' && c <= '9');
}

// Length of the identifier at the start of s (0 when there is none).
std::size_t identifier_length(std::string_view s) {
    if (s.empty() || !is_identifier_start(s[0])) return 0;
    std::size_t n = 1;
    while (n < s.size() && is_identifier_char(s[n]))
        ++n;
    return n;
}

// "syntax error while parsing value - invalid literal; last read: 'tru'" out of the
// library's longer "[json.exception.parse_error.101] parse error at line 1, column 4: ...".
std::string json_reason(std::string_view what) {
    // The two prefixes are removed separately because not every library error has both: an
    // out-of-range error has the bracketed id but no "parse error at" part. Text without either
    // prefix passes through unchanged.
    if (what.substr(0, 1) == "[") {
        std::size_t close = what.find("] ");
        if (close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    if (what.substr(0, 12) == "parse error ") {
        std::size_t colon = what.find(": ");
        if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
    }
    return std::string(what);
}

// Accepts any JSON value and keeps the first error; builds nothing.
struct JsonChecker {
    using json = nlohmann::json;
    // Set only by parse_error. Every other callback returns true, which tells the library to go
    // on, while the false from parse_error stops it at the first problem.
    std::string error;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t&) { return true; }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(json::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = json_reason(e.what());
        return false;
    }
};

// Empty when text is exactly one well-formed JSON value, else the reason.
std::optional<std::string> json_error(std::string_view text) {
    JsonChecker checker;
    const char* begin = text.data();
    // The library's parser is strict by default, so text left over after the value is an error
    // too: "1 2" is refused although "1" alone is fine. No document is built, which keeps the
    // check cheap for large values.
    if (nlohmann::json::sax_parse(begin, begin + text.size(), &checker)) return std::nullopt;
    return checker.error.empty() ? std::string("not a JSON value") : checker.error;
}

// One operand in both forms. raw is a view into the line, so a token must not outlive the text its
// reader was given; text is an owned copy.
struct Token {
    std::string_view raw;  // as written, with the quotes of a quoted token
    std::string text;      // the word, or the decoded string of a quoted token
    bool quoted = false;
    // True only at the end of the line. An operand written as "" has a two-character raw and is
    // not empty, so callers that need a non-empty word must test text as well.
    bool empty() const { return raw.empty(); }
    // A quoted word is never a keyword. This lets a script quote a name that would otherwise be
    // read as one, such as a clip called "nothing".
    bool is(std::string_view word) const { return !quoted && raw == word; }
};

// Reads the tokens of one line (comment already removed) and raises its errors, each
// prefixed by the command being read.
class LineReader {
public:
    explicit LineReader(std::string_view code, std::string command = {})
        : code_(code), command_(std::move(command)) {}

    // Parsers call this again once they have read a subcommand, so later errors carry the longer
    // prefix, for example "prefs int: " in place of "prefs: ".
    void set_command(std::string command) { command_ = std::move(command); }

    bool at_end() {
        skip_space();
        return pos_ == code_.size();
    }

    // Gives an empty token at the end of the line instead of failing, so each caller can say what
    // it expected there.
    Token next() {
        skip_space();
        Token token;
        std::size_t start = pos_;
        if (pos_ == code_.size()) return token;
        if (code_[pos_] == '"') {
            std::size_t close = pos_ + 1;
            // A backslash moves two places, so an escaped quote does not close the string. When
            // the backslash is the last character, close lands beyond the end, which is why the
            // test below is >= and not ==.
            while (close < code_.size() && code_[close] != '"') {
                close += code_[close] == '\\' ? 2 : 1;
            }
            if (close >= code_.size()) {
                fail("unterminated string " + cut(code_.substr(start)));
            }
            pos_ = close + 1;
            token.raw = code_.substr(start, pos_ - start);
            token.quoted = true;
            // Without this, "a"b would be read as two operands with nothing between them.
            if (pos_ < code_.size() && !is_space(code_[pos_])) {
                fail("expected a space after " + cut(token.raw));
            }
            // The quotes are part of what is parsed, so the JSON library does the decoding of
            // escapes. With exceptions turned off, a bad escape gives a discarded value, which is
            // not a string and so fails on the next line.
            auto decoded = nlohmann::json::parse(token.raw, nullptr, false);
            if (!decoded.is_string()) fail("bad string " + cut(token.raw));
            token.text = decoded.get<std::string>();
            return token;
        }
        while (pos_ < code_.size() && !is_space(code_[pos_]))
            ++pos_;
        token.raw = code_.substr(start, pos_ - start);
        // A quote may only open a token. Something like ab"c d" would otherwise be split at the
        // blank into two odd pieces.
        if (token.raw.find('"') != std::string_view::npos) {
            fail("unexpected quote in " + show(token.raw));
        }
        token.text = std::string(token.raw);
        return token;
    }

    // Puts the position back afterwards, so the next call of next() or rest() reads the same
    // characters again. It is used to choose between two forms of a command.
    Token peek() {
        std::size_t saved = pos_;
        Token token = next();
        pos_ = saved;
        return token;
    }

    // The rest of the line, trimmed; reads it all.
    std::string_view rest() {
        skip_space();
        std::string_view out = trim(code_.substr(pos_));
        pos_ = code_.size();
        return out;
    }

    void expect_end() {
        Token token = next();
        if (!token.empty()) fail("unexpected " + describe(token) + " at end of line");
    }

    // Never returns, and callers count on it: several use a value right after the check that calls
    // fail, and some end with this call in place of a return.
    [[noreturn]] void fail(const std::string& message) const {
        throw LineError{command_.empty() ? message : command_ + ": " + message};
    }

    [[noreturn]] void fail_expected(std::string_view what, const Token& found) const {
        fail("expected " + std::string(what) + ", found " + describe(found));
    }

    [[noreturn]] void fail_expected(std::string_view what, std::string_view found) const {
        fail("expected " + std::string(what) + ", found " +
             (found.empty() ? std::string("end of line") : show(found)));
    }

    // A quoted token already shows its own quotes, so only a bare one gets quotes added.
    static std::string describe(const Token& token) {
        if (token.empty()) return "end of line";
        return token.quoted ? cut(token.raw) : show(token.raw);
    }

private:
    void skip_space() {
        while (pos_ < code_.size() && is_space(code_[pos_]))
            ++pos_;
    }

    // Not owned. The text must outlive the reader and the views handed out by next() and rest().
    std::string_view code_;
    std::size_t pos_ = 0;
    std::string command_;
};

// ---- Operands ----------------------------------------------------------------------------

ObjectPath read_path(LineReader& r, std::string_view what = "PATH") {
    Token token = r.next();
    const std::string& text = token.text;
    // Works on the decoded text, so a path with blanks can be written in quotes, as in "/Main
    // Canvas/Button".
    if (token.empty() || text.empty() || text[0] != '/') {
        r.fail_expected(std::string(what) + " (an object path like /Canvas/Button)", token);
    }
    ObjectPath path;
    std::string_view rest = std::string_view(text).substr(1);
    while (true) {
        // Cuts one segment per round. "/A/B[2]" gives the name A, then the name B with index 2.
        // With no further slash, substr(0, npos) takes the whole remainder and the loop ends after
        // storing it. A trailing slash leaves an empty last segment, which fails as an empty name.
        std::size_t slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        std::size_t bracket = segment.find('[');
        PathSegment part;
        part.name = std::string(segment.substr(0, bracket));
        if (part.name.empty()) r.fail("empty name in object path " + show(text));
        if (bracket != std::string_view::npos) {
            std::string_view index = segment.substr(bracket);
            std::optional<int> value;
            // Three characters is the shortest form, as in "[0]". The minus sign is refused by
            // hand because to_number<int> would accept "-1" and even "-0". A second bracket, as in
            // "[1][2]", fails because the inner text "1][2" is not wholly a number.
            if (index.size() >= 3 && index.back() == ']' && index[1] != '-') {
                value = to_number<int>(index.substr(1, index.size() - 2));
            }
            if (!value) {
                r.fail("bad index " + show(index) + " in object path " + show(text) +
                       ": expected [N] with N a whole number");
            }
            part.index = *value;
        }
        path.segments.push_back(std::move(part));
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    return path;
}

// TYPE.FIELD with record steps: `Type.member`, then `.member` or `[N]` any number of times.
FieldRef read_field(LineReader& r) {
    Token token = r.next();
    std::string_view text = token.raw;
    // A quoted token gets length 0, so a field must be written bare. The same device is used in
    // read_operation.
    std::size_t n = token.quoted ? 0 : identifier_length(text);
    if (n == 0 || n == text.size() || text[n] != '.') r.fail_expected("TYPE.FIELD", token);
    FieldRef field;
    field.type = std::string(text.substr(0, n));
    // Leaves the dot in place, so the loop sees the first member as an ordinary step.
    // "Door.parts[2].x" becomes the type Door and the steps .parts, [2] and .x. Each round removes
    // at least one character, so the loop ends.
    text.remove_prefix(n);
    while (!text.empty()) {
        FieldStep step;
        if (text[0] == '.') {
            n = identifier_length(text.substr(1));
            if (n == 0) {
                r.fail("bad field " + show(token.raw) + ": expected a name after '.'");
            }
            step.member = std::string(text.substr(1, n));
            text.remove_prefix(n + 1);
        } else if (text[0] == '[') {
            std::size_t close = text.find(']');
            std::optional<int> index;
            // A close of 1 means "[]" with nothing inside. The search is from the current bracket,
            // so each step takes the nearest closing one.
            if (close != std::string_view::npos && close > 1 && text[1] != '-') {
                index = to_number<int>(text.substr(1, close - 1));
            }
            if (!index) {
                r.fail("bad field " + show(token.raw) + ": expected [N] with N a whole number");
            }
            step.index = *index;
            text.remove_prefix(close + 1);
        } else {
            // The message shows the part already accepted: for "Door.a+b" the rest is "+b", and
            // the size difference gives "Door.a".
            r.fail("bad field " + show(token.raw) + ": expected .name or [N] after " +
                   show(token.raw.substr(0, token.raw.size() - text.size())));
        }
        field.steps.push_back(std::move(step));
    }
    return field;
}

// TYPE.OP: a component type and the name of one of its operations.
std::pair<std::string, std::string> read_operation(LineReader& r) {
    Token token = r.next();
    std::string_view text = token.raw;
    std::size_t n = token.quoted ? 0 : identifier_length(text);
    std::size_t m = n < text.size() && text[n] == '.' ? identifier_length(text.substr(n + 1)) : 0;
    // The three lengths must add up to the whole token. "Door.Open" gives 4 + 1 + 4 = 9 and
    // passes; "Door.Open.x" leaves two characters over and is refused.
    if (n == 0 || m == 0 || n + 1 + m != text.size()) r.fail_expected("TYPE.OP", token);
    return {std::string(text.substr(0, n)), std::string(text.substr(n + 1))};
}

// A bare or quoted word: a key, scene, tag, clip, axis or service name.
std::string read_word(LineReader& r, std::string_view what) {
    Token token = r.next();
    // The second test refuses "", which is a token but names nothing.
    if (token.empty() || token.text.empty()) r.fail_expected(what, token);
    return token.text;
}

// A double-quoted JSON string.
std::string read_text(LineReader& r, std::string_view what) {
    Token token = r.next();
    // This also covers the end of the line, since an empty token is not quoted. An empty string ""
    // is accepted as a text.
    if (!token.quoted) r.fail_expected(std::string(what) + " in double quotes", token);
    return token.text;
}

// Matches the bare word exactly, with case. The caller's description in `what` has to list the
// same words as `choices`, since nothing ties the two together.
template <class E>
E read_choice(LineReader& r, std::string_view what,
              std::initializer_list<std::pair<std::string_view, E>> choices) {
    Token token = r.next();
    for (const auto& [word, value] : choices) {
        if (token.is(word)) return value;
    }
    r.fail_expected(what, token);
}

bool read_bool(LineReader& r) {
    return read_choice<bool>(r, "true or false", {{"true", true}, {"false", false}});
}

// By default any finite value of T passes. A caller that gives a minimum accepts the minimum
// itself unless min_exclusive is set: wait takes 0, dt does not.
template <class T>
T read_number(LineReader& r, std::string_view what, T min = std::numeric_limits<T>::lowest(),
              bool min_exclusive = false) {
    Token token = r.next();
    std::optional<T> value = token.quoted ? std::nullopt : to_number<T>(token.raw);
    if (!value || *value < min || (min_exclusive && *value == min)) {
        r.fail_expected(what, token);
    }
    return *value;
}

// `*`, a comparison (`>5`, `<= 0.2`, `==1`) or a plain number.
std::optional<NumberMatch> to_match(std::string_view text) {
    if (text == "*") return NumberMatch{MatchKind::any, 0};
    // The two-character operators must come first. If ">" were tried before ">=", then ">=5" would
    // leave "=5", which is not a number.
    static constexpr std::pair<std::string_view, MatchKind> kOperators[] = {
        {">=", MatchKind::greater_equal},
        {"<=", MatchKind::less_equal},
        {"==", MatchKind::equal},
        {">", MatchKind::greater},
        {"<", MatchKind::less}};
    // Text with no operator keeps this kind, so "5" and "==5" give the same match. A single "=" is
    // not an operator and ends as a failed number.
    MatchKind kind = MatchKind::equal;
    for (const auto& [op, op_kind] : kOperators) {
        if (text.substr(0, op.size()) == op) {
            kind = op_kind;
            text = trim(text.substr(op.size()));
            break;
        }
    }
    std::optional<double> value = to_number<double>(text);
    if (!value) return std::nullopt;
    return NumberMatch{kind, *value};
}

struct ValueText {
    std::string_view value;
    std::optional<double> tolerance;
};

// Splits `VALUE ~TOL`: a '~' outside strings starts the tolerance, which JSON never has.
ValueText split_tolerance(LineReader& r, std::string_view rest, bool allowed) {
    std::size_t tilde = find_outside_strings(rest, '~');
    // With no tilde the tolerance stays unset, which callers can tell apart from a written
    // tolerance of 0.
    if (tilde == std::string_view::npos) return {rest, std::nullopt};
    if (!allowed) {
        r.fail("a tolerance ~TOL is allowed only in expect field, static, position and rotation");
    }
    std::string_view tolerance = trim(rest.substr(tilde + 1));
    std::optional<double> value = to_number<double>(tolerance);
    // For "1.5 ~0.01" the value is 1.5 and the tolerance 0.01. The part before the tilde may be
    // empty here; the caller's own check of the value reports that.
    if (!value || *value < 0) r.fail_expected("a number of at least 0 after ~", tolerance);
    return {trim(rest.substr(0, tilde)), value};
}

// One well-formed JSON value, kept as written.
std::string read_json(LineReader& r, std::string_view what, std::string_view text) {
    // The library's message for empty text would be less helpful; this one says that the line
    // ended too soon.
    if (text.empty()) r.fail_expected(what, text);
    if (auto error = json_error(text)) {
        r.fail("expected " + std::string(what) + " as JSON, found " + show(text) + ": " + *error);
    }
    return std::string(text);
}

// The rest of the line as a JSON VALUE, with no tolerance.
std::string read_json_rest(LineReader& r, std::string_view what) {
    // Uses up the line, so commands that end in a JSON value have no expect_end after it. Leftover
    // words make the JSON check fail instead.
    return read_json(r, what, split_tolerance(r, r.rest(), false).value);
}

// VALUE or MATCH of `expect field` and `expect static`, with an optional tolerance.
std::pair<ValueMatch, std::optional<double>> read_value_match(LineReader& r) {
    ValueText split = split_tolerance(r, r.rest(), true);
    ValueMatch match;
    std::string_view text = split.value;
    char first = text.empty() ? '\0' : text[0];
    // None of these characters can begin a JSON value, so the first one decides the form without
    // doubt. In this branch match.json is left as it was. An empty text falls through to
    // read_json, which reports the missing value.
    if (first == '*' || first == '<' || first == '>' || first == '=') {
        match.number = to_match(text);
        if (!match.number) r.fail_expected("VALUE, * or a comparison like >5", text);
        return {match, split.tolerance};
    }
    match.json = read_json(r, "VALUE", text);
    // A plain number fills both members: 5 is stored as the JSON text "5" and as an equality match
    // with 5. Strings, objects and the other JSON values fill only json.
    if (first == '-' || (first >= '0' && first <= '9')) {
        std::optional<double> number = to_number<double>(text);
        // JSON sets no limits on a number's size, so a well-formed one can still be one that
        // to_number does not accept.
        if (!number) r.fail("number out of range: " + show(text));
        match.number = NumberMatch{MatchKind::equal, *number};
    }
    return {match, split.tolerance};
}

// X Y Z of `expect position` and `expect rotation`, each a MATCH, with a tolerance.
std::pair<std::array<NumberMatch, 3>, std::optional<double>> read_xyz_match(LineReader& r) {
    ValueText split = split_tolerance(r, r.rest(), true);
    // A second reader splits the part before the tolerance, since r has already been read to its
    // end. The line "0 >=1.5 * ~0.01" gives equal to 0, at least 1.5, anything, and a tolerance of
    // 0.01. Blanks separate the three, so ">= 1.5" with a blank inside is refused here, though a
    // field's value may be written that way.
    LineReader values(split.value);
    std::array<NumberMatch, 3> xyz;
    for (NumberMatch& match : xyz) {
        Token token = values.next();
        std::optional<NumberMatch> parsed = token.quoted ? std::nullopt : to_match(token.raw);
        if (!parsed) r.fail_expected("X Y Z", token);
        match = *parsed;
    }
    // Takes the place of expect_end, which on r would find nothing left to complain about.
    Token extra = values.next();
    if (!extra.empty()) r.fail("unexpected " + LineReader::describe(extra) + " after X Y Z");
    return {xyz, split.tolerance};
}

Vec3 read_vec3(LineReader& r) {
    Vec3 v;
    for (float* f : {&v.x, &v.y, &v.z})
        *f = read_number<float>(r, "X Y Z");
    return v;
}

// ---- Commands ----------------------------------------------------------------------------

Load make_load(std::string scene) {
    Load load;
    // Only digits count as an index, so "-1" stays a name. Quotes make no difference, because
    // read_word has already dropped them: "3" and 3 both mean build index 3.
    bool digits = !scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos;
    std::optional<int> index = digits ? to_number<int>(scene) : std::nullopt;
    // A run of digits too long for an int leaves index unset and goes on to be judged as a file or
    // a name.
    if (index) {
        load.kind = SceneRefKind::build_index;
        load.build_index = *index;
    } else if (scene.find('/') != std::string::npos ||
               (scene.size() >= 5 && scene.compare(scene.size() - 5, 5, ".json") == 0)) {
        // A slash anywhere or a ".json" ending means a file: "levels/one" and "one.json" both do.
        // Any other name keeps the kind that Load starts with. The size test before the comparison
        // keeps size() - 5 from wrapping round on short names.
        load.kind = SceneRefKind::file;
    }
    // Moved last because the tests above still read it. The word as written is kept for all kinds.
    load.scene = std::move(scene);
    return load;
}

CommandBody parse_prefs(LineReader& r) {
    enum class Sub { set_int, set_string, remove };
    Sub sub = read_choice<Sub>(
        r, "int, string or delete",
        {{"int", Sub::set_int}, {"string", Sub::set_string}, {"delete", Sub::remove}});
    switch (sub) {
        case Sub::set_int: {
            r.set_command("prefs int");
            PrefsInt c;
            c.key = read_word(r, "KEY");
            c.value = read_number<int>(r, "N (a whole number)");
            r.expect_end();
            return c;
        }
        case Sub::set_string: {
            r.set_command("prefs string");
            PrefsString c;
            c.key = read_word(r, "KEY");
            c.value = read_text(r, "\"TEXT\"");
            r.expect_end();
            return c;
        }
        case Sub::remove: {
            r.set_command("prefs delete");
            PrefsDelete c{read_word(r, "KEY")};
            r.expect_end();
            return c;
        }
    }
    // Not reached, as each case of the switch returns.
    return PrefsDelete{};
}

CommandBody parse_expect(LineReader& r) {
    Token sub = r.next();
    static constexpr std::string_view kKinds =
        "active, visible, field, static, tag, text, position, rotation, exists, missing, "
        "prefs, no-prefs, scene, timescale, calls, log or playing";
    if (sub.quoted) r.fail_expected(kKinds, sub);
    // Set before the kind is known to be valid, so the operand errors below read "expect field:
    // ..." and so on. The end of the function puts back plain "expect" for a word that matched
    // nothing.
    r.set_command("expect " + sub.text);
    const std::string& kind = sub.text;

    if (kind == "active" || kind == "visible") {
        ExpectState c;
        c.state = kind == "active" ? ObjectState::active : ObjectState::visible;
        c.path = read_path(r);
        c.expected = read_bool(r);
        r.expect_end();
        return c;
    }
    if (kind == "field") {
        ExpectField c;
        c.path = read_path(r);
        c.field = read_field(r);
        // Reads to the end of the line, so there is no expect_end here, nor in static, position
        // and rotation.
        std::tie(c.value, c.tolerance) = read_value_match(r);
        return c;
    }
    if (kind == "static") {
        ExpectStatic c;
        c.field = read_field(r);
        std::tie(c.value, c.tolerance) = read_value_match(r);
        return c;
    }
    if (kind == "tag") {
        ExpectTag c;
        c.path = read_path(r);
        c.tag = read_word(r, "TAG");
        r.expect_end();
        return c;
    }
    if (kind == "text") {
        ExpectText c;
        c.path = read_path(r);
        c.text = read_text(r, "\"TEXT\"");
        r.expect_end();
        return c;
    }
    if (kind == "position") {
        ExpectPosition c;
        c.path = read_path(r);
        std::tie(c.xyz, c.tolerance) = read_xyz_match(r);
        return c;
    }
    if (kind == "rotation") {
        ExpectRotation c;
        c.path = read_path(r);
        std::tie(c.xyz, c.tolerance) = read_xyz_match(r);
        return c;
    }
    if (kind == "exists" || kind == "missing") {
        ExpectExists c;
        c.path = read_path(r);
        c.exists = kind == "exists";
        r.expect_end();
        return c;
    }
    if (kind == "prefs") {
        std::string key = read_word(r, "KEY");
        if (r.peek().is("contains")) {
            r.next();
            ExpectPrefsContains c{std::move(key), read_text(r, "\"TEXT\"")};
            r.expect_end();
            return c;
        }
        return ExpectPrefs{std::move(key), read_json_rest(r, "VALUE")};
    }
    if (kind == "no-prefs") {
        ExpectNoPrefs c{read_word(r, "KEY")};
        r.expect_end();
        return c;
    }
    if (kind == "scene") {
        ExpectScene c{read_word(r, "NAME")};
        r.expect_end();
        return c;
    }
    if (kind == "timescale") {
        ExpectTimescale c{read_number<double>(r, "VALUE (a number)")};
        r.expect_end();
        return c;
    }
    if (kind == "calls") {
        ExpectCalls c;
        c.service = read_word(r, "SERVICE");
        c.call = read_text(r, "\"CALL\"");
        // Zero is allowed, so a script can expect that a call was not made.
        c.count = read_number<int>(r, "COUNT (a whole number of at least 0)", 0);
        r.expect_end();
        return c;
    }
    if (kind == "log") {
        ExpectLog c{read_text(r, "\"SUBSTRING\"")};
        r.expect_end();
        return c;
    }
    if (kind == "playing") {
        ExpectPlaying c;
        c.path = read_path(r);
        Token clip = r.next();
        if (clip.empty() || clip.text.empty()) r.fail_expected("CLIP or nothing", clip);
        // Only the bare word nothing leaves c.clip at its starting value. The quoted "nothing" is
        // a clip of that name.
        if (!clip.is("nothing")) c.clip = clip.text;
        r.expect_end();
        return c;
    }
    // Reached for an unknown word and also for a line that holds only "expect", where the message
    // ends in "found end of line".
    r.set_command("expect");
    r.fail_expected(kKinds, sub);
}

// Dispatches on the first word. Each branch must use up the whole line, through expect_end or
// through an operand that reads the rest; otherwise extra words would be dropped without an error.
CommandBody parse_command(LineReader& r) {
    Token head = r.next();
    // A quoted first word gives an empty name, which matches no branch and so ends as an unknown
    // command. The reference keeps the temporary string alive to the end of the function.
    const std::string& name = head.quoted ? std::string() : head.text;
    r.set_command(name);

    if (name == "platform") {
        SetPlatform c{read_choice<PlatformKind>(
            r, "phone or desktop",
            {{"phone", PlatformKind::phone}, {"desktop", PlatformKind::desktop}})};
        r.expect_end();
        return c;
    }
    if (name == "screen") {
        SetScreen c;
        c.width = read_number<int>(r, "W H (whole numbers of pixels, at least 1)", 1);
        c.height = read_number<int>(r, "W H (whole numbers of pixels, at least 1)", 1);
        r.expect_end();
        return c;
    }
    if (name == "dt") {
        SetDt c{read_number<double>(r, "SECONDS (a number greater than 0)", 0, true)};
        r.expect_end();
        return c;
    }
    if (name == "prefs") return parse_prefs(r);
    if (name == "load") {
        Load c = make_load(read_word(r, "SCENE (a name, build index or scene file path)"));
        r.expect_end();
        return c;
    }
    if (name == "frame") {
        Frame c;
        // N may be left out, and the count that Frame starts with then stands.
        if (!r.at_end()) c.count = read_number<int>(r, "N (a whole number of at least 0)", 0);
        r.expect_end();
        return c;
    }
    if (name == "wait") {
        Wait c{read_number<double>(r, "SECONDS (a number of at least 0)", 0)};
        r.expect_end();
        return c;
    }
    if (name == "call") {
        Call c;
        c.path = read_path(r);
        std::tie(c.type, c.operation) = read_operation(r);
        // The end must be tested first, because read_json_rest treats a missing value as an error.
        if (!r.at_end()) c.arg = read_json_rest(r, "ARG");
        return c;
    }
    if (name == "set") {
        // There is no clash with the other form: an object path starts with a slash, so the bare
        // word static can't be one. When neither is found, the error from read_path names both
        // choices.
        if (r.peek().is("static")) {
            r.next();
            r.set_command("set static");
            SetStatic c;
            c.field = read_field(r);
            c.value = read_json_rest(r, "VALUE");
            return c;
        }
        SetField c;
        c.path = read_path(r, "PATH or static");
        c.field = read_field(r);
        c.value = read_json_rest(r, "VALUE");
        return c;
    }
    if (name == "move" || name == "turn") {
        ObjectPath path = read_path(r);
        Vec3 v = read_vec3(r);
        r.expect_end();
        // Both commands take the same operands, so they are read once and only the type of the
        // result differs. Exactly one of the two moves happens.
        if (name == "move") return Move{std::move(path), v};
        return Turn{std::move(path), v};
    }
    if (name == "activate") {
        Activate c;
        c.path = read_path(r);
        c.active = read_bool(r);
        r.expect_end();
        return c;
    }
    if (name == "click" || name == "down" || name == "up") {
        Pointer c;
        c.action = name == "click"  ? PointerAction::click
                   : name == "down" ? PointerAction::down
                                    : PointerAction::up;
        c.path = read_path(r);
        r.expect_end();
        return c;
    }
    if (name == "slide") {
        Slide c;
        c.path = read_path(r);
        c.value = read_number<double>(r, "VALUE (a number)");
        r.expect_end();
        return c;
    }
    if (name == "key") {
        Key c;
        c.edge =
            read_choice<KeyEdge>(r, "down or up", {{"down", KeyEdge::down}, {"up", KeyEdge::up}});
        c.key = read_word(r, "KEY");
        r.expect_end();
        return c;
    }
    if (name == "axis") {
        Axis c;
        c.name = read_word(r, "NAME");
        c.value = read_number<double>(r, "VALUE (a number)");
        r.expect_end();
        return c;
    }
    if (name == "contact") {
        Contact c;
        c.phase = read_choice<ContactPhase>(r, "enter, stay, exit or collide",
                                            {{"enter", ContactPhase::enter},
                                             {"stay", ContactPhase::stay},
                                             {"exit", ContactPhase::exit},
                                             {"collide", ContactPhase::collide}});
        c.path = read_path(r);
        c.other = read_path(r, "OTHER");
        r.expect_end();
        return c;
    }
    if (name == "expect") return parse_expect(r);
    if (name == "screenshot") {
        Screenshot c;
        c.file = read_word(r, "FILE.png");
        r.expect_end();
        return c;
    }
    if (name == "include") {
        // Only the file name is recorded here. Opening the file is left to IncludeReader, so a
        // caller without a ScriptReader gets the Include as an ordinary command.
        Include c{read_word(r, "FILE (a script, relative to this one's folder)")};
        r.expect_end();
        return c;
    }
    // Drops the prefix set at the top; otherwise the unknown word would appear twice in the
    // message.
    r.set_command("");
    r.fail("unknown command " + LineReader::describe(head));
}

// The first control character of s (a tab is a space), or npos.
std::size_t find_control(std::string_view s) {
    // Bytes of 0x80 and above pass, so names and texts may hold UTF-8. 0x7f is the delete
    // character, the one ASCII control above the blank.
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto u = static_cast<unsigned char>(s[i]);
        if ((u < 0x20 && s[i] != '\t') || u == 0x7f) return i;
    }
    return std::string_view::npos;
}

// Parses text line by line, in order: good(Command) for each good line, bad(line, message)
// for each malformed one, the message without the "FILE:LINE: " before it.
template <class Good, class Bad>
void parse_lines(std::string_view text, Good&& good, Bad&& bad) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // UTF-8 byte order mark
    int line_number = 0;
    // Text that ends in a newline leaves nothing after it, so no empty last line is counted. Empty
    // lines and comment lines do raise line_number, which keeps it in step with what an editor
    // shows.
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++line_number;
        // Accepts files with CRLF line ends. Only one is removed; a carriage return elsewhere in
        // the code is reported as a control character.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        // A # inside a string is no comment. If a string is never closed, a later # stays in the
        // code and the reader reports the unterminated string.
        std::string_view code = trim(line.substr(0, find_outside_strings(line, '#')));
        if (code.empty()) continue;
        std::optional<Command> command;
        try {
            LineReader reader(code);
            // Done on the whole code before any token is read, while the reader has no command
            // yet, so the message has no prefix. The column counts bytes of the full line from 1:
            // with two leading blanks and the bad byte at index 2 of the code, it is 2 + 2 + 1 =
            // 5.
            if (std::size_t bad_at = find_control(code); bad_at != std::string_view::npos) {
                std::size_t column =
                    static_cast<std::size_t>(code.data() - line.data()) + bad_at + 1;
                reader.fail("control character " +
                            std::to_string(static_cast<unsigned char>(code[bad_at])) +
                            " at column " + std::to_string(column));
            }
            // Stores the line as written, with its comment. The command holds its own copies of
            // the strings, so it may outlive the text. The last two members stay empty here and
            // are filled by IncludeReader for included files.
            command = Command{line_number, std::string(trim(line)), parse_command(reader), {}, {}};
        } catch (const LineError& error) {
            bad(line_number, error.message);
        }
        // Called outside the try block, so the catch above covers this line's own parse and
        // nothing that good does, which may be the reading of a whole other file.
        if (command) good(std::move(*command));
    }
}

// Same file, for telling an include cycle: the canonical path where there is one.
std::filesystem::path identity(const std::filesystem::path& path) {
    std::error_code ec;
    // Resolves links and dots for the part of the path that exists and keeps the rest, so a
    // missing file is no error at this point. Two spellings of one file give the same path, which
    // is what the cycle test compares.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : canonical;
}

// Parses a script and, in place of each include line, the file it names, depth first.
class IncludeReader {
public:
    // Keeps references to the reader function and the result, so both must outlive this object.
    IncludeReader(const ScriptReader& read, std::string script, ParseResult& out)
        : read_(read), script_(std::move(script)), out_(out) {}

    // One file's text; `path` is where it was read (its includes are relative to its
    // folder), `shown` its name as its include line gives it, `via` the include lines that
    // lead to it (empty for the script itself).
    void read(std::string_view text, const std::filesystem::path& path, const std::string& shown,
              const std::vector<IncludeSite>& via) {
        // Never lowered again, so a file included twice counts twice. This bounds the total work
        // even when few small files include each other many times over.
        bytes_ += text.size();
        // Pushed before parsing and popped after it, so open_ holds just the chain from the script
        // to the current file. Including the same file twice in a row is therefore allowed; only
        // including it from within itself is not.
        open_.push_back(identity(path));
        parse_lines(
            text,
            [&](Command command) {
                // The include itself is not added to the output: the commands of its file take its
                // place, in order. The command is a parameter held by value, so the reference into
                // it stays good through the recursion.
                if (const auto* include = std::get_if<Include>(&command.body)) {
                    read_include(*include, command.line, path, shown, via);
                    return;
                }
                // Commands of the script itself keep an empty file and via, which tells them apart
                // from included ones. The line number is always that of the file the command
                // stands in.
                if (!via.empty()) {
                    command.file = shown;
                    command.via = via;
                }
                out_.commands.push_back(std::move(command));
            },
            [&](int line, const std::string& message) { error(via, shown, line, message); });
        open_.pop_back();
    }

private:
    void read_include(const Include& include, int line, const std::filesystem::path& path,
                      const std::string& shown, const std::vector<IncludeSite>& via) {
        auto fail = [&](const std::string& what) { error(via, shown, line, "include: " + what); };
        // Relative to the including file, not to the script: "../lib/a.inc" named in
        // "tests/main.scn" becomes "lib/a.inc". An absolute name replaces the folder, as the path
        // operator / does.
        const std::filesystem::path target =
            (path.parent_path() / std::filesystem::path(include.file)).lexically_normal();
        // via.size() is the number of includes already open above this line, so kMaxIncludeDepth
        // is the longest chain allowed below the script. Tested before the file is read.
        if (via.size() + 1 > kMaxIncludeDepth) {
            return fail("more than " + std::to_string(kMaxIncludeDepth) +
                        " files included one in another at " + show(include.file));
        }
        // Comparing with the open files before reading means a cycle is reported on the first
        // repeat, without waiting for the depth limit.
        const std::filesystem::path id = identity(target);
        for (const auto& open : open_) {
            if (open == id) {
                return fail(show(include.file) + " is already being read here (an include cycle)");
            }
        }
        std::string text, reason;
        if (!read_(target, text, reason)) return fail(printable(reason, 300));
        // The limit holds for the script and all included text together, and a sum exactly equal
        // to it passes. A refused file is not added to bytes_, so a smaller one later may still
        // fit.
        if (bytes_ + text.size() > file_limits::kScript) {
            return fail("with " + show(include.file) +
                        " the script and its included files hold more than " +
                        describe_size(file_limits::kScript));
        }
        // A copy, because the caller goes on to use its own list for later lines. The new entry
        // says where the include line stands; its file is left empty for the script, whose name
        // error() takes from script_.
        std::vector<IncludeSite> inner = via;
        inner.push_back(IncludeSite{via.empty() ? std::string() : shown, line});
        read(text, target, include.file, inner);
    }

    // "script.scn:8 > part.inc:3: message" for line 3 of part.inc, included at line 8.
    void error(const std::vector<IncludeSite>& via, const std::string& shown, int line,
               const std::string& message) {
        std::string where = script_;
        for (const IncludeSite& site : via) {
            // The first site has no file name and simply adds its line to the script's name. One
            // level deeper than the example above, the result is "script.scn:8 > part.inc:3 >
            // x.inc:2: message".
            if (!site.file.empty()) where.append(" > ").append(printable(site.file, 200));
            where.append(":").append(std::to_string(site.line));
        }
        if (!via.empty()) where.append(" > ").append(printable(shown, 200));
        where.append(":").append(std::to_string(line));
        // The line stored in the error is one of the script itself: for a mistake in an included
        // file, that of the outermost include line. The exact place is in the message.
        out_.errors.push_back(
            ParseError{via.empty() ? line : via.front().line, where + ": " + message});
    }

    const ScriptReader& read_;
    std::string script_;
    ParseResult& out_;
    std::vector<std::filesystem::path> open_;  // the files being read, the script first
    std::size_t bytes_ = 0;
};

}  // namespace

// Leaves include lines unexpanded as Include commands. Commands and errors can both be present in
// the result, so a caller must look at errors before using the commands.
ParseResult parse_scenario(std::string_view text, std::string_view file_name) {
    ParseResult result;
    const std::string file = file_name.empty() ? std::string("<scenario>") : std::string(file_name);
    parse_lines(
        text, [&](Command command) { result.commands.push_back(std::move(command)); },
        [&](int line, const std::string& message) {
            result.errors.push_back(
                ParseError{line, file + ":" + std::to_string(line) + ": " + message});
        });
    return result;
}

// Expands includes through `read`. A failed include adds an error and no command, and parsing goes
// on with the next line.
ParseResult parse_scenario(std::string_view text, std::string_view file_name,
                           const ScriptReader& read) {
    ParseResult result;
    const std::string file = file_name.empty() ? std::string("<scenario>") : std::string(file_name);
    IncludeReader(read, file, result).read(text, std::filesystem::path(file_name), file, {});
    return result;
}

// Takes the arguments that read_include passes to its ScriptReader, so it can serve as one. The
// limit given for a single file is the same one that read_include applies to the total.
bool read_script_file(const std::filesystem::path& path, std::string& text, std::string& error) {
    return read_file(path, file_limits::kScript, text, error);
}

}  // namespace bw::scenario
