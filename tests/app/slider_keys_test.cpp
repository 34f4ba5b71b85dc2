// Every key a slider of the game's scenes answers to is a key the window can deliver: a
// name Input receives from the keyboard ("pageup", not "page up"), so no key printed under a
// slider is one that can never be pressed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_setup.h"
#include "platform/render/ui_layer.h"
#include "platform/render/window.h"
#include "platform/ui/controls.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

bool deliverable(const std::string& name) {
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        if (input_key_name(static_cast<Key>(k)) == name) return true;
    return false;
}

TEST(SliderKeysOfTheGame, AreKeysTheWindowDelivers) {
    debug_log().set_echo(false);
    GameSetup setup;
    setup.assets_dir = (fs::path(BW_SOURCE_DIR) / "assets").string();
    SetupResult made = make_game_engine(setup);
    ASSERT_TRUE(made.engine) << made.error;
    int keys = 0;
    for (const char* scene : {"GamePlay", "ClassicJobs"}) {
        std::string error;
        ASSERT_TRUE(made.engine->scenes().load_now(scene, &error)) << error;
        for (Slider* s : made.engine->world().find_components<Slider>(true)) {
            for (const auto* list : {&s->lowKeys, &s->highKeys})
                for (const std::string& k : *list) {
                    ++keys;
                    EXPECT_TRUE(deliverable(k))
                        << scene << " " << s->game_object().path() << ": \"" << k << "\"";
                }
        }
    }
    EXPECT_GT(keys, 0) << "the crane sliders have keys";
}

}  // namespace
}  // namespace bw
