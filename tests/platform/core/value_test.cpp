/*
 * Checks the JSON reader and writer and the value type they share. Most JSON cases parse a
 * literal, then compare the value's text, its string content or the error message. The value cases
 * cover what happens at the edges of ownership and kind: reading as another kind, assigning a
 * value from inside itself, and changing a copy.
 */
#include "platform/core/value.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(Json, ParsesAndWritesCompactText) {
    const char* text = R"({"a":[1,2.5,-3e2],"b":"x\"y\n","c":true,"d":null,"e":{}})";
    JsonResult r = parse_json(text);
    ASSERT_TRUE(r) << r.error;
    // Number spelling is not kept: -3e2 comes back as -300, while the escapes in "b" are written
    // again as they were read.
    EXPECT_EQ(r.value->to_json(), R"({"a":[1,2.5,-300],"b":"x\"y\n","c":true,"d":null,"e":{}})");
}

TEST(Json, FloatsWriteTheirShortestForm) {
    EXPECT_EQ(Value(0.75f).to_json(), "0.75");
    // 0.1f widened to double is about 0.10000000149, so the writer has to stop at the shortest
    // digits that still name the float.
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

TEST(Json, EscapesReadAsTheirCharacters) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"("\u00e9")", "\xc3\xa9"},
        {R"("\ud83d\ude00")", "\xf0\x9f\x98\x80"},
        // Found by fuzzing: the escape after a lone high surrogate was lost.
        {R"("\ud800\u0041")",
         "\xed\xa0\x80"
         "A"},
        {R"("\ud800\ud83d\ude00")",
         "\xed\xa0\x80"
         "\xf0\x9f\x98\x80"},
        {R"("a\/b\tc")", "a/b\tc"},
    };
    for (const auto& c : cases) {
        JsonResult r = parse_json(c.text);
        ASSERT_TRUE(r) << c.text << ": " << r.error;
        EXPECT_EQ(r.value->as_string(), c.expected) << c.text;
    }
}

TEST(Value, AccessorsOfAnotherKindGiveEmptyValues) {
    Value s("text");
    EXPECT_EQ(s.as_number(), 0);
    EXPECT_FALSE(s.as_bool());
    EXPECT_TRUE(s.as_array().empty());
    EXPECT_EQ(s.find("k"), nullptr);
    EXPECT_EQ(Value(2.5).as_string(), "");
    EXPECT_EQ(Value(true).as_reference(), nullptr);
    Value v = Value(3);
    v.as_array().push_back(Value(1));  // changing the items makes it an array
    EXPECT_TRUE(v.is_array());
    EXPECT_EQ(v.to_json(), "[1]");
}

TEST(Value, AssigningAPartOfAValueToItselfKeepsThePart) {
    JsonResult r = parse_json(R"({"a": {"b": [1, 2]}})");
    ASSERT_TRUE(r);
    Value v = *r.value;
    // The source lives inside v, so the assignment must secure the part before it lets go of v's
    // old content.
    v = *v.find("a");
    EXPECT_EQ(v.to_json(), R"({"b":[1,2]})");
    v = std::move(*v.find("b"));
    EXPECT_EQ(v.to_json(), "[1,2]");
}

TEST(Value, DescribeQuotesStringsOnOneLine) {
    EXPECT_EQ(Value("fast").describe(), "\"fast\"");
    EXPECT_EQ(Value("a\nb").describe(), "\"a\\nb\"");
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
