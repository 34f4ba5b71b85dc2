// The shadow quality setting: the saved key (as the settings screen writes it) or the run's
// override picks the renderer's shadow map size for every drawn frame.
#include <gtest/gtest.h>

#include "platform/render/graphics.h"
#include "platform/render/render_types.h"
#include "platform/store/prefs.h"
#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

// Draws frames and reads back the shadow quality and map size that the renderer took from the
// saved preference or from the override in GraphicsDef. Prefs joins the engine before Graphics is
// created, and the saved value takes effect in draw_frame(), so a changed key needs a new frame
// but no new Graphics. Tests that draw are skipped where no GL context can be made; the names and
// sizes are checked without one.
class ShadowQualitySetting : public EngineTest {};

TEST_F(ShadowQualitySetting, SavedValueOrOverrideSetsTheMapSizeEachFrame) {
    register_render_types();
    write("scenes/A.json", R"({"objects": []})");
    std::string e;
    ASSERT_TRUE(engine().scenes().load_now("A", &e)) << e;
    Prefs& prefs = engine().add(std::make_unique<Prefs>());
    GraphicsDef def;
    def.window_mode = false;
    std::string why;
    std::unique_ptr<Graphics> made = Graphics::create(engine(), def, &why);
    if (!made) GTEST_SKIP() << "no GL context: " << why;
    // The engine takes ownership here, so the test goes on with the returned reference; made is
    // empty after the move.
    Graphics& g = engine().add(std::move(made));

    struct Case {
        const char* saved;  // nullptr: no key
        ShadowQuality quality;
        int texels;
    } cases[] = {
        {nullptr, ShadowQuality::high, 2048}, {"low", ShadowQuality::low, 1024},
        {"off", ShadowQuality::off, 0},       {"high", ShadowQuality::high, 2048},
        {"ultra", ShadowQuality::high, 2048},  // a newer build's value reads as the default
    };
    for (const Case& c : cases) {
        if (c.saved)
            prefs.set_string(kShadowQualityKey, c.saved);
        else
            prefs.remove(kShadowQualityKey);
        // The checks are valid only after this call, since saving the key alone does not resize
        // the map.
        g.draw_frame();
        EXPECT_EQ(g.shadow_quality(), c.quality) << (c.saved ? c.saved : "none");
        // Off is expressed as a map size of 0.
        EXPECT_EQ(g.renderer().shadow_map_size(), c.texels) << (c.saved ? c.saved : "none");
    }
}

TEST_F(ShadowQualitySetting, TheRunsOverrideWinsOverTheSavedValue) {
    register_render_types();
    Prefs& prefs = engine().add(std::make_unique<Prefs>());
    prefs.set_string(kShadowQualityKey, "high");
    GraphicsDef def;
    def.window_mode = false;
    // Contradicts the saved "high" on purpose, so a size of 0 can come only from the override.
    def.shadow_quality = "off";
    std::string why;
    std::unique_ptr<Graphics> made = Graphics::create(engine(), def, &why);
    if (!made) GTEST_SKIP() << "no GL context: " << why;
    Graphics& g = engine().add(std::move(made));
    g.draw_frame();
    EXPECT_EQ(g.renderer().shadow_map_size(), 0);
    EXPECT_EQ(prefs.get_string(kShadowQualityKey), "high") << "the saved setting is kept";
}

TEST(ShadowQualityNames, ParseAndSizes) {
    EXPECT_EQ(parse_shadow_quality("off"), ShadowQuality::off);
    EXPECT_EQ(parse_shadow_quality("low"), ShadowQuality::low);
    EXPECT_EQ(parse_shadow_quality("high"), ShadowQuality::high);
    // Names are case-sensitive, and an unknown one gives nullopt, not a default.
    EXPECT_EQ(parse_shadow_quality("High"), std::nullopt);
    EXPECT_EQ(parse_shadow_quality(""), std::nullopt);
    EXPECT_EQ(shadow_map_texels(ShadowQuality::off), 0);
    EXPECT_LT(shadow_map_texels(ShadowQuality::low), shadow_map_texels(ShadowQuality::high));
}

}  // namespace
}  // namespace bw::test
