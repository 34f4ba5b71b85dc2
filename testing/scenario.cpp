/*
 * Turns parsed scenario commands and their operands back into script text. to_string() visits the
 * command body, the matching write() overload puts down the keywords, and the append_ helpers add
 * the operands to one growing string. Quoting is decided here, so that a word, path or text stays
 * a single operand when it is read again. place() is separate: it builds the position shown in
 * reports from the chain of include lines.
 */
#include "testing/scenario.h"

#include <charconv>
#include <string_view>
#include <type_traits>

#include "platform/core/printable.h"

namespace bw::scenario {
namespace {

// A word needs quotes when it holds what would end it or start a comment or a string.
bool needs_quotes(std::string_view word) {
    // An empty word written bare would vanish and leave a command such as "prefs delete" without
    // its operand, so it becomes a pair of quotes.
    if (word.empty()) return true;
    for (char c : word) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the test
        // below 0x20; as unsigned it is 195 and needs no quotes.
        auto u = static_cast<unsigned char>(c);
        if (c == ' ' || c == '"' || c == '#' || u < 0x20 || u == 0x7f) return true;
    }
    return false;
}

void append_quoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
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
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (u < 0x20 || u == 0x7f) {
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 0xf];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// For operands that may stand bare. Free text goes straight to append_quoted instead, since its
// syntax asks for quotes even around a single plain word.
void append_word(std::string& out, std::string_view word) {
    if (needs_quotes(word)) {
        append_quoted(out, word);
    } else {
        out += word;
    }
}

// to_chars ignores the locale and gives the shortest text that reads back as the same value of
// type T. T therefore matters: the float 0.1f gives 0.1, while the same value widened to double
// would give a long tail of digits. Such text fits well within 64 bytes.
template <class T>
void append_number(std::string& out, T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Builds the whole path first, because one name that needs quotes puts them round the entire path,
// not round that name: "Game play" followed by Item with index 2 gives "/Game play/Item[2]".
void append_path(std::string& out, const ObjectPath& path) {
    std::string text;
    bool quote = false;
    for (const PathSegment& segment : path.segments) {
        text += '/';
        text += segment.name;
        // Index 0 is left out because a bare name already means the first child of that name; the
        // third one is written as Item[2].
        if (segment.index != 0) {
            text += '[';
            append_number(text, segment.index);
            text += ']';
        }
        quote = quote || needs_quotes(segment.name);
    }
    if (quote) {
        append_quoted(out, text);
    } else {
        out += text;
    }
}

// Type Car with the steps wheels, element 1 and radius gives Car.wheels[1].radius. Unlike in an
// object path, index 0 is written here, because the brackets are what mark an element step.
void append_field(std::string& out, const FieldRef& field) {
    out += field.type;
    for (const FieldStep& step : field.steps) {
        if (step.is_element()) {
            out += '[';
            append_number(out, step.index);
            out += ']';
        } else {
            out += '.';
            out += step.member;
        }
    }
}

// Equality gets no sign, so 5 stays 5, while less_equal with 0.2 gives <=0.2. For any the function
// returns early, as its value is unused and must not follow the star.
void append_match(std::string& out, const NumberMatch& match) {
    switch (match.kind) {
        case MatchKind::any:
            out += '*';
            return;
        case MatchKind::equal:
            break;
        case MatchKind::less:
            out += '<';
            break;
        case MatchKind::less_equal:
            out += "<=";
            break;
        case MatchKind::greater:
            out += '>';
            break;
        case MatchKind::greater_equal:
            out += ">=";
            break;
    }
    append_number(out, match.value);
}

// The JSON literal wins when both parts are set, which keeps the spelling of the script: 5.0 is
// not shortened to 5. The number is used for stars, comparisons and an equality that has no
// literal.
void append_value(std::string& out, const ValueMatch& value) {
    if (!value.json.empty()) {
        out += value.json;
    } else if (value.number) {
        // A bare number would read back as a JSON literal.
        if (value.number->kind == MatchKind::equal) out += "==";
        append_match(out, *value.number);
    }
}

// Brings its own leading space, so callers add none and an absent tolerance leaves no trailing
// blank. A tolerance that is present but 0 is still written, as ~0.
void append_tolerance(std::string& out, const std::optional<double>& tolerance) {
    if (tolerance) {
        out += " ~";
        append_number(out, *tolerance);
    }
}

// Puts a space before every coordinate, so a caller goes straight from the path to this call.
// append_vec3 below works the same way.
void append_xyz(std::string& out, const std::array<NumberMatch, 3>& xyz) {
    for (const NumberMatch& match : xyz) {
        out += ' ';
        append_match(out, match);
    }
}

void append_vec3(std::string& out, Vec3 v) {
    // The list holds floats, which selects the float form of append_number and its short digits.
    for (float f : {v.x, v.y, v.z}) {
        out += ' ';
        append_number(out, f);
    }
}

const char* bool_word(bool value) {
    return value ? "true" : "false";
}

// One writer per command kind, picked by std::visit.
void write(std::string& out, const SetPlatform& c) {
    out += c.platform == PlatformKind::phone ? "platform phone" : "platform desktop";
}
void write(std::string& out, const SetScreen& c) {
    out += "screen ";
    append_number(out, c.width);
    out += ' ';
    append_number(out, c.height);
}
void write(std::string& out, const SetDt& c) {
    out += "dt ";
    append_number(out, c.seconds);
}
void write(std::string& out, const PrefsInt& c) {
    out += "prefs int ";
    append_word(out, c.key);
    out += ' ';
    append_number(out, c.value);
}
void write(std::string& out, const PrefsString& c) {
    out += "prefs string ";
    append_word(out, c.key);
    out += ' ';
    append_quoted(out, c.value);
}
void write(std::string& out, const PrefsDelete& c) {
    out += "prefs delete ";
    append_word(out, c.key);
}
// The kind and build index are not written, since they follow from how the scene word is spelled.
void write(std::string& out, const Load& c) {
    out += "load ";
    append_word(out, c.scene);
}
void write(std::string& out, const Screenshot& c) {
    out += "screenshot ";
    append_word(out, c.file);
}
void write(std::string& out, const Include& c) {
    out += "include ";
    append_word(out, c.file);
}
void write(std::string& out, const Frame& c) {
    out += "frame ";
    append_number(out, c.count);
}
void write(std::string& out, const Wait& c) {
    out += "wait ";
    append_number(out, c.seconds);
}
void write(std::string& out, const Call& c) {
    out += "call ";
    append_path(out, c.path);
    out += ' ';
    out += c.type;
    out += '.';
    out += c.operation;
    // The argument is already a JSON literal and is copied as it stands. Without one, nothing
    // follows the operation, not even a space.
    if (c.arg) {
        out += ' ';
        out += *c.arg;
    }
}
// The value is copied raw: quoting it again would turn the number 5 into the string "5".
void write(std::string& out, const SetField& c) {
    out += "set ";
    append_path(out, c.path);
    out += ' ';
    append_field(out, c.field);
    out += ' ';
    out += c.value;
}
// The word static takes the place of the path; a written path begins with a slash or a quote, so
// the two forms cannot be confused.
void write(std::string& out, const SetStatic& c) {
    out += "set static ";
    append_field(out, c.field);
    out += ' ';
    out += c.value;
}
void write(std::string& out, const Move& c) {
    out += "move ";
    append_path(out, c.path);
    append_vec3(out, c.position);
}
void write(std::string& out, const Turn& c) {
    out += "turn ";
    append_path(out, c.path);
    append_vec3(out, c.euler);
}
void write(std::string& out, const Activate& c) {
    out += "activate ";
    append_path(out, c.path);
    out += ' ';
    out += bool_word(c.active);
}
void write(std::string& out, const Pointer& c) {
    switch (c.action) {
        case PointerAction::click:
            out += "click ";
            break;
        case PointerAction::down:
            out += "down ";
            break;
        case PointerAction::up:
            out += "up ";
            break;
    }
    append_path(out, c.path);
}
void write(std::string& out, const Slide& c) {
    out += "slide ";
    append_path(out, c.path);
    out += ' ';
    append_number(out, c.value);
}
void write(std::string& out, const Key& c) {
    out += c.edge == KeyEdge::down ? "key down " : "key up ";
    append_word(out, c.key);
}
void write(std::string& out, const Axis& c) {
    out += "axis ";
    append_word(out, c.name);
    out += ' ';
    append_number(out, c.value);
}
// The order of the two paths carries meaning: the first object receives the callback, the second
// is the one it is told about.
void write(std::string& out, const Contact& c) {
    switch (c.phase) {
        case ContactPhase::enter:
            out += "contact enter ";
            break;
        case ContactPhase::stay:
            out += "contact stay ";
            break;
        case ContactPhase::exit:
            out += "contact exit ";
            break;
        case ContactPhase::collide:
            out += "contact collide ";
            break;
    }
    append_path(out, c.path);
    out += ' ';
    append_path(out, c.other);
}
void write(std::string& out, const ExpectState& c) {
    out += c.state == ObjectState::active ? "expect active " : "expect visible ";
    append_path(out, c.path);
    out += ' ';
    out += bool_word(c.expected);
}
void write(std::string& out, const ExpectField& c) {
    out += "expect field ";
    append_path(out, c.path);
    out += ' ';
    append_field(out, c.field);
    out += ' ';
    append_value(out, c.value);
    append_tolerance(out, c.tolerance);
}
void write(std::string& out, const ExpectStatic& c) {
    out += "expect static ";
    append_field(out, c.field);
    out += ' ';
    append_value(out, c.value);
    append_tolerance(out, c.tolerance);
}
void write(std::string& out, const ExpectTag& c) {
    out += "expect tag ";
    append_path(out, c.path);
    out += ' ';
    append_word(out, c.tag);
}
void write(std::string& out, const ExpectText& c) {
    out += "expect text ";
    append_path(out, c.path);
    out += ' ';
    append_quoted(out, c.text);
}
void write(std::string& out, const ExpectPosition& c) {
    out += "expect position ";
    append_path(out, c.path);
    append_xyz(out, c.xyz);
    append_tolerance(out, c.tolerance);
}
void write(std::string& out, const ExpectRotation& c) {
    out += "expect rotation ";
    append_path(out, c.path);
    append_xyz(out, c.xyz);
    append_tolerance(out, c.tolerance);
}
void write(std::string& out, const ExpectExists& c) {
    out += c.exists ? "expect exists " : "expect missing ";
    append_path(out, c.path);
}
// Shares its opening with the contains form below. A bare contains is not a JSON literal, so the
// raw value here cannot be taken for that keyword.
void write(std::string& out, const ExpectPrefs& c) {
    out += "expect prefs ";
    append_word(out, c.key);
    out += ' ';
    out += c.value;
}
void write(std::string& out, const ExpectPrefsContains& c) {
    out += "expect prefs ";
    append_word(out, c.key);
    out += " contains ";
    append_quoted(out, c.text);
}
void write(std::string& out, const ExpectNoPrefs& c) {
    out += "expect no-prefs ";
    append_word(out, c.key);
}
void write(std::string& out, const ExpectScene& c) {
    out += "expect scene ";
    append_word(out, c.name);
}
void write(std::string& out, const ExpectTimescale& c) {
    out += "expect timescale ";
    append_number(out, c.value);
}
void write(std::string& out, const ExpectCalls& c) {
    out += "expect calls ";
    append_word(out, c.service);
    out += ' ';
    // The quotes keep a call with spaces, such as "interstitial 6", apart from the count after it.
    append_quoted(out, c.call);
    out += ' ';
    append_number(out, c.count);
}
void write(std::string& out, const ExpectLog& c) {
    out += "expect log ";
    append_quoted(out, c.text);
}
void write(std::string& out, const ExpectPlaying& c) {
    out += "expect playing ";
    append_path(out, c.path);
    out += ' ';
    if (!c.clip) {
        out += "nothing";
    } else if (*c.clip == "nothing") {
        append_quoted(out, *c.clip);
    } else {
        append_word(out, *c.clip);
    }
}

}  // namespace

// Nothing ties this list to the variant: a new expect kind left out of it still compiles and is
// reported as no expectation.
bool is_expectation(const Command& command) {
    return is_one_of<ExpectState, ExpectField, ExpectStatic, ExpectTag, ExpectText, ExpectPosition,
                     ExpectRotation, ExpectExists, ExpectPrefs, ExpectPrefsContains, ExpectNoPrefs,
                     ExpectScene, ExpectTimescale, ExpectCalls, ExpectLog, ExpectPlaying>(command);
}

std::string to_string(const CommandBody& body) {
    std::string out;
    // The overload is chosen at compile time for every alternative, so a kind added to CommandBody
    // needs its own write() above this point or the build fails.
    std::visit([&out](const auto& c) { write(out, c); }, body);
    return out;
}

std::string to_string(const Command& command) {
    // Only the body is used; the line, source and include chain do not show, so equal commands
    // from different places give equal text.
    return to_string(command.body);
}

std::string place(const Command& command) {
    if (command.via.empty()) return "line " + std::to_string(command.line);
    std::string out = "line " + std::to_string(command.via.front().line);
    for (std::size_t i = 1; i < command.via.size(); ++i)
        out +=
            " > " + printable(command.via[i].file, 200) + ":" + std::to_string(command.via[i].line);
    return out + " > " + printable(command.file, 200) + ":" + std::to_string(command.line);
}

std::string to_string(const ObjectPath& path) {
    std::string out;
    append_path(out, path);
    return out;
}

std::string to_string(const FieldRef& field) {
    std::string out;
    append_field(out, field);
    return out;
}

std::string to_string(const NumberMatch& match) {
    std::string out;
    append_match(out, match);
    return out;
}

}  // namespace bw::scenario
