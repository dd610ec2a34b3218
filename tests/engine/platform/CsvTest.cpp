/*
 * Feeds literal CSV text to ParseCsv and checks the header, the fields and the line number kept
 * with each row, then checks the parsers that turn one field into a number, a flag or a list.
 * ParseCsv reports a broken file through an empty result plus a message with a line, while the
 * field parsers return just an empty optional. Row width is left for the caller to judge.
 */
#include "platform/Csv.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using Fields = std::vector<std::string>;

TEST(Engine_Csv, QuotingLineBreaksAndLineNumbers) {
    // Lines as the parser counts them: 1 header, 2 title, 3 blank, 4 and 5 the quoted break, 6
    // last, 7 spaces, 8 tail. The BOM must not end up in the first column name.
    const std::string text =
        "\xEF\xBB\xBF"
        "Key,J_Text,E_Text\r\n"
        "title,\"タイトル, 1\",\"Say \"\"hi\"\"\"\r\n"
        "\r\n"
        "multi,\"line one\r\nline two\",\r\n"
        "last,x,\"\"\r\n"
        "   \n"
        "tail,\"q\" ,end";
    std::string error;
    auto table = ParseCsv(text, &error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->header, (Fields{"Key", "J_Text", "E_Text"}));
    ASSERT_EQ(table->rows.size(), 4u);
    EXPECT_EQ(table->rows[0].fields, (Fields{"title", "タイトル, 1", "Say \"hi\""}));
    // The CRLF inside the quotes comes back as a bare \n, and the trailing comma yields a third,
    // empty field.
    EXPECT_EQ(table->rows[1].fields, (Fields{"multi", "line one\nline two", ""}));
    EXPECT_EQ(table->rows[2].fields, (Fields{"last", "x", ""}));
    // Blanks between a closing quote and the comma are dropped, whereas other text there is an
    // error.
    EXPECT_EQ(table->rows[3].fields, (Fields{"tail", "q", "end"}));
    // The line where each row starts, counting the blank lines and the break inside the quotes.
    EXPECT_EQ(table->rows[0].line, 2);
    EXPECT_EQ(table->rows[1].line, 4);
    EXPECT_EQ(table->rows[2].line, 6);
    EXPECT_EQ(table->rows[3].line, 8);
    EXPECT_EQ(table->ColumnIndex("E_Text"), 2);
    EXPECT_EQ(table->ColumnIndex("e_text"), -1);
}

TEST(Engine_Csv, RowsOfAnyWidthAreKeptForTheLoader) {
    auto table = ParseCsv("a,b\n1\n1,2,3\n,\n");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rows.size(), 3u);
    EXPECT_EQ(table->rows[0].fields, (Fields{"1"}));
    EXPECT_EQ(table->rows[1].fields, (Fields{"1", "2", "3"}));
    // A lone comma is a row of two empty fields, not a blank line to skip.
    EXPECT_EQ(table->rows[2].fields, (Fields{"", ""}));
}

TEST(Engine_Csv, BrokenQuotesFailWithTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"a,b\n1,2\n3,\"open\nstill open", "line 3: quoted field never closed"},
        {"a,b\n1,\"x\"y", "line 2: text after a closing quote"},
        {"a,b\n1,x\"y\"", "line 2: quote inside an unquoted field"},
        {"", "line 1: no header row"},
        {"\n\r\n", "line 1: no header row"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ParseCsv(c.text, &error), std::nullopt) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(Engine_Csv, FieldParsers) {
    EXPECT_EQ(ParseInt("42"), 42);
    EXPECT_EQ(ParseInt(" -7 "), -7);
    EXPECT_EQ(ParseInt("+3"), 3);
    // 99999999999 does not fit a 32-bit int and is refused rather than wrapped or clamped.
    for (const char* bad : {"", " ", "4x", "1.5", "+-1", "99999999999", "0x10"})
        EXPECT_EQ(ParseInt(bad), std::nullopt) << bad;

    EXPECT_EQ(ParseFloat("1.5"), 1.5f);
    EXPECT_EQ(ParseFloat("-0.25"), -0.25f);
    EXPECT_EQ(ParseFloat("2"), 2.0f);
    for (const char* bad : {"", "1.5s", "inf", "nan", "1e999", "."}) EXPECT_EQ(ParseFloat(bad), std::nullopt) << bad;

    for (const char* yes : {"true", "TRUE", "True", "1", " true "}) EXPECT_EQ(ParseBool(yes), true) << yes;
    for (const char* no : {"false", "False", "0"}) EXPECT_EQ(ParseBool(no), false) << no;
    for (const char* bad : {"", "yes", "2", "t"}) EXPECT_EQ(ParseBool(bad), std::nullopt) << bad;

    // An empty list is a valid value, unlike an empty number. Once there is a separator, both
    // sides need a number, so "1;" fails.
    EXPECT_EQ(ParseIntList(""), std::vector<int>{});
    EXPECT_EQ(ParseIntList(" "), std::vector<int>{});
    EXPECT_EQ(ParseIntList("5"), std::vector<int>{5});
    EXPECT_EQ(ParseIntList("1;2; 30"), (std::vector<int>{1, 2, 30}));
    for (const char* bad : {"1;;2", "1;", ";1", "1,2", "a;1"}) EXPECT_EQ(ParseIntList(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace eng
