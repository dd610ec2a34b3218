/*
 * Feeds small CSV texts to Localize and checks which text a key gives under each language, then
 * looks up the keys named by the shipped tables, and last checks the widgets that swap a layout's
 * text and picture. The path is load, set the language, look up, then count the errors caught by
 * the log. The loaded table and UserData::language are static state shared by the tests, so a test
 * must set the language before it reads a text.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CapturedLog.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/tables/Item.h"
#include "foundation/tables/Localize.h"
#include "foundation/tables/Stage.h"
#include "foundation/tables/StageEvent.h"
#include "foundation/ui/ImageLanguage.h"
#include "foundation/ui/TextLanguage.h"
#include "render/Sprite.h"

namespace {

struct Foundation_Localize : ::testing::Test {
    CapturedLog log;

    // Table and language both outlive the fixture object. Left as they were, they would decide
    // what the next test reads.
    void TearDown() override {
        Localize::Release();
        UserData::language = SystemLanguage::English;
    }
    static void Speak(SystemLanguage language) { UserData::language = language; }
};

TEST_F(Foundation_Localize, TextsFollowTheLanguageAndUnknownKeysAreEmpty) {
    // The doubled backslash reaches the parser as a backslash and an n inside the field, and must
    // come back as a real line break. The single \n ends the row.
    Localize::LoadFromCsv(
        "Key,J_Text,E_Text\n"
        "HELLO,こんにちは,Hello\n"
        "TWO,一行目\\n二行目,first\\nsecond\n"
        "HELLO,もう一度,Again\n");
    struct Case {
        SystemLanguage language;
        std::string key;
        std::string expected;
    };
    // "hello" and "HELLO " find nothing because keys compare exactly: case is not folded and a
    // trailing space is not trimmed.
    const Case cases[] = {
        {SystemLanguage::Japanese, "HELLO", "こんにちは"},
        {SystemLanguage::English, "HELLO", "Hello"},
        {SystemLanguage::Japanese, "TWO", "一行目\n二行目"},
        {SystemLanguage::English, "TWO", "first\nsecond"},
        {SystemLanguage::English, "hello", ""},
        {SystemLanguage::English, "HELLO ", ""},
        {SystemLanguage::Japanese, "MISSING", ""},
    };
    for (const Case& c : cases) {
        Speak(c.language);
        EXPECT_EQ(Localize::GetText(c.key), c.expected) << c.key;
    }
    EXPECT_EQ(log.ErrorsWith("\"HELLO\" appears again"), 1) << "the first row wins, the slip is logged";
    // The loop has already asked for MISSING, so this is the second miss on the same key. The
    // count below must still be 1.
    EXPECT_EQ(Localize::GetText("MISSING"), "");
    EXPECT_EQ(log.ErrorsWith("no row for the key \"MISSING\""), 1) << "an unknown key is logged once";
}

TEST_F(Foundation_Localize, TextsOfOneLanguageAndNumbersPutIn) {
    Localize::LoadFromCsv(
        "Key,J_Text,E_Text\n"
        "LEVEL,レベル{0},LEVEL {0}\n"
        "TWICE,{0}と{0},{0} and {0}\n");
    Speak(SystemLanguage::English);
    // Passing true picks the Japanese column although the language is English at this point.
    EXPECT_EQ(Localize::GetText("LEVEL", true), "レベル{0}") << "the language asked for, not the player's";
    EXPECT_EQ(Localize::Format("LEVEL", "12"), "LEVEL 12");
    // The value is itself a placeholder. Both {0} marks are replaced by {0}, so the result looks
    // like the template; a replacement that searched its own output again would never finish.
    EXPECT_EQ(Localize::Format("TWICE", "{0}"), "{0} and {0}") << "a value is put in once, never read again";
    Speak(SystemLanguage::Japanese);
    EXPECT_EQ(Localize::Format("LEVEL", "3"), "レベル3");
    EXPECT_EQ(Localize::Format("NONE", "3"), "");
}

TEST_F(Foundation_Localize, BrokenRowsAreSkippedAndLogged) {
    Localize::LoadFromCsv(
        "Key,J_Text,E_Text\n"
        "A,あ,a\n"
        "B,only two\n"
        ",empty,key\n"
        "C,し,c\n");
    // A and C stay. B has two of the three fields and the row after it has an empty key, so two
    // rows are dropped with one error each.
    EXPECT_EQ(Localize::LocalizeData().localizeDataList.size(), 2u);
    EXPECT_EQ(Localize::GetText("C"), "c");
    // Counted before the next load, whose missing columns can add errors of their own.
    EXPECT_EQ(log.Errors().size(), 2u) << log.ErrorText();
    // A table without its columns is empty, not a crash.
    Localize::LoadFromCsv("Key,Text\nA,a\n");
    EXPECT_EQ(Localize::GetText("A"), "");
}

// Every key the shipped tables name has both texts, so no screen shows an empty label.
TEST_F(Foundation_Localize, TheShippedTableCoversEveryKeyTheTablesUse) {
    // A set, so a key shared by several rows is checked once per language.
    std::set<std::string> keys;
    for (const auto& row : Stage::Data().dataList) keys.insert(row.stageNameKey);
    for (const auto& row : Item::Data().dataList) {
        keys.insert(row.itemNameKey);
        keys.insert(row.itemDescriotionKey);
    }
    for (const auto& row : StageEvent::Data().dataList) keys.insert(row.localizeKey);
    // Without keys the loop below would pass without checking anything.
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) {
        Speak(SystemLanguage::Japanese);
        EXPECT_NE(Localize::GetText(key), "") << key;
        Speak(SystemLanguage::English);
        EXPECT_NE(Localize::GetText(key), "") << key;
    }
    EXPECT_EQ(log.Errors().size(), 0u) << log.ErrorText();
    // The fixture's TearDown releases only Localize, so the three other tables read here are
    // released by hand.
    Stage::Release();
    Item::Release();
    StageEvent::Release();
}

TEST_F(Foundation_Localize, LayoutTextsAndPicturesSwitchOnceOnANonJapaneseDevice) {
    for (SystemLanguage language : {SystemLanguage::Japanese, SystemLanguage::English}) {
        Speak(language);
        // A new world per language, so the widgets start fresh and have not yet made their one
        // switch.
        eng::World world;
        eng::Object* label = world.CreateObject("Label");
        auto* text = label->AddComponent<eng::Text>();
        text->text = "ようこそ";
        text->fontSize = 56;
        auto* english = label->AddComponent<TextLanguage>();
        english->englishText = "Welcome";

        eng::Object* picture = world.CreateObject("Picture");
        auto* image = picture->AddComponent<eng::Image>();
        eng::SpritePtr japanese = eng::MakeSolidSprite(eng::Color::White(), 2, 2);
        eng::SpritePtr englishSprite = eng::MakeSolidSprite(eng::Color::Black(), 2, 2);
        image->sprite = japanese;
        picture->AddComponent<ImageLanguage>()->englishSprite = englishSprite;

        world.Step();
        const bool ja = language == SystemLanguage::Japanese;
        EXPECT_EQ(text->text, ja ? "ようこそ" : "Welcome");
        EXPECT_EQ(text->fontSize, ja ? 56 : 40) << "40 points unless the layout says otherwise";
        EXPECT_EQ(image->sprite, ja ? japanese : englishSprite);

        // Only once: a change of language later in the run reaches new screens only.
        Speak(ja ? SystemLanguage::English : SystemLanguage::Japanese);
        // Going inactive and active again would repeat a switch that was tied to enabling. The
        // text must still be the one chosen under the first language.
        label->SetActive(false);
        label->SetActive(true);
        world.Step();
        EXPECT_EQ(text->text, ja ? "ようこそ" : "Welcome");
    }
}

TEST_F(Foundation_Localize, MissingWidgetsLeaveTheLayoutAlone) {
    Speak(SystemLanguage::English);
    eng::World world;
    // This object has no Text to write to; the step below must get past it without one.
    world.CreateObject("Bare")->AddComponent<TextLanguage>()->englishText = "x";
    eng::Object* picture = world.CreateObject("Picture");
    auto* image = picture->AddComponent<eng::Image>();
    eng::SpritePtr japanese = eng::MakeSolidSprite(eng::Color::White(), 2, 2);
    image->sprite = japanese;
    picture->AddComponent<ImageLanguage>();
    world.Step();
    EXPECT_EQ(image->sprite, japanese) << "no English picture set: the layout's stays";
    EXPECT_EQ(log.ErrorsWith("no English picture"), 1);
}

}  // namespace
