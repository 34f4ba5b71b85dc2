/*
 * Feeds scene and template JSON to the engine's loader and checks both the failures and the
 * objects that result. A table of broken files is loaded one after another over a good scene,
 * which must stay active and untouched. The other tests load valid files, apart from one endless
 * template, and inspect the world through paths such as "/Truck2/Wheels". Files are written to the
 * fixture's directories before the load that reads them.
 */
#include <gtest/gtest.h>

#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

using SceneFiles = EngineTest;

// One file that must be refused. The description only labels failures in the output.
struct BrokenCase {
    const char* what;
    const char* json;
    const char* error;  // must appear in the one-line error
};

// Error paths count from zero, so "/objects/0/components/0" is the first component of the first
// object. In the bad JSON case, column 29 is the closing brace after the trailing comma. The
// "sp\xe9" literal is split before "ed" because a hex escape in C++ takes in every hex digit that
// follows, and e and d are hex digits.
const BrokenCase kBroken[] = {
    {"bad JSON", R"({"objects": [ {"name": "A", } ]})", "B.json: line 1, column 29"},
    {"no objects key", R"({"things": []})", "/things: unknown key"},
    {"object without name", R"({"objects": [{"tag": "x"}]})",
     "/objects/0: an object needs a \"name\""},
    {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
     "/objects/0/colour: unknown key"},
    {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "/objects/0/components/0/type: unknown component type \"Nope\""},
    {"unknown field",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 2}]}]})",
     "/objects/0/components/0/colour: unknown field \"colour\" of Probe"},
    {"wrong value type",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": "fast"}]}]})",
     "/objects/0/components/0/value: expected a number, found \"fast\""},
    {"bad vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
     "/objects/0/position: expected [x, y, z]"},
    {"missing reference",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": {"ref": "/Nowhere"}}]}]})",
     "/objects/0/components/0/other: reference \"/Nowhere\": no object \"Nowhere\""},
    {"missing template", R"({"objects": [{"template": "Shop/None"}]})",
     "/objects/0/template: no template \"Shop/None\""},
    {"binding to a missing operation",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe",
       "onPing": [{"target": {"ref": "/A"}, "type": "Probe", "method": "Fly"}]}]}]})",
     "Probe has no operation \"Fly\""},
    // Found by fuzzing: the second list replaced the storage that the first one's
    // references were about to be written into.
    {"list of bindings given twice", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
       "onPing": [{"target": {"ref": "/A"}, "type": "Probe", "method": "Ping"}],
       "onPing": [{"target": {"ref": "/A"}, "type": "Probe", "method": "Ping"},
                  {"target": {"ref": "/A"}, "type": "Probe", "method": "Ping"},
                  {"target": {"ref": "/A"}, "type": "Probe", "method": "Ping"}]}]}]})",
     "/objects/0/components/0/onPing: field \"onPing\" given twice"},
    {"enabled given twice", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
       "enabled": true, "enabled": false}]}]})",
     "field \"enabled\" given twice"},
    // Found by fuzzing: a key with a line break made a two-line error.
    {"line break in a key", R"({"objects": [{"name": "A", "a\nb": 1}]})",
     R"(/objects/0/a\nb: unknown key)"},
    {"line break in a reference", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
       "other": {"ref": "/x\ny"}}]}]})",
     R"(reference "/x\ny")"},
    // Bytes of a bad file that are no valid UTF-8 on their own are escaped.
    {"high bytes in a value",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", "
     "\"value\": \"\xff\xc3\"}]}]}",
     R"(/objects/0/components/0/value: expected a number, found "\xff\xc3")"},
    {"high bytes in a key",
     "{\"objects\": [{\"name\": \"A\", \"sp\xe9"
     "ed\": 1}]}",
     R"(/objects/0/sp\xe9ed: unknown key)"},
    {"binding target without the component",
     R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Probe",
       "onPing": [{"target": {"ref": "/A"}, "type": "Probe", "method": "Ping"}]}]}]})",
     "expected a Probe on \"/A\""},
};

TEST_F(SceneFiles, BrokenFileGivesOneLineErrorAndLeavesTheSceneAsItWas) {
    write("scenes/A.json",
          R"({"objects": [{"name": "Keep", "components": [{"type": "Probe", "label": "keep"}]}]})");
    // The good scene is loaded once, before the loop, so each broken file meets a world that has
    // already lived through all the failures before it.
    ASSERT_TRUE(engine().scenes().load_now("A"));
    frames(1);
    for (const auto& c : kBroken) {
        // The same name is written again for each case, so every load has to read the file afresh.
        write("scenes/B.json", c.json);
        std::string error;
        EXPECT_FALSE(engine().scenes().load_now("B", &error)) << c.what;
        // Looks for a fragment because the full message may also name the file or add detail.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << "\n  got: " << error;
        // Keys and values with line breaks are in the table, so this holds only if the message
        // escapes them.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
        EXPECT_EQ(engine().scenes().active_name(), "A") << c.what;
        EXPECT_TRUE(engine().world().find_path("/Keep")) << c.what;
    }
    // Finding the object by path would also succeed if the scene had been torn down and built
    // again. The probe's own record shows that the original was never destroyed.
    EXPECT_EQ(count("destroy keep"), 0);
}

TEST_F(SceneFiles, TemplatesInScenesTakeOverridesAndResolveTheirOwnReferences) {
    // The probe refers to a path that starts with the template's own root name, which matters once
    // an instance is renamed.
    write("resources/Shop/Bikes/Truck.json", R"({"objects": [{"name": "Truck", "tag": "Vehicle",
        "components": [{"type": "Probe", "label": "truck", "other": {"ref": "/Truck/Wheels"}}],
        "children": [{"name": "Wheels"}]}]})");
    write("resources/Shop/Bikes/Car.json", R"({"objects": [{"name": "Car"}]})");
    // Two instances of one template: the first overrides name and position, the second takes
    // everything as it is.
    write("scenes/A.json", R"({"objects": [
        {"template": "Shop/Bikes/Truck", "name": "Truck2", "position": [5, 0, 0]},
        {"template": "Shop/Bikes/Truck"}]})");
    std::string e;
    ASSERT_TRUE(engine().scenes().load_now("A", &e)) << e;
    World& w = engine().world();
    GameObject* renamed = w.find_path("/Truck2");
    ASSERT_TRUE(renamed);
    // The tag was not overridden, so it comes from the template.
    EXPECT_EQ(renamed->tag(), "Vehicle");
    EXPECT_EQ(renamed->transform().position(), (Vec3{5, 0, 0}));
    // "/Truck/Wheels" must lead to this instance's own wheels although its root is now called
    // Truck2. Resolved against the whole scene, it would reach the other truck.
    EXPECT_EQ(renamed->get_component<Probe>()->other.get(), w.find_path("/Truck2/Wheels"));
    EXPECT_TRUE(w.find_path("/Truck"));
    auto folder = engine().resources().load_folder("Shop/Bikes");
    ASSERT_EQ(folder.size(), 2u);
    // Truck was written first, so the order cannot come from the time of writing.
    EXPECT_EQ(folder[0]->path, "Shop/Bikes/Car") << "file-name order";
}

TEST_F(SceneFiles, TemplateIncludingItselfIsAnErrorNotARecursion) {
    // Each L holds another instance of Loop, so expansion has no natural end.
    write("resources/Loop.json",
          R"({"objects": [{"name": "L", "children": [{"template": "Loop"}]}]})");
    write("scenes/A.json", R"({"objects": [{"template": "Loop"}]})");
    std::string e;
    EXPECT_FALSE(engine().scenes().load_now("A", &e));
    // Expansion stops at a nesting limit and reports it, where unlimited recursion would exhaust
    // the stack.
    EXPECT_NE(e.find("nested deeper"), std::string::npos) << e;
}

TEST_F(SceneFiles, RelativeReferencesAndIndexedNames) {
    // Three forms of reference: "." is the object holding the component, "./Tyres" a child of it,
    // and "[2]" picks among siblings of the same name, counting from zero. Cell[2] is therefore
    // the third cell, the one with the tag.
    write("scenes/A.json", R"({"objects": [
        {"name": "Row", "children": [{"name": "Cell"}, {"name": "Cell"}, {"name": "Cell", "tag": "third"}]},
        {"name": "Car", "components": [
            {"type": "Probe", "label": "self", "other": {"ref": "."}},
            {"type": "Probe", "label": "child", "other": {"ref": "./Tyres"}},
            {"type": "Probe", "label": "indexed", "other": {"ref": "/Row/Cell[2]"}}],
         "children": [{"name": "Tyres"}]}]})");
    std::string e;
    ASSERT_TRUE(engine().scenes().load_now("A", &e)) << e;
    GameObject* car = engine().world().find_path("/Car");
    auto probes = car->get_components<Probe>();
    // Asserted, not merely expected, because the next lines index the list up to 2. The components
    // must come back in file order for these indexes to fit.
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_EQ(probes[0]->other.get(), car);
    EXPECT_EQ(probes[1]->other->name(), "Tyres");
    EXPECT_EQ(probes[2]->other->tag(), "third");
}

TEST_F(SceneFiles, DefaultsOfAnObject) {
    // Plain gives nothing but a name, so each value read from it is a default; Turned sets the
    // fields that the defaults could otherwise hide.
    write("scenes/A.json",
          R"({"objects": [{"name": "Plain"}, {"name": "Turned", "rotation": [0, 90, 0],
        "layer": "Ignore Raycast", "scale": [2, 2, 2]}]})");
    ASSERT_TRUE(engine().scenes().load_now("A"));
    GameObject* plain = engine().world().find_path("/Plain");
    EXPECT_EQ(plain->tag(), "Untagged");
    EXPECT_EQ(plain->layer(), 0);
    EXPECT_TRUE(plain->active_self());
    EXPECT_EQ(plain->transform().local_scale(), Vec3::one());
    GameObject* turned = engine().world().find_path("/Turned");
    // The layer is given by name in the file and read back as its number.
    EXPECT_EQ(turned->layer(), 2);
    // A tolerance is needed, as an angle that passes through a rotation and back picks up
    // rounding.
    EXPECT_NEAR(turned->transform().local_euler_angles().y, 90, 1e-3);
}

}  // namespace
}  // namespace bw::test
