// The scenario language: a scenario script as parsed commands, one Command per line.
//
// A script is a text file with one command a line; `#` starts a comment outside a quoted
// string. testing/scenario_parser.h turns text into these commands and the runner carries
// them out on a headless game. Each struct below is one command kind, with its syntax.
//
// Operands, as written in a script:
//   PATH      an object path from the scene root: /Canvas/Pause/Resume, "/Game play Sound",
//             /List/Item[2] (the third child named Item)
//   TYPE.NAME a component type and one of its fields or operations; a field may go on into a
//             record: GameDataHandler.gameData.data.levelModel[1].locked
//   VALUE     a JSON literal running to the end of the line, less a trailing ~TOL
//   WORD      a key, scene, tag, clip, axis or service name: bare, or in double quotes
//   "TEXT"    a JSON string literal (with \" and the other JSON escapes)
//   MATCH     a number, `*` (any value) or a comparison: >5, >=5, <0.2, <=0.2, ==1
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/math.h"

namespace bw::scenario {

// ---- Operands --------------------------------------------------------------------------

/// One name of an object path: `Name`, or `Name[N]` for the N-th child (from 0) of that name.
struct PathSegment {
    std::string name;  ///< any characters but '/' and '['; never empty
    int index = 0;
    bool operator==(const PathSegment&) const = default;
};

/// An object path from the scene root; it finds inactive objects too.
struct ObjectPath {
    std::vector<PathSegment> segments;  ///< at least one
    bool operator==(const ObjectPath&) const = default;
};

/// One step into a field: `.name` (a member of a record) or `[N]` (an element of a list).
struct FieldStep {
    std::string member;  ///< member name; empty for an element step
    int index = 0;       ///< element index from 0, for an element step
    bool is_element() const { return member.empty(); }
    bool operator==(const FieldStep&) const = default;
};

/// `TYPE.FIELD...`: a component type and the way into one of its fields. The first step is
/// always a member: `Car.wheels[1].radius` is type "Car", steps wheels, [1], radius.
struct FieldRef {
    std::string type;
    std::vector<FieldStep> steps;
    bool operator==(const FieldRef&) const = default;
};

/// How an expected number is compared with the one found.
enum class MatchKind { any, equal, less, less_equal, greater, greater_equal };

/// An expected number: `*` (any), `5` or `==5` (equal, within the command's tolerance),
/// `<5`, `<=5`, `>5`, `>=5`.
struct NumberMatch {
    MatchKind kind = MatchKind::equal;
    double value = 0;  ///< unused for `any`
    bool operator==(const NumberMatch&) const = default;
};

/// The expected value of a field: a JSON literal, a number match, or both for a number.
struct ValueMatch {
    std::string json;  ///< the JSON literal as written; empty for `*` and comparisons
    std::optional<NumberMatch> number;  ///< set for a JSON number, `*` or a comparison
    bool operator==(const ValueMatch&) const = default;
};

// ---- Set-up ----------------------------------------------------------------------------

enum class PlatformKind { phone, desktop };

/// `platform phone|desktop`: which input branch the game takes.
struct SetPlatform {
    PlatformKind platform = PlatformKind::desktop;
    bool operator==(const SetPlatform&) const = default;
};

/// `screen W H`: screen size in pixels, both at least 1.
struct SetScreen {
    int width = 0, height = 0;
    bool operator==(const SetScreen&) const = default;
};

/// `dt SECONDS`: the fixed frame length, greater than 0.
struct SetDt {
    double seconds = 0;
    bool operator==(const SetDt&) const = default;
};

/// `prefs int KEY N`: stores an integer preference.
struct PrefsInt {
    std::string key;
    int value = 0;
    bool operator==(const PrefsInt&) const = default;
};

/// `prefs string KEY "TEXT"`: stores a string preference.
struct PrefsString {
    std::string key;
    std::string value;
    bool operator==(const PrefsString&) const = default;
};

/// `prefs delete KEY`: removes a preference.
struct PrefsDelete {
    std::string key;
    bool operator==(const PrefsDelete&) const = default;
};

/// How the scene of a `load` is named: all digits is a build index; a word with '/' or
/// ending in ".json" is a scene file path; anything else a scene name.
enum class SceneRefKind { name, build_index, file };

/// `load SCENE`: loads a scene by name, build index or scene file path.
struct Load {
    std::string scene;  ///< as written (unquoted)
    SceneRefKind kind = SceneRefKind::name;
    int build_index = 0;  ///< for kind build_index
    bool operator==(const Load&) const = default;
};

// ---- Time ------------------------------------------------------------------------------

/// `frame [N]`: advances N frames (default 1, at least 0).
struct Frame {
    int count = 1;
    bool operator==(const Frame&) const = default;
};

/// `wait SECONDS`: advances game time in frames of dt; at least 0.
struct Wait {
    double seconds = 0;
    bool operator==(const Wait&) const = default;
};

// ---- Acting on objects -----------------------------------------------------------------

/// `call PATH TYPE.OP [ARG]`: calls an operation of a component, with an optional JSON
/// argument.
struct Call {
    ObjectPath path;
    std::string type;
    std::string operation;
    std::optional<std::string> arg;  ///< JSON literal as written
    bool operator==(const Call&) const = default;
};

/// `set PATH TYPE.FIELD VALUE`: sets a field of a component.
struct SetField {
    ObjectPath path;
    FieldRef field;
    std::string value;  ///< JSON literal as written
    bool operator==(const SetField&) const = default;
};

/// `set static TYPE.FIELD VALUE`: sets a static field of a type.
struct SetStatic {
    FieldRef field;
    std::string value;  ///< JSON literal as written
    bool operator==(const SetStatic&) const = default;
};

/// `move PATH X Y Z`: places an object at a world position.
struct Move {
    ObjectPath path;
    Vec3 position;
    bool operator==(const Move&) const = default;
};

/// `turn PATH X Y Z`: sets an object's local rotation, Euler degrees.
struct Turn {
    ObjectPath path;
    Vec3 euler;
    bool operator==(const Turn&) const = default;
};

/// `activate PATH true|false`: shows or hides an object, as an authored button would.
struct Activate {
    ObjectPath path;
    bool active = true;
    bool operator==(const Activate&) const = default;
};

enum class PointerAction { click, down, up };

/// `click PATH`, `down PATH`, `up PATH`: the pointer on a UI element, as a person would.
struct Pointer {
    PointerAction action = PointerAction::click;
    ObjectPath path;
    bool operator==(const Pointer&) const = default;
};

/// `slide PATH VALUE`: takes hold of a slider and drags it to a number.
struct Slide {
    ObjectPath path;
    double value = 0;
    bool operator==(const Slide&) const = default;
};

enum class KeyEdge { down, up };

/// `key down|up KEY`: presses or releases a key.
struct Key {
    KeyEdge edge = KeyEdge::down;
    std::string key;
    bool operator==(const Key&) const = default;
};

/// `axis NAME VALUE`: holds an input axis at a number.
struct Axis {
    std::string name;
    double value = 0;
    bool operator==(const Axis&) const = default;
};

enum class ContactPhase { enter, stay, exit, collide };

/// `contact enter|stay|exit|collide PATH OTHER`: delivers a physics callback directly to
/// PATH, with OTHER as the other object.
struct Contact {
    ContactPhase phase = ContactPhase::enter;
    ObjectPath path;
    ObjectPath other;
    bool operator==(const Contact&) const = default;
};

// ---- Expectations ----------------------------------------------------------------------

enum class ObjectState { active, visible };

/// `expect active|visible PATH true|false`.
struct ExpectState {
    ObjectState state = ObjectState::active;
    ObjectPath path;
    bool expected = true;
    bool operator==(const ExpectState&) const = default;
};

/// `expect field PATH TYPE.FIELD VALUE|MATCH [~TOL]`.
struct ExpectField {
    ObjectPath path;
    FieldRef field;
    ValueMatch value;
    std::optional<double> tolerance;  ///< for equality of numbers, at least 0
    bool operator==(const ExpectField&) const = default;
};

/// `expect static TYPE.FIELD VALUE|MATCH [~TOL]`.
struct ExpectStatic {
    FieldRef field;
    ValueMatch value;
    std::optional<double> tolerance;
    bool operator==(const ExpectStatic&) const = default;
};

/// `expect tag PATH TAG`.
struct ExpectTag {
    ObjectPath path;
    std::string tag;
    bool operator==(const ExpectTag&) const = default;
};

/// `expect text PATH "TEXT"`: the text shown by a Text component.
struct ExpectText {
    ObjectPath path;
    std::string text;
    bool operator==(const ExpectText&) const = default;
};

/// `expect position PATH X Y Z [~TOL]`: world position; each coordinate a MATCH.
struct ExpectPosition {
    ObjectPath path;
    std::array<NumberMatch, 3> xyz;
    std::optional<double> tolerance;
    bool operator==(const ExpectPosition&) const = default;
};

/// `expect rotation PATH X Y Z [~TOL]`: local Euler degrees, compared modulo 360.
struct ExpectRotation {
    ObjectPath path;
    std::array<NumberMatch, 3> xyz;
    std::optional<double> tolerance;
    bool operator==(const ExpectRotation&) const = default;
};

/// `expect exists PATH`, `expect missing PATH`.
struct ExpectExists {
    ObjectPath path;
    bool exists = true;
    bool operator==(const ExpectExists&) const = default;
};

/// `expect prefs KEY VALUE`: a preference holds the JSON value (a number or a string).
struct ExpectPrefs {
    std::string key;
    std::string value;  ///< JSON literal as written
    bool operator==(const ExpectPrefs&) const = default;
};

/// `expect prefs KEY contains "TEXT"`: a string preference contains the text.
struct ExpectPrefsContains {
    std::string key;
    std::string text;
    bool operator==(const ExpectPrefsContains&) const = default;
};

/// `expect no-prefs KEY`: the preference is not set.
struct ExpectNoPrefs {
    std::string key;
    bool operator==(const ExpectNoPrefs&) const = default;
};

/// `expect scene NAME`: the name of the active scene.
struct ExpectScene {
    std::string name;
    bool operator==(const ExpectScene&) const = default;
};

/// `expect timescale VALUE`: the game's time scale, a number.
struct ExpectTimescale {
    double value = 0;
    bool operator==(const ExpectTimescale&) const = default;
};

/// `expect calls SERVICE "CALL" COUNT`: the service's call log holds CALL exactly COUNT
/// times (`expect calls ads "interstitial 6" 1`).
struct ExpectCalls {
    std::string service;
    std::string call;
    int count = 0;
    bool operator==(const ExpectCalls&) const = default;
};

/// `expect log "SUBSTRING"`: a line of the debug log contains the text.
struct ExpectLog {
    std::string text;
    bool operator==(const ExpectLog&) const = default;
};

/// `expect playing PATH CLIP|nothing`: the audio source on PATH plays CLIP (as its own clip
/// or a one-shot), or with bare `nothing` neither. A quoted "nothing" is a clip name.
struct ExpectPlaying {
    ObjectPath path;
    std::optional<std::string> clip;  ///< empty for `nothing`
    bool operator==(const ExpectPlaying&) const = default;
};

// ---- Extensions ------------------------------------------------------------------------

/// `screenshot FILE.png`: draws the current frame (offscreen when headless) and writes it.
struct Screenshot {
    std::string file;
    bool operator==(const Screenshot&) const = default;
};

/// `include FILE`: the lines of another script, run as if written in place of this line.
/// FILE is a path relative to the folder of the script that holds the line. Reading a
/// script from its file (parse_scenario with a ScriptReader) puts the lines in; the plain
/// parse keeps the line as this command.
struct Include {
    std::string file;  ///< as written (unquoted)
    bool operator==(const Include&) const = default;
};

// ---- Commands --------------------------------------------------------------------------

using CommandBody =
    std::variant<SetPlatform, SetScreen, SetDt, PrefsInt, PrefsString, PrefsDelete, Load, Frame,
                 Wait, Call, SetField, SetStatic, Move, Turn, Activate, Pointer, Slide, Key, Axis,
                 Contact, ExpectState, ExpectField, ExpectStatic, ExpectTag, ExpectText,
                 ExpectPosition, ExpectRotation, ExpectExists, ExpectPrefs, ExpectPrefsContains,
                 ExpectNoPrefs, ExpectScene, ExpectTimescale, ExpectCalls, ExpectLog, ExpectPlaying,
                 Screenshot, Include>;

/// An `include` line through which a command was reached.
struct IncludeSite {
    std::string file;  ///< the file of the include line as its own include names it; empty
                       ///< for the script itself
    int line = 0;      ///< 1-based line of the include in that file
    bool operator==(const IncludeSite&) const = default;
};

/// One line of a script.
struct Command {
    int line = 0;        ///< 1-based line in its file
    std::string source;  ///< the line as written, without surrounding spaces
    CommandBody body;
    /// For a line of an included file: the file as the include line names it (relative to
    /// the including script), and the include lines that lead to it, the script's own
    /// first. Both empty for a line of the script itself.
    std::string file;
    std::vector<IncludeSite> via;
};

/// Where a command stands, for report lines: "line 12" for a line of the script itself;
/// "line 8 > parts/play.inc:12" for line 12 of a file included at line 8 (each further
/// include adds its file and line).
std::string place(const Command& command);

/// True when the command is one of the kinds `Kinds`.
template <class... Kinds>
bool is_one_of(const Command& command) {
    return (std::holds_alternative<Kinds>(command.body) || ...);
}

/// True for the `expect ...` kinds: the ones that report ok or FAIL.
bool is_expectation(const Command& command);

/// The canonical text of a command; parsing it gives the same body back.
std::string to_string(const Command& command);
std::string to_string(const CommandBody& body);

/// Canonical operand texts, for messages: `/Canvas/Item[2]` (quoted when a name needs it),
/// `Car.wheels[1].radius`, `>=0.5`.
std::string to_string(const ObjectPath& path);
std::string to_string(const FieldRef& field);
std::string to_string(const NumberMatch& match);

}  // namespace bw::scenario
