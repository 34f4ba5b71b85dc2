#include "platform/store/record_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

struct Stage {
    std::string title = "Stage";
    int enemies = 0;
    bool locked = true;
    static void describe(Describe<Stage>& d) {
        d.field("title", &Stage::title)
            .field("enemies", &Stage::enemies)
            .field("locked", &Stage::locked);
    }
};

struct Stats {
    float speed = 0;
    static void describe(Describe<Stats>& d) { d.field("speed", &Stats::speed); }
};

struct Progress {
    std::vector<Stage> stages;
    std::vector<Stats> bikes;
    static void describe(Describe<Progress>& d) {
        d.field("stages", &Progress::stages).field("bikes", &Progress::bikes);
    }
};

// Inputs the fuzzer turned up: each must read, and what it writes must read back to the
// same text.
TEST(RecordJson, WrittenTextReadsBackToTheSameText) {
    const char* inputs[] = {
        R"({"stages":[{"title":"One","enemies":3,"locked":false}],"bikes":[{"speed":0.1}]})",
        R"({"stages":[{"title":"\ud800\u0041"}]})",      // lone surrogate before a plain escape
        R"({"stages":[{"title":"a\u0000b\u001f\t"}]})",  // control characters
        R"({"bikes":[{"speed":1e39},{"speed":-0},{"speed":1e-46}]})",  // out of float range
        R"({"stages":[{"enemies":2.5},{"enemies":1e10},7]})",          // wrong types keep defaults
    };
    for (const char* text : inputs) {
        Progress first;
        ASSERT_TRUE(from_record_json(text, first).ok) << text;
        std::string written = to_record_json(first);
        Progress second;
        RecordReadResult again = from_record_json(written, second);
        ASSERT_TRUE(again.ok) << written;
        EXPECT_EQ(again.warning, "") << written;
        EXPECT_EQ(to_record_json(second), written) << text;
    }
}

TEST(RecordJson, ASurrogateThatIsNotAPairKeepsTheEscapeAfterIt) {
    Progress p;
    ASSERT_TRUE(from_record_json(R"({"stages":[{"title":"\ud800\u0041z"}]})", p).ok);
    ASSERT_EQ(p.stages.size(), 1u);
    EXPECT_EQ(p.stages[0].title,
              "\xed\xa0\x80"
              "Az");
}

TEST(RecordJson, AFieldGivenTwiceKeepsTheFirstAndWarns) {
    Progress p;
    RecordReadResult r = from_record_json(
        R"({"stages":[{"title":"first"}],"stages":[{"title":"a"},{"title":"b"},{"title":"c"}]})",
        p);
    ASSERT_TRUE(r.ok);
    EXPECT_NE(r.warning.find("/stages: field \"stages\" given twice"), std::string::npos)
        << r.warning;
    ASSERT_EQ(p.stages.size(), 1u);
    EXPECT_EQ(p.stages[0].title, "first");
}

// Text that is no record is rejected by both the plain read and the repair, with the reason,
// and the record the caller holds stays as it was.
TEST(RecordJson, TextThatIsNoObjectIsRejectedAndTheRecordKept) {
    struct Case {
        const char* text;
        const char* error;  // the start of the reason
    };
    const Case cases[] = {
        {"", "not valid JSON: "},
        {"{\"stages\": [", "not valid JSON: "},
        {"[{\"title\":\"x\"}]", "expected a JSON object, found "},
        {"3", "expected a JSON object, found "},
        {"\"text\"", "expected a JSON object, found "},
    };
    Progress defaults;
    defaults.stages = {Stage{"Default", 1, false}};
    for (const Case& c : cases) {
        Progress held;
        held.stages = {Stage{"Held", 2, true}};
        RecordReadResult read = from_record_json(c.text, held);
        EXPECT_FALSE(read.ok) << c.text;
        EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << c.text << ": " << read.error;
        RecordRepairResult repair = repair_record_json(c.text, defaults, held, 100);
        EXPECT_FALSE(repair.ok) << c.text;
        EXPECT_EQ(repair.error.rfind(c.error, 0), 0u) << c.text << ": " << repair.error;
        ASSERT_EQ(held.stages.size(), 1u);
        EXPECT_EQ(held.stages[0].title, "Held") << c.text;
    }
}

}  // namespace
}  // namespace bw
