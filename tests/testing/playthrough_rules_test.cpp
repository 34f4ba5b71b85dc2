// The playthroughs play as a player does: after the `load` no move, turn, set, call, contact,
// activate or prefs, only input (pointer, slider, key, axis), time and expectations; the
// campaigns not even a prefs, set or call before it. The
// scripts are read with their included parts, where most of the play now stands, so a line
// that breaks the rule in a shared part is caught in every script that includes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/scenario_parser.h"

namespace bw::scenario {
namespace {

// What no player can do: reach into the game's objects, records and physics.
bool reaches_into_the_game(const Command& command) {
    return is_one_of<Move, Turn, SetField, SetStatic, Call, Contact, Activate, PrefsInt,
                     PrefsString, PrefsDelete>(command);
}

// What a campaign never uses: it starts from a fresh save and keeps to what it plays.
bool edits_the_game(const Command& command) {
    return is_one_of<PrefsInt, PrefsString, PrefsDelete, SetField, SetStatic, Call>(command);
}

TEST(Playthroughs, UseOnlyPlayerInputAfterTheLoad) {
    const std::filesystem::path root = BW_SOURCE_DIR "/tests/scenarios/playthrough";
    std::vector<std::filesystem::path> scripts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".scn")
            scripts.push_back(entry.path());
    }
    ASSERT_FALSE(scripts.empty());
    bool saw_campaign = false;
    for (const auto& script : scripts) {
        std::string text, error;
        ASSERT_TRUE(read_script_file(script, text, error)) << error;
        ParseResult parsed = parse_scenario(text, script.string(), read_script_file);
        ASSERT_TRUE(parsed.ok()) << parsed.errors.front().message;
        const std::string folder = script.parent_path().filename().string();
        const bool campaign = folder == "campaign" || folder == "classic-campaign";
        saw_campaign = saw_campaign || campaign;
        bool loaded = false;
        for (const Command& command : parsed.commands) {
            if (campaign) {
                EXPECT_FALSE(edits_the_game(command))
                    << script.string() << " " << place(command) << ": " << command.source;
            }
            if (loaded) {
                EXPECT_FALSE(reaches_into_the_game(command))
                    << script.string() << " " << place(command) << ": " << command.source;
            }
            loaded = loaded || std::holds_alternative<Load>(command.body);
        }
        EXPECT_TRUE(loaded) << script.string() << " loads no scene";
    }
    EXPECT_TRUE(saw_campaign);
}

}  // namespace
}  // namespace bw::scenario
