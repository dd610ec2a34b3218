/*
 * Checks how a script becomes commands, from text to checked parameters, without playing it.
 * ADVReader cuts the text into records of a keyword and raw fields, ConvertCommand turns the
 * keyword into a command, and DecodeADVLine checks the fields and converts them. Blanks survive
 * the first stage and are dropped only later, around keywords, numbers and truth values, while
 * text keys keep them. The last test covers TypingSteps, which decides how much of a text is
 * visible after each typing beat.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturedLog.h"
#include "foundation/SaveSandbox.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "story/StoryFixture.h"
#include "story/player/ADVController.h"
#include "story/script/ADVLine.h"
#include "story/script/ADVReader.h"

namespace {

using Params = std::vector<std::string>;

// The expected records hold the keyword apart from its fields, so a line with n commas has n
// fields, including empty ones.
struct ParseCase {
    const char* name;
    std::string text;
    std::vector<ADVCommandData> lines;
};

TEST(Story_Script, TextIsCutIntoLinesAtEveryLineEndAndIntoFieldsAtEveryComma) {
    // Records are cut with no knowledge of the command: keywords, field counts and values are not
    // judged here. Only a line of length zero is dropped, so the empty piece between CR and LF, or
    // after a final line end, leaves no record.
    const std::vector<ParseCase> cases = {
        {"three fields", "CHSET,0,pic,1", {{"CHSET", {"0", "pic", "1"}}}},
        {"a comma at the end adds an empty field", "CHSET,0,pic,1,", {{"CHSET", {"0", "pic", "1", ""}}}},
        {"empty fields count", "BGCOLOR,,1,,", {{"BGCOLOR", {"", "1", "", ""}}}},
        {"nothing is trimmed", " TEXT, k ,x", {{" TEXT", {" k ", "x"}}}},
        {"LF, CR and CRLF end lines", "A\nB\rC\r\nD", {{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}},
        {"a final line end gives no extra record", "A\nB\n", {{"A", {}}, {"B", {}}}},
        {"so does a final CRLF", "A\r\n", {{"A", {}}}},
        {"empty lines are skipped", "\n\nA\r\n\r\n\rB", {{"A", {}}, {"B", {}}}},
        {"a line of blanks is a record", "A\n  \nB", {{"A", {}}, {"  ", {}}, {"B", {}}}},
        {"a leading comma makes an empty keyword", ",x", {{"", {"x"}}}},
        {"nothing at all", "", {}},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(ADVReader::Parse(c.text), c.lines) << c.name;
}

TEST(Story_Script, AScriptIsReadFromItsResourceAndAMissingOneIsNoList) {
    SaveSandbox sandbox;
    StoryAssets assets;
    // The literal is split after the byte-order mark because a hex escape takes in all hex digits
    // that follow, and the C of CHSET is one.
    assets.Script("two.txt",
                  "\xEF\xBB\xBF"
                  "CHSET,0,pic,1\nEND");
    // A script of nothing but line ends exists and has no records, which differs from a script
    // that cannot be found: the first gives an empty list, the second no list.
    assets.Script("empty.txt", "\n\r\n");
    ADVReader reader;

    auto two = reader.Read("two");
    ASSERT_TRUE(two.has_value());
    ASSERT_EQ(two->size(), 2u);
    EXPECT_EQ((*two)[0].command, "CHSET") << "the byte-order mark is not part of the first keyword";
    EXPECT_EQ((*two)[1].command, "END");

    auto empty = reader.Read("empty");
    ASSERT_TRUE(empty.has_value()) << "an empty script is a list";
    EXPECT_TRUE(empty->empty());

    // Missing, and ids that are no plain name: no list, and the red line names what was asked.
    for (const std::string id : {"no_such_story", "", "../CsvData/StageData", "/etc/passwd", "a\\b", "a//b"}) {
        // The reset empties the list and restarts the numbering, so each id's message is expected
        // with the prefix #1#.
        Loggeer::ResetForTest();
        EXPECT_FALSE(reader.Read(id).has_value()) << id;
        ASSERT_FALSE(Loggeer::logList.empty()) << id;
        EXPECT_EQ(Loggeer::logList.back(), "#1# <color=red>そんなもの無いよ ADVData/" + id + "</color>") << id;
    }
    EXPECT_TRUE(reader.Read("adv_001").has_value()) << "the shipped first story";
}

TEST(Story_Script, KeywordsNameCommandsExactlyAndAnUnknownOneLogsOnce) {
    struct Case {
        const char* keyword;
        ADVCommand command;
        bool logged;
    };
    // Blanks around a keyword are ignored, but case and spelling must match and a number is not
    // accepted in place of a name. ERROR is a keyword of its own, so writing it gives the same
    // command as an unknown word but without a log entry.
    const std::vector<Case> cases = {
        {"CHSET", ADVCommand::CHSET, false},
        {" CHSET\t", ADVCommand::CHSET, false},
        {"TEXTDISP", ADVCommand::TEXTDISP, false},
        {"END", ADVCommand::END, false},
        {"ERROR", ADVCommand::ERROR, false},
        {"chset", ADVCommand::ERROR, true},
        {"14", ADVCommand::ERROR, true},
        {"CHSET0", ADVCommand::ERROR, true},
        {"", ADVCommand::ERROR, true},
        {"   ", ADVCommand::ERROR, true},
    };
    for (const Case& c : cases) {
        // A new capture per keyword, so the count covers this conversion alone.
        CapturedLog log;
        EXPECT_EQ(ADVController::ConvertCommand(c.keyword), c.command) << "\"" << c.keyword << "\"";
        EXPECT_EQ(log.ErrorsWith(std::string("未定義のコマンド : ") + c.keyword), c.logged ? 1 : 0)
            << "\"" << c.keyword << "\"";
    }
}

TEST(Story_Script, ParametersAreCheckedBeforeALineRuns) {
    struct Case {
        const char* name;
        ADVCommand command;
        Params param;
        bool ok;
    };
    // Slots and positions run from 0 to 2, while CHSORT's order may be negative. Too few fields
    // fail and extra ones are ignored. Numbers must be finite: 1e999 is beyond the range of a
    // double and fails like inf and nan.
    const std::vector<Case> cases = {
        {"blanks around numbers", ADVCommand::CHSET, {" 0", "kao_body", " 2 "}, true},
        {"slot 3", ADVCommand::CHSET, {"3", "kao_body", "1"}, false},
        {"slot -1", ADVCommand::CHDEL, {"-1"}, false},
        {"position 3", ADVCommand::CHMOVE, {"0", "3"}, false},
        {"position missing", ADVCommand::CHSET, {"0", "kao_body"}, false},
        {"a decimal slot", ADVCommand::CHDISP, {"0.5", "True"}, false},
        {"truth in any case", ADVCommand::CHDISP, {"1", " tRUE "}, true},
        {"1 is no truth value", ADVCommand::TEXTDISP, {"1"}, false},
        {"negative seconds are a number", ADVCommand::WAIT, {" -2.5 "}, true},
        {"inf", ADVCommand::WAIT, {"inf"}, false},
        {"nan", ADVCommand::VIVE, {"nan"}, false},
        {"too large", ADVCommand::WAIT, {"1e999"}, false},
        {"a comma decimal", ADVCommand::BGFADE, {"True", "0;5"}, false},
        {"colour", ADVCommand::CHCOLOR, {"2", "1", "0.5", "0", "1"}, true},
        {"colour without alpha", ADVCommand::BGCOLOR, {"1", "0.5", "0"}, false},
        {"order", ADVCommand::CHSORT, {"0", "-3"}, true},
        {"extra fields are ignored", ADVCommand::CHDEL, {"1", "junk", ""}, true},
        {"text keys as written", ADVCommand::TEXT, {" k", ""}, true},
        {"TEXT needs its line", ADVCommand::TEXT, {"ADV_NAME_KAO"}, false},
        {"END takes nothing", ADVCommand::END, {}, true},
    };
    for (const Case& c : cases) {
        // Empty at the start of each case, so text in it afterwards comes from this call: a reason
        // is written exactly when decoding fails.
        std::string why;
        auto line = DecodeADVLine(c.command, c.param, &why);
        EXPECT_EQ(line.has_value(), c.ok) << c.name << ": " << why;
        EXPECT_EQ(why.empty(), c.ok) << c.name;
    }
    // The reason is optional; a null pointer is accepted. CHSET puts its first field in slot, its
    // second in name and its position in number.
    auto set = DecodeADVLine(ADVCommand::CHSET, {" 1", "kao_body", "2"}, nullptr);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->slot, 1);
    EXPECT_EQ(set->number, 2);
    EXPECT_EQ(set->name, "kao_body");
    auto text = DecodeADVLine(ADVCommand::TEXT, {" k", "line"}, nullptr);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->key, " k") << "a blank after the comma belongs to the key";
}

// Each entry is the number of bytes of the text to show at that step, so the last one is the full
// length. Two kana of three bytes each give 3 and 6.
TEST(Story_Script, TypingStepsNeverShowHalfACharacter) {
    // Per UTF-16 unit: one for "a", one for each kana, two for the emoji (nothing new after the
    // first), one for a line break and one for a byte that starts no character.
    EXPECT_EQ(ADVController::TypingSteps("a"), (std::vector<size_t>{1}));
    EXPECT_EQ(ADVController::TypingSteps("あい"), (std::vector<size_t>{3, 6}));
    // After "a" the emoji takes two steps: the first still shows 1 byte, the second adds all four
    // and shows 5, then "b" makes 6. The literal is split because b would be read as part of the
    // hex escape.
    EXPECT_EQ(ADVController::TypingSteps("a\xF0\x9F\x98\x80"
                                         "b"),
              (std::vector<size_t>{1, 1, 5, 6}));
    EXPECT_EQ(ADVController::TypingSteps("a\nb"), (std::vector<size_t>{1, 2, 3}));
    EXPECT_EQ(ADVController::TypingSteps("\xFF"
                                         "a"),
              (std::vector<size_t>{1, 2}));
    // Bytes that form no complete character count one step each, so broken text is still typed to
    // its end.
    EXPECT_EQ(ADVController::TypingSteps("\xE3\x81"), (std::vector<size_t>{1, 2})) << "a cut-off character";
    EXPECT_TRUE(ADVController::TypingSteps("").empty());
}

}  // namespace
