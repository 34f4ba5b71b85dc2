#include "platform/core/value.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(Json, ParsesAndWritesCompactText) {
    const char* text = R"({"a":[1,2.5,-3e2],"b":"x\"y\n","c":true,"d":null,"e":{}})";
    JsonResult r = parse_json(text);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.value->to_json(), R"({"a":[1,2.5,-300],"b":"x\"y\n","c":true,"d":null,"e":{}})");
}

TEST(Json, FloatsWriteTheirShortestForm) {
    EXPECT_EQ(Value(0.75f).to_json(), "0.75");
    EXPECT_EQ(Value(0.1f).to_json(), "0.1");
    EXPECT_EQ(Value(3).to_json(), "3");
}

TEST(Json, ErrorsNameLineAndColumn) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\n  \"a\": tru }", "line 2, column 8: invalid literal"},
        {"[1, 2", "unterminated array"},
        {"{\"a\" 1}", "expected ':'"},
        {"\"abc", "unterminated string"},
        {"[1] 2", "unexpected text after the value"},
        {"", "unexpected end of text"},
        {"01", "unexpected text after the value"},
    };
    for (const auto& c : cases) {
        JsonResult r = parse_json(c.text);
        EXPECT_FALSE(r) << c.text;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << " -> " << r.error;
    }
}

TEST(Json, DeepNestingIsRejectedNotACrash) {
    std::string deep(100000, '[');
    EXPECT_FALSE(parse_json(deep));
}

TEST(Value, CopiesDoNotShareChanges) {
    Value a = Value::object();
    a.set("k", 1);
    Value b = a;
    b.set("k", 2);
    EXPECT_EQ(a.find("k")->as_number(), 1);
    EXPECT_EQ(b.find("k")->as_number(), 2);
}

}  // namespace
}  // namespace bw
