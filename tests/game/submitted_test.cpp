// Submitted::judge: what one press of the submit button starts, by the materials the drop
// zones counted and the level.
#include "tasks/submitted.h"

#include <gtest/gtest.h>

#include "tasks/level_complete.h"

namespace bw::test {
namespace {

// One row of the table, filled in declaration order: {3, 0, 2, 0, 0, 0, ...} means level 3 with 2
// sand.
struct Delivery {
    int level, wood, sand, rock, brick, pipe;
    std::vector<bool> starts;  // in the order of the rules: true completes, false fails
    const char* what;
};

TEST(SubmittedJudge, EachMaterialPassesAtItsThresholdAndFailsBelowIt) {
    // An empty result differs from {false}: a count of zero is not judged at all, while a count
    // below the threshold is a failure.
    const std::vector<bool> nothing, done{true}, failed{false};
    // Rows sit on both sides of each threshold. The one for sand moves with the level, so 2 sand
    // complete in level 3 but fail in level 9.
    const Delivery cases[] = {
        {1, 0, 0, 0, 0, 0, nothing, "no material at all starts neither"},
        {1, 10, 0, 0, 0, 0, done, "10 wood completes"},
        {1, 9, 0, 0, 0, 0, failed, "9 wood fails"},
        {1, 1, 0, 0, 0, 0, failed, "1 wood fails"},
        {1, 0, 0, 2, 0, 0, done, "2 rocks complete"},
        {1, 0, 0, 1, 0, 0, failed, "1 rock fails"},
        {1, 3, 0, 2, 0, 0, {false, true}, "3 wood fail and 2 rocks complete, wood first"},
        {1, 0, 0, 0, 15, 0, done, "15 bricks complete"},
        {1, 0, 0, 0, 14, 0, failed, "14 bricks fail"},
        {1, 0, 0, 0, 0, 8, done, "8 pipes complete"},
        {1, 0, 0, 0, 0, 7, failed, "7 pipes fail"},
        {3, 0, 2, 0, 0, 0, done, "2 sand complete in level 3"},
        {3, 0, 1, 0, 0, 0, failed, "1 sand fails in level 3"},
        {9, 0, 3, 0, 0, 0, done, "3 sand complete in level 9"},
        {9, 0, 2, 0, 0, 0, failed, "2 sand fail in level 9"},
        {9, 0, 1, 0, 0, 0, failed, "1 sand fails in level 9"},
        {5, 0, 3, 0, 0, 0, nothing, "sand is judged only in levels 3 and 9"},
        {3, 10, 2, 2, 15, 8, {true, true, true, true, true}, "every rule that holds starts"},
    };
    for (const Delivery& c : cases) {
        // The counts are static, so each case writes all five; otherwise a row would inherit the
        // previous one's materials.
        LevelComplete::wood = c.wood;
        LevelComplete::sand = c.sand;
        LevelComplete::rock = c.rock;
        LevelComplete::brick = c.brick;
        LevelComplete::pipe = c.pipe;
        EXPECT_EQ(Submitted::judge(c.level), c.starts) << c.what;
    }
    // Clears the static counts for tests that run later in the same process.
    LevelComplete::wood = LevelComplete::sand = LevelComplete::rock = 0;
    LevelComplete::brick = LevelComplete::pipe = 0;
}

}  // namespace
}  // namespace bw::test
