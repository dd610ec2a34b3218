/*
 * Checks settings built up in layers: a shipped JSON text declares the keys, their types, secrets
 * and ranges, and then a user file, a key=value text or Set() may change values within those
 * declarations. The shipped layer has to load first, because the later ones are checked against
 * it. A refused change gives a reason and leaves the earlier values in place. Getters return the
 * caller's fallback when a key is missing or has another type.
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "platform/Resources.h"

namespace eng {
namespace {

using test::LogCapture;
using test::TestFolder;

// The values also fix the types: seed is an integer, volume a double, debugMode a bool. Only one
// of the two confidential keys is listed under "secrets", so that the other tests detection by
// name.
constexpr const char* kShipped = R"({
  "seed": 0, "language": "system", "dataDir": "", "backendLatencyFrames": 3, "debugMode": false,
  "volume": 0.5, "saveAesKey": "Tq6xDu4IqXg9Rs7D", "backendClientSecret": "hush",
  "secrets": ["saveAesKey"]
})";

Settings Shipped() {
    Settings s;
    std::string error;
    // EXPECT is used because ASSERT macros return without a value, which does not compile in a
    // function that returns Settings.
    EXPECT_TRUE(s.LoadShippedText(kShipped, &error)) << error;
    return s;
}

TEST(Engine_Settings, ShippedFileHasTheKeysToolsRelyOn) {
    Settings s;
    std::string error;
    ASSERT_TRUE(s.LoadShipped(ShippedSettingsPath(), &error)) << error;
    // The JSON type of each value picks the getter in the loop below, so write 10 for an integer
    // setting and "10" for a string.
    const std::pair<const char*, Json> expected[] = {
        {"seed", 0},
        {"language", "system"},
        {"dataDir", ""},
        {"backendLatencyFrames", 3},
        {"debugMode", false},
        {"saveAesKey", "Tq6xDu4IqXg9Rs7D"},
        {"saveAesIV", "Hs3vKw8YdNc5Ub1J"},
        {"saveMaker", "DefaultCompany"},
        {"saveProduct", "PuzzleGame"},
        {"rankingServerUrl", "http://127.0.0.1:8080/"},
        {"httpConnectTimeoutSeconds", 10},
        {"httpTotalTimeoutSeconds", 30},
        {"simulatedBilling", true},
        {"networkReachable", true},
        {"fontPath", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
    };
    std::string described = s.DescribeForLog();
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(s.Has(key)) << key;
        if (value.is_string()) {
            EXPECT_EQ(s.GetString(key), value.get<std::string>()) << key;
        } else if (value.is_boolean()) {
            EXPECT_EQ(s.GetBool(key), value.get<bool>()) << key;
        } else {
            // The fallback is -1 because 0 would let an unreadable seed pass as the expected 0.
            EXPECT_EQ(s.GetInt(key, -1), value.get<int64_t>()) << key;
        }
    }
    EXPECT_EQ(described.find("Tq6xDu4IqXg9Rs7D"), std::string::npos);
    EXPECT_EQ(described.find("Hs3vKw8YdNc5Ub1J"), std::string::npos);
    // "secrets" and "ranges" steer the loading and do not become settings themselves.
    EXPECT_FALSE(s.Has("secrets"));
    EXPECT_FALSE(s.Has("ranges"));
}

TEST(Engine_Settings, ValuesOutsideARangeAreNamedErrors) {
    constexpr const char* kRanged = R"({"backendLatencyFrames": 3, "timeout": 10, "seed": 0,
        "ranges": {"backendLatencyFrames": [0, 600], "timeout": [0.1, 300]}})";
    // The shipped file declares the same bounds for the latency.
    Settings game;
    std::string error;
    ASSERT_TRUE(game.LoadShipped(ShippedSettingsPath(), &error)) << error;
    Settings s;
    ASSERT_TRUE(s.LoadShippedText(kRanged, &error)) << error;
    // Both objects must enforce the same bounds, one loaded from the file on disk and one from the
    // text above.
    for (Settings* settings : {&game, &s}) {
        // The values go from just outside (-1, 601) through the 32-bit maximum to
        // 18446744073709551615, which is too big even for a signed 64-bit integer. Even that one
        // must get the range message, not wrap round into the range.
        for (const char* bad :
             {"backendLatencyFrames=-1", "backendLatencyFrames=1000000000000", "backendLatencyFrames=2147483647",
              "backendLatencyFrames=601", "backendLatencyFrames=18446744073709551615"}) {
            EXPECT_FALSE(settings->Apply(bad, &error)) << bad;
            EXPECT_NE(error.find("\"backendLatencyFrames\" must be from 0 to 600"), std::string::npos) << error;
        }
        // Both bounds are inclusive.
        for (const char* good : {"backendLatencyFrames=0", "backendLatencyFrames=600"})
            EXPECT_TRUE(settings->Apply(good, &error)) << good << ": " << error;
    }
    EXPECT_EQ(s.GetInt("backendLatencyFrames"), 600);
    // The bounds may be fractions even though the setting is an integer: 0 lies below 0.1.
    EXPECT_FALSE(s.Apply("timeout=0", &error));
    EXPECT_NE(error.find("\"timeout\""), std::string::npos) << error;
    EXPECT_TRUE(s.Apply("timeout=300", &error)) << error;
    // Unranged keys take any value of their type.
    EXPECT_TRUE(s.Apply("seed=-5", &error)) << error;

    // A user file or a Set() out of range changes nothing.
    EXPECT_FALSE(s.LoadUserText(R"({"seed": 1, "backendLatencyFrames": -1})", &error));
    EXPECT_NE(error.find("\"backendLatencyFrames\""), std::string::npos) << error;
    EXPECT_FALSE(s.Set("backendLatencyFrames", OrderedJson(5000), &error));
    // These are still the values from Apply(). The refused user text also held a valid seed of 1,
    // which must not have been taken over.
    EXPECT_EQ(s.GetInt("backendLatencyFrames"), 600);
    EXPECT_EQ(s.GetInt("seed"), -5);
}

TEST(Engine_Settings, BrokenRangesInTheShippedFileAreRefused) {
    // In order: a range for an unknown key, a range on a string, a lower bound above the upper, a
    // single bound, a shipped value outside its own range, and ranges that are not an object.
    for (const char* text : {R"({"a": 1, "ranges": {"b": [0, 1]}})", R"({"a": "x", "ranges": {"a": [0, 1]}})",
                             R"({"a": 1, "ranges": {"a": [2, 0]}})", R"({"a": 1, "ranges": {"a": [0]}})",
                             R"({"a": 5, "ranges": {"a": [0, 1]}})", R"({"a": 1, "ranges": [0, 1]})"}) {
        Settings s;
        std::string error;
        EXPECT_FALSE(s.LoadShippedText(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(Engine_Settings, UserFileThenCommandLineOverride) {
    TestFolder dir;
    // The volume is written as an integer on purpose: a double setting accepts it and reads it
    // back as 1.0.
    dir.Write("user.json", R"({"language": "ja", "seed": 7, "volume": 1})");
    Settings s = Shipped();
    std::string error;
    ASSERT_TRUE(s.LoadUser(dir / "user.json", &error)) << error;
    EXPECT_EQ(s.GetString("language"), "ja");
    EXPECT_EQ(s.GetInt("seed"), 7);
    EXPECT_EQ(s.GetDouble("volume"), 1.0);

    // The seed needs more than 32 bits, booleans ignore case, and only the first "=" splits key
    // from value, so dataDir becomes "/tmp/a=b".
    for (const char* set : {"seed=12345678901234", "debugMode=TRUE", "language=en", "dataDir=/tmp/a=b", "volume=0.25",
                            "backendLatencyFrames=0"})
        ASSERT_TRUE(s.Apply(set, &error)) << set << ": " << error;
    EXPECT_EQ(s.GetInt("seed"), 12345678901234);
    EXPECT_TRUE(s.GetBool("debugMode"));
    EXPECT_EQ(s.GetString("language"), "en");
    EXPECT_EQ(s.GetString("dataDir"), "/tmp/a=b");
    EXPECT_EQ(s.GetDouble("volume"), 0.25);
    EXPECT_EQ(s.GetInt("backendLatencyFrames"), 0);
    ASSERT_TRUE(s.Set("language", "ja", &error)) << error;
    EXPECT_EQ(s.GetString("language"), "ja");
}

TEST(Engine_Settings, UnknownKeysAndWrongTypesAreNamedErrors) {
    Settings s = Shipped();
    struct Case {
        const char* set;
        const char* mentions;
    };
    // "secrets" counts as unknown because it is no setting. An empty key and a missing "=" both
    // get the hint about the key=value form, while "seed=" has that form but no integer in it.
    const Case cases[] = {
        {"sead=1", "\"sead\""},  {"secrets=x", "\"secrets\""}, {"seed=abc", "\"seed\""},
        {"seed=1.5", "integer"}, {"debugMode=yes", "bool"},    {"volume=fast", "\"volume\""},
        {"=3", "key=value"},     {"seed", "key=value"},        {"seed=", "\"seed\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(s.Apply(c.set, &error)) << c.set;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.set << " -> " << error;
    }

    // A bad user file changes nothing, even the keys before the bad one.
    std::string error;
    EXPECT_FALSE(s.LoadUserText(R"({"language": "ja", "typo": 1})", &error));
    EXPECT_NE(error.find("\"typo\""), std::string::npos) << error;
    // JSON values must already have the right type: the string "7" is refused here, although
    // Apply() reads numbers from text.
    EXPECT_FALSE(s.LoadUserText(R"({"language": "ja", "seed": "7"})", &error));
    EXPECT_NE(error.find("\"seed\""), std::string::npos) << error;
    EXPECT_FALSE(s.LoadUserText("[1]", &error));
    EXPECT_FALSE(s.LoadUser("/nonexistent/user.json", &error));
    EXPECT_NE(error.find("/nonexistent/user.json"), std::string::npos) << error;
    // Files that would block or never end are not settings files.
    for (const char* odd : {"/dev/zero", "/dev/null"}) {
        // Reading /dev/zero would never end and /dev/null would look like an empty file, so the
        // refusal must come from the kind of file, not from parsing.
        EXPECT_FALSE(s.LoadUser(odd, &error)) << odd;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    // Still the shipped values, although "language" stood before the bad key in two of the texts.
    EXPECT_EQ(s.GetString("language"), "system");
    EXPECT_EQ(s.GetInt("seed"), 0);
}

TEST(Engine_Settings, BrokenShippedFilesAreRefused) {
    // In order: a nested object, an array and a null as values, a secret naming an unknown key,
    // secrets that are not a list, a top level that is not an object, and malformed text.
    for (const char* text : {R"({"a": {"nested": 1}})", R"({"a": [1]})", R"({"a": null})",
                             R"({"a": 1, "secrets": ["b"]})", R"({"a": 1, "secrets": "a"})", "[]", "{"}) {
        Settings s;
        std::string error;
        EXPECT_FALSE(s.LoadShippedText(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(Engine_Settings, SecretsAreMaskedInTheDescription) {
    Settings s = Shipped();
    EXPECT_TRUE(s.IsSecret("saveAesKey"));
    // Not listed, caught by its name.
    EXPECT_TRUE(s.IsSecret("backendClientSecret"));
    // Neither this key nor the next is in the shipped text, so the name alone decides. The odd
    // spelling in the next one has to match as well.
    EXPECT_TRUE(s.IsSecret("saveAesIV"));
    EXPECT_TRUE(s.IsSecret("gs2Passward"));
    EXPECT_FALSE(s.IsSecret("language"));

    std::string text = s.DescribeForLog();
    // Settings appear in file order, with strings in quotes and numbers bare.
    EXPECT_NE(text.find("seed=0, language=\"system\""), std::string::npos) << text;
    EXPECT_NE(text.find("saveAesKey=***"), std::string::npos) << text;
    EXPECT_NE(text.find("backendClientSecret=***"), std::string::npos) << text;
    // Searching for just the first characters also catches a key that is shortened instead of
    // masked.
    EXPECT_EQ(text.find("Tq7m"), std::string::npos) << text;
    EXPECT_EQ(text.find("hush"), std::string::npos) << text;

    // Bytes that are no UTF-8, from the command line, are shown replaced (found by the fuzzer).
    ASSERT_TRUE(s.Apply("language=ed\xff\xff", nullptr));
    // Each bad byte becomes one U+FFFD, which is EF BF BD in UTF-8, and the valid "ed" before them
    // stays.
    EXPECT_NE(s.DescribeForLog().find("language=\"ed\xEF\xBF\xBD\xEF\xBF\xBD\""), std::string::npos);
}

TEST(Engine_Settings, GettersFallBackOnMissingOrMistypedKeys) {
    Settings s = Shipped();
    LogCapture log;
    EXPECT_EQ(s.GetInt("language", 5), 5);
    EXPECT_EQ(s.GetString("seed", "x"), "x");
    EXPECT_EQ(s.GetBool("nothing", true), true);
    // 0.5 is not cut down to 0: a fractional value counts as the wrong type. The other way round,
    // an integer read as a double on the next line is fine and logs nothing, which leaves four
    // errors from five calls.
    EXPECT_EQ(s.GetInt("volume", 9), 9);
    EXPECT_EQ(s.GetDouble("backendLatencyFrames"), 3.0);
    EXPECT_EQ(log.errors.size(), 4u);
    EXPECT_TRUE(log.ErrorMentions("\"nothing\""));
}

TEST(Engine_Settings, GameSettingsStartFromTheShippedFile) {
    EXPECT_EQ(GameSettings().GetString("rankingServerUrl"), "http://127.0.0.1:8080/");
    // Keys() does not sort: in alphabetical order "backendLatencyFrames" would come before "seed".
    EXPECT_EQ(GameSettings().Keys().front(), "seed");
}

}  // namespace
}  // namespace eng
