/*
 * Checks that both JSON parsers turn bad text into nullopt, with a reason from ParseJson, and that
 * an ordered document dumps its members in insertion order with UTF-8 left unescaped.
 */
#include "platform/Json.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Engine_Json, OrderedKeepsInsertionOrderAndUtf8) {
    auto doc = ParseOrderedJson(R"({"keys":["b","a"],"values":["日本",1]})");
    ASSERT_TRUE(doc);
    (*doc)["added"] = true;
    EXPECT_EQ(doc->dump(), R"({"keys":["b","a"],"values":["日本",1],"added":true})");
}

TEST(Engine_Json, MalformedTextGivesNulloptAndAReason) {
    // A complete value followed by more text fails too, so the parsers must consume the whole
    // input, and "\xFF" fails because it is not valid UTF-8.
    for (const char* text : {"", "{", "{\"a\":}", "[1,2", "nul", "{} trailing", "\xFF"}) {
        std::string error;
        EXPECT_EQ(ParseJson(text, &error), std::nullopt) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(ParseOrderedJson(text), std::nullopt) << text;
    }
    // A BOM in front of the text is allowed.
    EXPECT_TRUE(ParseJson("\xEF\xBB\xBF{\"a\":1}"));
}

}  // namespace
}  // namespace eng
