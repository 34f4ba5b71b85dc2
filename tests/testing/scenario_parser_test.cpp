/*
 * Checks the scenario script parser as plain text in, commands or error messages out, with no
 * engine and no files. One table of valid lines serves two tests: one parses each line and
 * compares the command, the other prints the expected command and parses that text again. A second
 * table holds malformed lines with the start of the message each must give. Short builder
 * functions spell out the expected paths, fields and value matches, and the last tests cover whole
 * scripts: line numbers, line ends, comments and carrying on after an error.
 */
#include "testing/scenario_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw::scenario {
namespace {

// Builds a path from its segments: P({{"Road Block", 1}}) is "/Road Block[1]". A segment without
// an index equals one with index 0, as the canonical form relies on: it prints "/Menu/Item[0]" as
// "/Menu/Item", which must parse back to the same path.
ObjectPath P(std::initializer_list<PathSegment> segments) {
    return ObjectPath{segments};
}
// A step to a named member. The index is unused here and stays 0.
FieldStep M(std::string name) {
    return FieldStep{std::move(name), 0};
}
// A step to an element by index. The empty name is what tells it from a member step, so E(0) and a
// member step cannot be confused.
FieldStep E(int index) {
    return FieldStep{"", index};
}
// The type is kept apart from the steps: "Progress.levels[3].stars" becomes F("Progress",
// {M("levels"), E(3), M("stars")}), with the index as a step of its own and not part of the name
// before it.
FieldRef F(std::string type, std::initializer_list<FieldStep> steps) {
    return FieldRef{std::move(type), steps};
}
// The match for `*`. It has no number to compare with, so the 0 is just a filler.
NumberMatch Any() {
    return {MatchKind::any, 0};
}
// Serves both spellings of equality: a bare coordinate such as the 1 in `expect position /Car 1 *
// >0.5`, and an explicit `==3` on a field.
NumberMatch Eq(double v) {
    return {MatchKind::equal, v};
}
NumberMatch Lt(double v) {
    return {MatchKind::less, v};
}
NumberMatch Le(double v) {
    return {MatchKind::less_equal, v};
}
NumberMatch Gt(double v) {
    return {MatchKind::greater, v};
}
NumberMatch Ge(double v) {
    return {MatchKind::greater_equal, v};
}
// A bare value that is not a number, such as false, a string or a list. The text is kept as JSON
// and there is no number match.
ValueMatch Json(std::string json) {
    return ValueMatch{std::move(json), std::nullopt};
}
// A bare number keeps both forms, its JSON text and an equality match: `12.5` gives the text
// "12.5" and Eq(12.5).
ValueMatch Num(std::string json, double v) {
    return ValueMatch{std::move(json), Eq(v)};
}
// A value written with an operator, or `*`. The JSON text is empty, which keeps `==3` apart from a
// bare `3`: both compare with 3, but they are different commands and print differently.
ValueMatch Cmp(NumberMatch match) {
    return ValueMatch{"", match};
}

// A valid line and the command it must give. `expected` is also the source of the text in the
// round trip test, so a new row is tested in both directions.
struct GoodLine {
    std::string line;
    CommandBody expected;
};

// Every command kind at least once, with the operand forms each one takes.
const std::vector<GoodLine>& good_lines() {
    static const std::vector<GoodLine> lines = {
        {"platform phone", SetPlatform{PlatformKind::phone}},
        {"platform desktop", SetPlatform{PlatformKind::desktop}},
        {"screen 1920 1080", SetScreen{1920, 1080}},
        {"dt 0.0166667", SetDt{0.0166667}},
        {"prefs int TermsShown 1", PrefsInt{"TermsShown", 1}},
        {"prefs int \"GameState\" -3", PrefsInt{"GameState", -3}},
        {R"(prefs string GameState "{\"level\": 2}")", PrefsString{"GameState", R"({"level": 2})"}},
        {"prefs string \"Player name\" \"\"", PrefsString{"Player name", ""}},
        {"prefs delete \"TermsShown\"", PrefsDelete{"TermsShown"}},
        {"load MainMenu", Load{"MainMenu", SceneRefKind::name, 0}},
        {"load 2", Load{"2", SceneRefKind::build_index, 2}},
        {"load tests/assets/scenes/Bridge.json",
         Load{"tests/assets/scenes/Bridge.json", SceneRefKind::file, 0}},
        {"load Bridge.json", Load{"Bridge.json", SceneRefKind::file, 0}},
        {"load \"Main Menu\"", Load{"Main Menu", SceneRefKind::name, 0}},
        {"frame", Frame{1}},
        {"frame 30", Frame{30}},
        {"frame 0", Frame{0}},
        {"wait 2.5", Wait{2.5}},
        {"wait 0", Wait{0}},
        {"call /GameController GameController.AccelerationStart",
         Call{P({{"GameController"}}), "GameController", "AccelerationStart", std::nullopt}},
        {R"(call /Canvas/Shop Shop.Buy {"item": "truck #2", "price": [1, 2]})",
         Call{P({{"Canvas"}, {"Shop"}}), "Shop", "Buy",
              R"({"item": "truck #2", "price": [1, 2]})"}},
        {"call /Canvas/Close GameObject.SetActive false  # as the button does",
         Call{P({{"Canvas"}, {"Close"}}), "GameObject", "SetActive", "false"}},
        {"set /Car CarController.enginePower 900",
         SetField{P({{"Car"}}), F("CarController", {M("enginePower")}), "900"}},
        {R"(set /Car CarController.wheels {"ref": "/Car/Wheels"} # the wheels)",
         SetField{P({{"Car"}}), F("CarController", {M("wheels")}), R"({"ref": "/Car/Wheels"})"}},
        {R"(set /Sign Text.text "a # b ~ c \"d\"")",
         SetField{P({{"Sign"}}), F("Text", {M("text")}), R"("a # b ~ c \"d\"")"}},
        {"set \"/Game play Sound\" AudioSource.volume 0.5",
         SetField{P({{"Game play Sound"}}), F("AudioSource", {M("volume")}), "0.5"}},
        {"set static GameManager.paused true", SetStatic{F("GameManager", {M("paused")}), "true"}},
        {"set static Progress.levels[3].stars [1, 2, 3]",
         SetStatic{F("Progress", {M("levels"), E(3), M("stars")}), "[1, 2, 3]"}},
        {"move /Crane 1 2.5 -3", Move{P({{"Crane"}}), Vec3{1, 2.5f, -3}}},
        {"turn /Crane/Arm 0 90 1e2", Turn{P({{"Crane"}, {"Arm"}}), Vec3{0, 90, 100}}},
        {"activate /Canvas/Pause false", Activate{P({{"Canvas"}, {"Pause"}}), false}},
        {"activate /Canvas/Pause true", Activate{P({{"Canvas"}, {"Pause"}}), true}},
        {"click /Canvas/Pause/Resume",
         Pointer{PointerAction::click, P({{"Canvas"}, {"Pause"}, {"Resume"}})}},
        {"down /Canvas/Gas", Pointer{PointerAction::down, P({{"Canvas"}, {"Gas"}})}},
        {"up /Canvas/Gas", Pointer{PointerAction::up, P({{"Canvas"}, {"Gas"}})}},
        {"slide /Canvas/Volume 0.75", Slide{P({{"Canvas"}, {"Volume"}}), 0.75}},
        {"key down space", Key{KeyEdge::down, "space"}},
        {"key up LeftArrow", Key{KeyEdge::up, "LeftArrow"}},
        {"axis Horizontal -1", Axis{"Horizontal", -1}},
        {"contact enter /Car/Body /Finish",
         Contact{ContactPhase::enter, P({{"Car"}, {"Body"}}), P({{"Finish"}})}},
        {"contact stay /A /B", Contact{ContactPhase::stay, P({{"A"}}), P({{"B"}})}},
        {"contact exit /A /B", Contact{ContactPhase::exit, P({{"A"}}), P({{"B"}})}},
        {"contact collide /Car \"/Road Block[1]\"",
         Contact{ContactPhase::collide, P({{"Car"}}), P({{"Road Block", 1}})}},
        {"expect active /Canvas/Pause true",
         ExpectState{ObjectState::active, P({{"Canvas"}, {"Pause"}}), true}},
        {"expect visible /Car false", ExpectState{ObjectState::visible, P({{"Car"}}), false}},
        {"expect field /Handler GameDataHandler.gameData.data.levelModel[1].locked false",
         ExpectField{
             P({{"Handler"}}),
             F("GameDataHandler", {M("gameData"), M("data"), M("levelModel"), E(1), M("locked")}),
             Json("false"), std::nullopt}},
        {"expect field /Car Rigidbody.velocity [0, 0, 10] ~0.5",
         ExpectField{P({{"Car"}}), F("Rigidbody", {M("velocity")}), Json("[0, 0, 10]"), 0.5}},
        {"expect field /Car CarController.speed 12.5 ~0.1",
         ExpectField{P({{"Car"}}), F("CarController", {M("speed")}), Num("12.5", 12.5), 0.1}},
        {"expect field /Car CarController.speed >5",
         ExpectField{P({{"Car"}}), F("CarController", {M("speed")}), Cmp(Gt(5)), std::nullopt}},
        {"expect field /Car CarController.speed > 5   # spaced",
         ExpectField{P({{"Car"}}), F("CarController", {M("speed")}), Cmp(Gt(5)), std::nullopt}},
        {"expect field /Car CarController.speed <=0.2",
         ExpectField{P({{"Car"}}), F("CarController", {M("speed")}), Cmp(Le(0.2)), std::nullopt}},
        {"expect field /Car CarController.speed <-1",
         ExpectField{P({{"Car"}}), F("CarController", {M("speed")}), Cmp(Lt(-1)), std::nullopt}},
        {"expect field /Car CarController.speed *",
         ExpectField{P({{"Car"}}), F("CarController", {M("speed")}), Cmp(Any()), std::nullopt}},
        {"expect field /Car CarController.speed ==3 ~0.01",
         ExpectField{P({{"Car"}}), F("CarController", {M("speed")}), Cmp(Eq(3)), 0.01}},
        {"expect field /Car CarController.name \"Truck ~2\"~0",
         ExpectField{P({{"Car"}}), F("CarController", {M("name")}), Json("\"Truck ~2\""), 0.0}},
        {"expect static GameManager.score >=10",
         ExpectStatic{F("GameManager", {M("score")}), Cmp(Ge(10)), std::nullopt}},
        {"expect static Progress.levels[2][0] -3",
         ExpectStatic{F("Progress", {M("levels"), E(2), E(0)}), Num("-3", -3), std::nullopt}},
        {"expect tag /Car Maincar", ExpectTag{P({{"Car"}}), "Maincar"}},
        {"expect tag /Car \"Main car\"", ExpectTag{P({{"Car"}}), "Main car"}},
        {R"(expect text /Canvas/Score "Score: 10 # not a comment \"ok\"")",
         ExpectText{P({{"Canvas"}, {"Score"}}), R"(Score: 10 # not a comment "ok")"}},
        {R"(expect text /Label "caf\u00e9\n")", ExpectText{P({{"Label"}}), "caf\xc3\xa9\n"}},
        {"expect position /Car 1 * >0.5 ~0.01",
         ExpectPosition{P({{"Car"}}), {Eq(1), Any(), Gt(0.5)}, 0.01}},
        {"expect position /Car 1 2 3~0.25",
         ExpectPosition{P({{"Car"}}), {Eq(1), Eq(2), Eq(3)}, 0.25}},
        {"expect rotation /Car/Wheels[2] 0 <90 360",
         ExpectRotation{P({{"Car"}, {"Wheels", 2}}), {Eq(0), Lt(90), Eq(360)}, std::nullopt}},
        {"expect exists /Canvas", ExpectExists{P({{"Canvas"}}), true}},
        {"expect missing \"/Game play Sound\"", ExpectExists{P({{"Game play Sound"}}), false}},
        {"expect prefs GameState \"done\"", ExpectPrefs{"GameState", "\"done\""}},
        {"expect prefs \"Coins\" 120 # after the shop", ExpectPrefs{"Coins", "120"}},
        {R"(expect prefs GameState contains "\"level\":3")",
         ExpectPrefsContains{"GameState", R"("level":3)"}},
        {"expect no-prefs TermsShown", ExpectNoPrefs{"TermsShown"}},
        {"expect scene GamePlay", ExpectScene{"GamePlay"}},
        {"expect timescale 0", ExpectTimescale{0}},
        {"expect calls ads \"interstitial 6\" 1", ExpectCalls{"ads", "interstitial 6", 1}},
        {"expect calls app \"quit\" 0", ExpectCalls{"app", "quit", 0}},
        {"expect log \"Level complete\"", ExpectLog{"Level complete"}},
        {"expect playing /Audio sounds/click", ExpectPlaying{P({{"Audio"}}), "sounds/click"}},
        {"expect playing /Audio nothing", ExpectPlaying{P({{"Audio"}}), std::nullopt}},
        {"expect playing /Audio \"nothing\"", ExpectPlaying{P({{"Audio"}}), "nothing"}},
        {"screenshot /tmp/a.png", Screenshot{"/tmp/a.png"}},
        {"include plays/level-05.inc", Include{"plays/level-05.inc"}},
        {"include \"../my plays/#5.inc\"", Include{"../my plays/#5.inc"}},
        // Spacing, path forms and names.
        {"\t  frame\t3  ", Frame{3}},
        {"click /Menu/Item[0]", Pointer{PointerAction::click, P({{"Menu"}, {"Item", 0}})}},
        {"click /Menu/Item[12]/Label",
         Pointer{PointerAction::click, P({{"Menu"}, {"Item", 12}, {"Label"}})}},
        {R"(click "/Line\nBreak/\u0001")",
         Pointer{PointerAction::click, P({{"Line\nBreak"}, {"\x01"}})}},
        {"click /List]/x]y", Pointer{PointerAction::click, P({{"List]"}, {"x]y"}})}},
        {R"(click "/Sign \"Stop\"/Post[3]")",
         Pointer{PointerAction::click, P({{"Sign \"Stop\""}, {"Post", 3}})}},
        {"click /\xc3\x9c"
         "berblick/A\\B",
         Pointer{PointerAction::click, P({{"\xc3\x9c"
                                           "berblick"},
                                          {"A\\B"}})}},
    };
    // The table is built on the first call and lives until the program ends, so the returned
    // reference stays valid.
    return lines;
}

// Parses the line as a script named t.scn, so its errors start with "t.scn:1: ". No reader is
// passed, so `include` rows give an Include command instead of opening a file.
ParseResult parse_line(const std::string& line) {
    return parse_scenario(line, "t.scn");
}

TEST(ScenarioParser, ParsesEveryCommandKind) {
    for (const GoodLine& good : good_lines()) {
        ParseResult result = parse_line(good.line);
        // Stops the test at the first line that fails to parse, because front() on the commands
        // below needs at least one.
        ASSERT_TRUE(result.ok()) << good.line << "\n" << result.errors.front().message;
        ASSERT_EQ(result.commands.size(), 1u) << good.line;
        const Command& command = result.commands.front();
        // Compares the whole command, operands included. On a mismatch both sides are printed in
        // script form, which is easier to read than the nested structures.
        EXPECT_EQ(command.body, good.expected)
            << good.line << "\n  parsed as   " << to_string(command.body) << "\n  expected    "
            << to_string(good.expected);
        EXPECT_EQ(command.line, 1);
    }
}

TEST(ScenarioParser, CanonicalTextParsesBackToTheSameCommand) {
    for (const GoodLine& good : good_lines()) {
        // Starts from the expected command and not from a parsed one, so a mistake in parsing the
        // table's line cannot hide a mistake in printing.
        std::string canonical = to_string(good.expected);
        ParseResult result = parse_line(canonical);
        ASSERT_TRUE(result.ok()) << canonical << "\n" << result.errors.front().message;
        ASSERT_EQ(result.commands.size(), 1u) << canonical;
        // Compares commands and not text, since the canonical text often differs from the table's
        // line: `frame` is printed as "frame 1" and must still give Frame{1}.
        EXPECT_EQ(result.commands.front().body, good.expected) << canonical;
    }
}

TEST(ScenarioParser, CanonicalTextIsTidy) {
    struct Case {
        const char* line;
        const char* canonical;
    };
    // The rows fix the printed form. Extra spaces and comments go, numbers are shortened (1.50 to
    // 1.5, 2e1 to 20), and an index loses leading zeros, or is dropped when it is 0. Quotes stay
    // where the text needs them: for a path with spaces, and for a clip named "nothing", which
    // without them would mean that no clip plays. `==2` keeps its operator, as it is a different
    // match from a bare 2.
    const Case cases[] = {
        {"expect field /Car  C.speed   >   5  ~  0.1 # x", "expect field /Car C.speed >5 ~0.1"},
        {"expect field /Car C.speed ==2", "expect field /Car C.speed ==2"},
        {"frame", "frame 1"},
        {"click /Menu/Item[0]", "click /Menu/Item"},
        {"click \"/Menu/Item[02]\"", "click /Menu/Item[2]"},
        {"click \"/Game play Sound\"", "click \"/Game play Sound\""},
        {"expect position /Car 1.50 * <=2e1", "expect position /Car 1.5 * <=20"},
        {"prefs delete \"Terms\"", "prefs delete Terms"},
        {"expect playing /A \"nothing\"", "expect playing /A \"nothing\""},
    };
    for (const Case& c : cases) {
        ParseResult result = parse_line(c.line);
        ASSERT_TRUE(result.ok()) << c.line << "\n" << result.errors.front().message;
        EXPECT_EQ(to_string(result.commands.front()), c.canonical) << c.line;
    }
}

TEST(ScenarioParser, ExpectationsAreTellableFromActions) {
    // Actions and expectations alternate, so a function that gave the same answer for all four
    // commands would fail.
    ParseResult result = parse_scenario("frame\nexpect scene A\nclick /B\nexpect log \"x\"", "t");
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.commands.size(), 4u);
    EXPECT_FALSE(is_expectation(result.commands[0]));
    EXPECT_TRUE(is_expectation(result.commands[1]));
    EXPECT_FALSE(is_expectation(result.commands[2]));
    EXPECT_TRUE(is_expectation(result.commands[3]));
}

// A malformed line with the beginning of its message. Many rows stop early, where the rest is the
// same text as in a neighbouring row.
struct BadLine {
    std::string line;
    std::string message;  // the error after "t.scn:1: "
};

// The messages follow one pattern: the command, with its second word where it has one, then what
// was expected and what was found. The first wrong token is the one reported: `move /A 1 2` lacks
// a number and finds the end of line, while `move /A 1 2 3 4` is complete and the 4 is unexpected.
// Bad JSON adds the JSON parser's own reason after the quoted value.
TEST(ScenarioParser, MalformedLineNamesTheLineAndWhatWasExpected) {
    // Several rows are about range rather than spelling. 99999999999 does not fit a 32-bit int,
    // 1e39 does not fit the float coordinates of `move`, and 1e400 does not fit a double. `dt`
    // refuses 0, inf and nan, while `wait` and `frame` accept 0. Columns in control character
    // messages count from 1: in "  frame 1\r2" nine characters stand before the carriage return,
    // so it is at column 10. A carriage return is refused there because it does not end the line.
    const BadLine cases[] = {
        {"frobnicate /X", "unknown command \"frobnicate\""},
        {"Frame", "unknown command \"Frame\""},
        {"\"frame\" 1", "unknown command \"frame\""},
        {"platform tablet", "platform: expected phone or desktop, found \"tablet\""},
        {"platform", "platform: expected phone or desktop, found end of line"},
        {"screen 1920",
         "screen: expected W H (whole numbers of pixels, at least 1), found end of line"},
        {"screen 0 1080",
         "screen: expected W H (whole numbers of pixels, at least 1), found \"0\""},
        {"screen 19.5 1080", "screen: expected W H"},
        {"dt 0", "dt: expected SECONDS (a number greater than 0), found \"0\""},
        {"dt -1", "dt: expected SECONDS"},
        {"dt inf", "dt: expected SECONDS"},
        {"dt nan", "dt: expected SECONDS"},
        {"prefs set Coins 1", "prefs: expected int, string or delete, found \"set\""},
        {"prefs int Coins 1.5", "prefs int: expected N (a whole number), found \"1.5\""},
        {"prefs int Coins 99999999999", "prefs int: expected N (a whole number)"},
        {"prefs int Coins", "prefs int: expected N (a whole number), found end of line"},
        {"prefs string Name bare",
         "prefs string: expected \"TEXT\" in double quotes, found \"bare\""},
        {"prefs delete", "prefs delete: expected KEY, found end of line"},
        {"prefs delete \"\"", "prefs delete: expected KEY, found \"\""},
        {"load", "load: expected SCENE"},
        {"load Main Menu", "load: unexpected \"Menu\" at end of line"},
        {"include",
         "include: expected FILE (a script, relative to this one's folder), found end of line"},
        {"include a.inc b.inc", "include: unexpected \"b.inc\" at end of line"},
        {"include \"\"", "include: expected FILE"},
        {"frame -1", "frame: expected N (a whole number of at least 0), found \"-1\""},
        {"frame two", "frame: expected N"},
        {"frame 1 2", "frame: unexpected \"2\" at end of line"},
        {"wait", "wait: expected SECONDS (a number of at least 0), found end of line"},
        {"wait -0.5", "wait: expected SECONDS"},
        {"call Canvas/Button Button.Press",
         "call: expected PATH (an object path like /Canvas/Button), found \"Canvas/Button\""},
        {"call \"Canvas\" B.C", "call: expected PATH"},
        {"call /A//B Button.Press", "call: empty name in object path \"/A//B\""},
        {"call /A/ Button.Press", "call: empty name in object path \"/A/\""},
        {"call / Button.Press", "call: empty name in object path \"/\""},
        {"call /[1] Button.Press", "call: empty name in object path \"/[1]\""},
        {"call /A[x] Button.Press",
         "call: bad index \"[x]\" in object path \"/A[x]\": expected [N] with N a whole number"},
        {"call /A[-1] B.C", "call: bad index \"[-1]\""},
        {"call /A[2]x B.C", "call: bad index \"[2]x\""},
        {"call /A[ B.C", "call: bad index \"[\""},
        {"call /A[] B.C", "call: bad index \"[]\""},
        {"call /A[1][2] B.C", "call: bad index \"[1][2]\""},
        {"call /A[99999999999] B.C", "call: bad index"},
        {"call /A", "call: expected TYPE.OP, found end of line"},
        {"call /A Button", "call: expected TYPE.OP, found \"Button\""},
        {"call /A Button.Press.x", "call: expected TYPE.OP, found \"Button.Press.x\""},
        {"call /A Button. ", "call: expected TYPE.OP"},
        {"call /A .Press", "call: expected TYPE.OP"},
        {"call /A Button.Press {\"a\": }",
         "call: expected ARG as JSON, found \"{\"a\": }\": syntax error while parsing value - "
         "unexpected '}'"},
        {"call /A B.C 1 ~0.1",
         "call: a tolerance ~TOL is allowed only in expect field, static, position and rotation"},
        {"set /A CarController", "set: expected TYPE.FIELD, found \"CarController\""},
        {"set static", "set static: expected TYPE.FIELD, found end of line"},
        {"set /A C.f", "set: expected VALUE, found end of line"},
        {"set /A C.f # nothing", "set: expected VALUE, found end of line"},
        {"set /A C.f tru", "set: expected VALUE as JSON, found \"tru\""},
        {"set /A C.f 1 2", "set: expected VALUE as JSON, found \"1 2\""},
        {"set /A C.f 'x'", "set: expected VALUE as JSON"},
        {"set /A C.f [1, 2", "set: expected VALUE as JSON"},
        {"set /A C.f 1 ~2", "set: a tolerance ~TOL is allowed only"},
        {"set /A C.f[x] 1", "set: bad field \"C.f[x]\": expected [N] with N a whole number"},
        {"set /A C.f[-1] 1", "set: bad field \"C.f[-1]\""},
        {"set /A C.f[1 1", "set: bad field \"C.f[1\""},
        {"set /A C.f..g 1", "set: bad field \"C.f..g\": expected a name after '.'"},
        {"set /A C.f. 1", "set: bad field \"C.f.\": expected a name after '.'"},
        {"set /A C.f{ 1", "set: bad field \"C.f{\": expected .name or [N] after \"C.f\""},
        {"set /A 1C.f 1", "set: expected TYPE.FIELD"},
        {"set C.f 1",
         "set: expected PATH or static (an object path like /Canvas/Button), found \"C.f\""},
        {"set static C 1", "set static: expected TYPE.FIELD, found \"C\""},
        {"set \"/A B C.f 1", "set: unterminated string \"/A B C.f 1"},
        {"move /A 1 2", "move: expected X Y Z, found end of line"},
        {"move /A 1 2 a", "move: expected X Y Z, found \"a\""},
        {"move /A 1 2 3 4", "move: unexpected \"4\" at end of line"},
        {"move /A 1 2 1e39", "move: expected X Y Z, found \"1e39\""},
        {"turn /A * 0 0", "turn: expected X Y Z, found \"*\""},
        {"activate /A yes", "activate: expected true or false, found \"yes\""},
        {"activate /A \"true\"", "activate: expected true or false, found \"true\""},
        {"click", "click: expected PATH"},
        {"click /A /B", "click: unexpected \"/B\" at end of line"},
        {"down A", "down: expected PATH"},
        {"up", "up: expected PATH"},
        {"slide /S high", "slide: expected VALUE (a number), found \"high\""},
        {"key press space", "key: expected down or up, found \"press\""},
        {"key down", "key: expected KEY, found end of line"},
        {"key down ab\"c", "key: unexpected quote in \"ab\"c\""},
        {"axis Horizontal", "axis: expected VALUE (a number), found end of line"},
        {"contact touch /A /B", "contact: expected enter, stay, exit or collide, found \"touch\""},
        {"contact enter /A",
         "contact: expected OTHER (an object path like /Canvas/Button), found end of line"},
        {"expect",
         "expect: expected active, visible, field, static, tag, text, position, rotation, exists, "
         "missing, prefs, no-prefs, scene, timescale, calls, log or playing, found end of line"},
        {"expect colour /A red", "expect: expected active, visible"},
        {"expect active /A", "expect active: expected true or false, found end of line"},
        {"expect visible /A 1", "expect visible: expected true or false, found \"1\""},
        {"expect field /A C.f", "expect field: expected VALUE, found end of line"},
        {"expect field /A C.f ~0.1", "expect field: expected VALUE, found end of line"},
        {"expect field /A C.f >x",
         "expect field: expected VALUE, * or a comparison like >5, found \">x\""},
        {"expect field /A C.f >",
         "expect field: expected VALUE, * or a comparison like >5, found \">\""},
        {"expect field /A C.f =5", "expect field: expected VALUE, * or a comparison"},
        {"expect field /A C.f **", "expect field: expected VALUE, * or a comparison"},
        {"expect field /A C.f 1 ~",
         "expect field: expected a number of at least 0 after ~, found end of line"},
        {"expect field /A C.f 1 ~-1",
         "expect field: expected a number of at least 0 after ~, found \"-1\""},
        {"expect field /A C.f 1 ~0.1 ~0.2",
         "expect field: expected a number of at least 0 after ~, found \"0.1 ~0.2\""},
        {"expect field /A C.f 1e400",
         "expect field: expected VALUE as JSON, found \"1e400\": number overflow parsing '1e400'"},
        {"expect field /A C.f truth", "expect field: expected VALUE as JSON"},
        {"expect static C.f", "expect static: expected VALUE, found end of line"},
        {"expect static /A C.f 1", "expect static: expected TYPE.FIELD, found \"/A\""},
        {"expect tag /A", "expect tag: expected TAG, found end of line"},
        {"expect text /A Score",
         "expect text: expected \"TEXT\" in double quotes, found \"Score\""},
        {"expect text /A \"abc\" extra", "expect text: unexpected \"extra\" at end of line"},
        {"expect text /A \"abc\"x", "expect text: expected a space after \"abc\""},
        {"expect text /A \"bad \\q escape\"", "expect text: bad string \"bad \\q escape\""},
        {"expect text /A \"tab\tinside\"", "expect text: bad string"},
        {"expect position /A 1 2 a", "expect position: expected X Y Z, found \"a\""},
        {"expect position /A 1 2", "expect position: expected X Y Z, found end of line"},
        {"expect position /A 1 2 3 4", "expect position: unexpected \"4\" after X Y Z"},
        {"expect position /A 1 2 3 ~x",
         "expect position: expected a number of at least 0 after ~, found \"x\""},
        {"expect position /A 1 2 \"3\"", "expect position: expected X Y Z, found \"3\""},
        {"expect rotation /A 1 2", "expect rotation: expected X Y Z, found end of line"},
        {"expect exists", "expect exists: expected PATH"},
        {"expect missing /A extra", "expect missing: unexpected \"extra\" at end of line"},
        {"expect prefs Coins", "expect prefs: expected VALUE, found end of line"},
        {"expect prefs Coins 1 ~0", "expect prefs: a tolerance ~TOL is allowed only"},
        {"expect prefs Name contains bare",
         "expect prefs: expected \"TEXT\" in double quotes, found \"bare\""},
        {"expect prefs Name contains",
         "expect prefs: expected \"TEXT\" in double quotes, found end of line"},
        {"expect no-prefs", "expect no-prefs: expected KEY, found end of line"},
        {"expect scene", "expect scene: expected NAME, found end of line"},
        {"expect timescale fast", "expect timescale: expected VALUE (a number), found \"fast\""},
        {"expect calls ads interstitial 1",
         "expect calls: expected \"CALL\" in double quotes, found \"interstitial\""},
        {"expect calls ads \"interstitial 6\"",
         "expect calls: expected COUNT (a whole number of at least 0), found end of line"},
        {"expect calls ads \"x\" -1",
         "expect calls: expected COUNT (a whole number of at least 0), found \"-1\""},
        {"expect log Level",
         "expect log: expected \"SUBSTRING\" in double quotes, found \"Level\""},
        {"expect playing /A", "expect playing: expected CLIP or nothing, found end of line"},
        {"expect playing /A \"\"", "expect playing: expected CLIP or nothing, found \"\""},
        // Found by fuzzing: a decoded name with a newline made a message of two lines.
        {R"(click "/Sign\nPost[\u0002]")",
         R"(click: bad index "[\u0002]" in object path "/Sign\nPost[\u0002]")"},
        {R"(click "/A\t\u007f[x]")", R"(click: bad index "[x]" in object path "/A\t\u007f[x]")"},
        // Raw bytes of 0x80 and above are escaped, so a message stays valid UTF-8 (ASCII).
        {"frame \xff\xc3", R"(frame: expected N (a whole number of at least 0), found "\xff\xc3")"},
        {"click /A\xe9[x]", R"(click: bad index "[x]" in object path "/A\xe9[x]")"},
        {"frame\x01", "control character 1 at column 6"},
        {"  frame 1\r2", "control character 13 at column 10"},
    };
    // The rows are parsed one at a time as scripts of their own, so the line number in the
    // messages is 1 throughout.
    for (const BadLine& bad : cases) {
        ParseResult result = parse_line(bad.line);
        // A bad line must give no command at all, not one with its remaining operands filled in.
        EXPECT_TRUE(result.commands.empty()) << bad.line;
        // One error per line, even if more is wrong with it. The check is fatal because front()
        // below needs an entry.
        ASSERT_EQ(result.errors.size(), 1u) << bad.line;
        const ParseError& error = result.errors.front();
        EXPECT_EQ(error.line, 1) << bad.line;
        // Tests for a prefix, so a row passes when the message goes on after the text given. The
        // price is that a row which stops early does not check what was found.
        EXPECT_EQ(error.message.rfind("t.scn:1: " + bad.message, 0), 0u)
            << "line:     " << bad.line << "\nmessage:  " << error.message
            << "\nexpected: t.scn:1: " << bad.message << "...";
        // A message has to stay on one line, even when it quotes a name whose decoded form holds a
        // newline; such characters must come out escaped.
        EXPECT_EQ(error.message.find('\n'), std::string::npos) << error.message;
    }
}

// Keeps a runaway token, for example after a forgotten closing quote, from flooding the report: 60
// characters of it are shown, followed by three dots.
TEST(ScenarioParser, LongTokensAreCutShortInMessages) {
    const std::string name(500, 'x');
    // The 60 characters that an unquoted token keeps of its 500.
    const std::string head = name.substr(0, 60);
    struct Case {
        std::string line;
        std::string message;
    };
    // A quoted token is cut in its raw form, so the opening quote counts as one of the 60
    // characters and 59 x's remain, which is what head.substr(1) gives. Its closing quote falls in
    // the part cut away, so the message ends with the dots. The unquoted token in the first row
    // gets its quotes from the message itself, and there the closing one follows the dots.
    const Case cases[] = {
        {"platform " + name, "platform: expected phone or desktop, found \"" + head + "...\""},
        {"platform \"" + name + "\"",
         "platform: expected phone or desktop, found \"" + head.substr(1) + "..."},
        {"expect log \"" + name, "expect log: unterminated string \"" + head.substr(1) + "..."},
    };
    for (const Case& c : cases) {
        ParseResult result = parse_line(c.line);
        ASSERT_EQ(result.errors.size(), 1u);
        // Compares the full message, unlike the table of malformed lines, since the point here is
        // where the text ends.
        EXPECT_EQ(result.errors.front().message, "t.scn:1: " + c.message);
    }
}

TEST(ScenarioParser, WholeFileReportsEveryBadLineAndKeepsTheGoodOnes) {
    // One script with the oddities of real files: a byte order mark, CRLF and LF line ends mixed,
    // a blank line, an indented comment, and a last line without a newline. Blank and comment
    // lines still count, so the bad lines are 5, 7, 9 and 11, and the good ones 2, 4, 8 and 10.
    const std::string script =
        "\xEF\xBB\xBF# Pause menu\r\n"
        "load MainMenu\r\n"
        "\r\n"
        "click /Canvas/Play   # start\r\n"
        "frame x\r\n"
        "    # indented comment\n"
        "expect active /Canvas/Pause maybe\n"
        "expect scene GamePlay\n"
        "wobble\n"
        "expect text /Canvas/Title \"Bridge # 1\"  # title\n"
        "move /A 1 2";
    ParseResult result = parse_scenario(script, "scn/pause.scn");

    // The sizes are asserted before the entries are indexed, so that a wrong count ends the test
    // instead of reading past the end.
    ASSERT_EQ(result.errors.size(), 4u);
    EXPECT_EQ(result.errors[0].line, 5);
    // The script's name appears in the message as it was passed in, folder included.
    EXPECT_EQ(result.errors[0].message,
              "scn/pause.scn:5: frame: expected N (a whole number of at least 0), found \"x\"");
    EXPECT_EQ(result.errors[1].line, 7);
    EXPECT_EQ(result.errors[1].message,
              "scn/pause.scn:7: expect active: expected true or false, found \"maybe\"");
    EXPECT_EQ(result.errors[2].line, 9);
    EXPECT_EQ(result.errors[2].message, "scn/pause.scn:9: unknown command \"wobble\"");
    // The last line has no line end, yet it must be parsed and reported like the others.
    EXPECT_EQ(result.errors[3].line, 11);
    EXPECT_EQ(result.errors[3].message,
              "scn/pause.scn:11: move: expected X Y Z, found end of line");

    // Commands and errors are kept in separate lists, each in script order, and the line number is
    // what ties an entry back to the script.
    ASSERT_EQ(result.commands.size(), 4u);
    EXPECT_EQ(result.commands[0].line, 2);
    // The line came with CRLF, and its source text must hold no trailing carriage return.
    EXPECT_EQ(result.commands[0].source, "load MainMenu");
    EXPECT_EQ(result.commands[1].line, 4);
    // The source text keeps a trailing comment and the spaces before it, although the parsed
    // command has no trace of them.
    EXPECT_EQ(result.commands[1].source, "click /Canvas/Play   # start");
    EXPECT_EQ(result.commands[2].line, 8);
    EXPECT_EQ(result.commands[2].body, CommandBody(ExpectScene{"GamePlay"}));
    EXPECT_EQ(result.commands[3].line, 10);
    EXPECT_EQ(result.commands[3].source, "expect text /Canvas/Title \"Bridge # 1\"  # title");
    // The first `#` is inside the quotes and belongs to the text, while the second starts the
    // comment.
    EXPECT_EQ(result.commands[3].body,
              CommandBody(ExpectText{P({{"Canvas"}, {"Title"}}), "Bridge # 1"}));
}

TEST(ScenarioParser, EmptyAndCommentOnlyScriptsHaveNoCommands) {
    // Covers no text at all, blank lines with either line end, a line of just spaces and a tab,
    // and a lone `#` at the very end without a newline. An empty script is valid and not an error.
    for (const char* text : {"", "\n\n", "# only a comment\n   \t\n#", "\r\n"}) {
        ParseResult result = parse_scenario(text, "t.scn");
        EXPECT_TRUE(result.ok()) << text;
        EXPECT_TRUE(result.commands.empty()) << text;
    }
}

}  // namespace
}  // namespace bw::scenario
