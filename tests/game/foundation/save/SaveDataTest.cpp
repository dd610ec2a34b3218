/*
 * Exercises the save store through its public calls. Values set under text keys stay in memory
 * until Save() writes them as one enciphered Base64 line, and the first access after a restart
 * reads that file back. Several tests therefore write chosen bytes to the save path before they
 * touch the store, then look at the keys, the logged errors and the other files in the folder. A
 * file that cannot be read is renamed and kept, and the store starts empty.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "SaveSandbox.h"
#include "foundation/save/Crypt.h"
#include "foundation/save/RecordJson.h"
#include "foundation/save/SaveData.h"
#include "foundation/save/UserDataBank.h"
#include "platform/Crypto.h"

namespace {

// The UTF-8 byte order mark, which stands in front of the Base64 text in the file.
const std::string kBom = "\xEF\xBB\xBF";

// A record of one member, so the whole file can be checked against a fixed vector.
struct NameRecord {
    std::string userName;
};
// Starting from a fresh object drops whatever j held, so the text has exactly this one member.
void to_json(eng::OrderedJson& j, const NameRecord& r) {
    j = eng::OrderedJson::object();
    j["userName"] = r.userName;
}
void from_json(const eng::OrderedJson& j, NameRecord& r) { RecordJson::Read(j, "userName", r.userName); }

struct Foundation_SaveData : ::testing::Test {
    SaveSandbox sandbox;

    // A file as Save() would write it, around any plaintext.
    static std::string FileOf(const std::string& plain) { return kBom + *Crypt::Encrypt(plain) + "\n"; }
};

TEST_F(Foundation_SaveData, WritesTheFileToTheByteAndReadsItBackInOrder) {
    // With this one key and this one member the plaintext is exactly the text of the openssl
    // vector, so the whole file can be compared.
    SaveData::SetClass("UserDataSave", NameRecord{"abc"});
    ASSERT_TRUE(SaveData::Save());
    // The same bytes as openssl over {"keys":["UserDataSave"],"values":["{\"userName\":\"abc\"}"]}.
    EXPECT_EQ(SaveSandbox::Read(sandbox.SaveFile()),
              kBom + "VwWB/2OsAbBrBKEnZUvJVK3HbnFlp+EKZcb4w0QvlpyDYIV52tOJqvqbiAJNnxfJxlPPlOPGYaqTlVvOlbg7cw==\n");

    // One key is new and the other is set a second time, so the order check after the restart
    // covers both an added key and a replaced one.
    SaveData::SetString("BuyStateData", R"({"name":"set1","itemValue":3})");
    SaveData::SetClass("UserDataSave", NameRecord{"second"});
    ASSERT_TRUE(SaveData::Save());
    const std::string bytes = SaveSandbox::Read(sandbox.SaveFile());
    EXPECT_EQ(bytes.substr(0, 3), kBom);
    EXPECT_EQ(bytes.back(), '\n');
    // MIME-style encoders break lines at 76 characters. The single newline counted here is the one
    // that ends the file.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1) << "the Base64 is one line";

    // Drops the store in memory, so the values checked below can only come from the file.
    sandbox.Restart();
    EXPECT_EQ(SaveData::Keys(), (std::vector<std::string>{"UserDataSave", "BuyStateData"}))
        << "a key keeps the place it was first set at";
    EXPECT_EQ(SaveData::GetClass<NameRecord>("UserDataSave")->userName, "second");
    EXPECT_EQ(SaveData::GetString("BuyStateData"), R"({"name":"set1","itemValue":3})");
    EXPECT_TRUE(sandbox.OtherFiles().empty()) << "no temporary or set-aside file is left";
}

TEST_F(Foundation_SaveData, TheDocumentKeepsInsertionOrder) {
    EXPECT_EQ(SaveData::Database().ToJson(), R"({"keys":[],"values":[]})");
    SaveData::SetString("b", "1");
    SaveData::SetString("a", "2");
    SaveData::SetString("c", "3");
    // Setting b again replaces 1 with 4 in its old place. Then a is removed and set anew, which
    // puts it at the end: b, c, a with 4, 3, 5.
    SaveData::SetString("b", "4");
    SaveData::Remove("a");
    SaveData::SetString("a", "5");
    EXPECT_EQ(SaveData::Database().ToJson(), R"({"keys":["b","c","a"],"values":["4","3","5"]})");
}

TEST_F(Foundation_SaveData, ZeroPaddingIsStrippedBeforeParsing) {
    // {"keys":["kkkk"],"values":["v"]} is 32 bytes: no padding; one more byte pads to 48.
    for (std::string value : {"v", "vv"}) {
        SCOPED_TRACE(value);
        SaveData::Clear();
        SaveData::SetString("kkkk", value);
        // Without its value the text is 31 bytes. With "v" it is 32, two whole blocks and no
        // padding; with "vv" it is 33, so 15 NULs are added and have to go before the JSON is
        // parsed.
        ASSERT_EQ(SaveData::Database().ToJson().size(), 31u + value.size());
        ASSERT_TRUE(SaveData::Save());
        sandbox.Restart();
        EXPECT_EQ(SaveData::GetString("kkkk"), value);
        // Had the parse failed, the file would have been renamed and would be listed here.
        EXPECT_TRUE(sandbox.OtherFiles().empty()) << "read, not set aside";
    }
}

TEST_F(Foundation_SaveData, NoFileIsAnEmptyStoreAndNothingIsWrittenUntilSave) {
    EXPECT_TRUE(SaveData::Keys().empty());
    EXPECT_FALSE(SaveData::GetClass<UserDataBank>("UserDataSave"));
    EXPECT_FALSE(std::filesystem::exists(sandbox.SaveFile()));
    SaveData::SetInt("n", 1);
    EXPECT_FALSE(std::filesystem::exists(sandbox.SaveFile())) << "SetClass and friends are memory only";
    // A missing file is an ordinary first start, so nothing is logged.
    EXPECT_TRUE(sandbox.errors.empty());
}

TEST_F(Foundation_SaveData, OnlyCompletePairsAreRead) {
    // The third key has no value to pair with. It is dropped, and the two complete pairs are kept
    // without calling the file unreadable.
    SaveSandbox::Write(sandbox.SaveFile(), FileOf(R"({"keys":["a","b","c"],"values":["1","2"]})"));
    EXPECT_EQ(SaveData::Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SaveData::GetString("b"), "2");
    EXPECT_TRUE(sandbox.OtherFiles().empty());
}

TEST_F(Foundation_SaveData, AnUnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The rows go wrong at different depths: no content, text that is not Base64, a cipher length
    // that is not a multiple of 16, plaintext that is not JSON, JSON of the wrong shape, a key
    // listed twice. The last row is 4 MiB of valid Base64 that decodes to 3 MiB of whole blocks,
    // so neither the Base64 check nor the block check can turn it down.
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"not Base64", kBom + "@@@@ not base64\n"},
        {"17-byte cipher", kBom + eng::Crypto::Base64Encode(std::string(17, 'x')) + "\n"},
        {"bad JSON", FileOf(R"({"keys":["a"],"values":["1")")},
        {"wrong key", kBom +
                          eng::Crypto::Base64Encode(*eng::Crypto::AesEncrypt(R"({"keys":[],"values":[]})",
                                                                             "0123456789abcdef", "0123456789abcdef")) +
                          "\n"},
        {"values not texts", FileOf(R"({"keys":["a"],"values":[1]})")},
        {"not an object", FileOf(R"(["keys","values"])")},
        {"duplicate key", FileOf(R"({"keys":["UserDataSave","UserDataSave"],"values":["{}","{}"]})")},
        {"larger than any save", kBom + std::string(4 << 20, 'A') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sandbox.Restart();
        // The file that the previous row set aside would otherwise still hold the name expected
        // below, as both carry the same second.
        std::filesystem::remove_all(sandbox.folder());
        std::filesystem::create_directories(sandbox.folder());
        // Emptied so that the "unreadable" error has to come from this row.
        sandbox.errors.clear();
        SaveSandbox::Write(sandbox.SaveFile(), c.bytes);

        // Keys() is the first access and so the one that loads the file. Bad content has to show
        // as an empty store, not as an exception.
        EXPECT_NO_THROW(EXPECT_TRUE(SaveData::Keys().empty()));
        EXPECT_FALSE(std::filesystem::exists(sandbox.SaveFile()));
        // The suffix is the sandbox clock's time, 2026-12-26T10:00:00Z, without its separators.
        // This check is an ASSERT because the next line takes the first element.
        ASSERT_EQ(sandbox.OtherFiles(),
                  std::vector<std::string>{"DefaultCompany.PuzzleGame.savedata.json.corrupt-20261226T100000Z"});
        const auto aside = sandbox.folder() / sandbox.OtherFiles()[0];
        EXPECT_EQ(SaveSandbox::Read(aside), c.bytes) << "the bad file is kept as it was";
        EXPECT_TRUE(sandbox.ErrorMentions("unreadable"));

        SaveData::SetString("k", "v");
        ASSERT_TRUE(SaveData::Save());
        EXPECT_EQ(SaveSandbox::Read(aside), c.bytes) << "the next save leaves it alone";
    }
}

TEST_F(Foundation_SaveData, AFifoOrADeviceInPlaceOfTheSaveIsSetAsideWithoutWaiting) {
    const std::string aside = "DefaultCompany.PuzzleGame.savedata.json.corrupt-20261226T100000Z";
    // Opening a FIFO for reading normally blocks until a writer opens it. There is none here, so a
    // store that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(sandbox.SaveFile().c_str(), 0600), 0);
    EXPECT_TRUE(SaveData::Keys().empty());
    EXPECT_EQ(sandbox.OtherFiles(), std::vector<std::string>{aside});
    // Still a FIFO, so it was renamed as it stood and not copied.
    EXPECT_TRUE(std::filesystem::is_fifo(sandbox.folder() / aside));
    EXPECT_TRUE(sandbox.ErrorMentions("not a regular file"));

    // Frees the name, because the second half runs at the same clock time and expects the same
    // one.
    std::filesystem::remove(sandbox.folder() / aside);
    sandbox.Restart();
    // /dev/zero has no end, so reading up to the end of the file would never finish. The link also
    // shows that the kind of its target is what counts.
    std::filesystem::create_symlink("/dev/zero", sandbox.SaveFile());
    EXPECT_TRUE(SaveData::Keys().empty());
    EXPECT_EQ(sandbox.OtherFiles(), std::vector<std::string>{aside});
    ASSERT_TRUE(SaveData::Save());
    // The link has been moved away, so the save makes a plain file of its own and does not write
    // through to the device.
    EXPECT_TRUE(std::filesystem::is_regular_file(sandbox.SaveFile()));
}

TEST_F(Foundation_SaveData, AStoreOfManyKeysIsReadWhole) {
    // Appended in file order: the keys keep their order and none is lost or doubled.
    eng::OrderedJson doc = {{"keys", eng::OrderedJson::array()}, {"values", eng::OrderedJson::array()}};
    // Key and value run in opposite directions: k19999 comes first with "0", and k0 comes last
    // with "19999". Sorting the keys or pairing them wrongly would show in the checks below.
    for (int i = 0; i < 20000; ++i) {
        doc["keys"].push_back("k" + std::to_string(19999 - i));
        doc["values"].push_back(std::to_string(i));
    }
    SaveSandbox::Write(sandbox.SaveFile(), FileOf(doc.dump()));
    const std::vector<std::string> keys = SaveData::Keys();
    ASSERT_EQ(keys.size(), 20000u);
    EXPECT_EQ(keys.front(), "k19999");
    EXPECT_EQ(keys.back(), "k0");
    EXPECT_EQ(SaveData::GetString("k0"), "19999");
    // k5 is already there, so its value is replaced and the count stays at 20000.
    SaveData::SetString("k5", "new");
    EXPECT_EQ(SaveData::Keys().size(), 20000u);
    EXPECT_EQ(SaveData::GetString("k5"), "new");
}

TEST_F(Foundation_SaveData, TemporariesOfAKilledWriteAreRemovedAtTheStart) {
    // The child ends at once and is reaped, which gives a process id whose owner is gone. _exit
    // skips the exit handlers and the buffered output copied from the parent.
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string stale = "DefaultCompany.PuzzleGame.savedata.json.tmp-" + std::to_string(child) + "-q8w7e6r5";
    SaveSandbox::Write(sandbox.folder() / stale, "half a save");
    SaveSandbox::Write(sandbox.folder() / "notes.txt", "not ours");
    // Loading the store also clears leftovers. The name carrying the dead process id goes, and a
    // file with a foreign name stays.
    SaveData::Keys();
    EXPECT_EQ(sandbox.OtherFiles(), std::vector<std::string>{"notes.txt"});
}

TEST_F(Foundation_SaveData, TwoBadFilesInOneSecondAreBothKept) {
    SaveSandbox::Write(sandbox.SaveFile(), "first");
    SaveData::Keys();
    sandbox.Restart();
    // The clock has not been moved, so both files would get the same time in their names. The
    // second needs a different name, or it would overwrite the first.
    SaveSandbox::Write(sandbox.SaveFile(), "second");
    SaveData::Keys();
    auto names = sandbox.OtherFiles();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(SaveSandbox::Read(sandbox.folder() / names[0]), "first");
    EXPECT_EQ(SaveSandbox::Read(sandbox.folder() / names[1]), "second");
}

TEST_F(Foundation_SaveData, AnEmptyKeyIsRefusedAndChangesNothing) {
    SaveData::SetString("kept", "1");
    // The getters are in the list too: an empty key has to throw there and not quietly return the
    // default.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"SetClass", [] { SaveData::SetClass("", NameRecord{"x"}); }},
        {"GetClass", [] { SaveData::GetClass<NameRecord>(""); }},
        {"SetString", [] { SaveData::SetString("", "x"); }},
        {"GetString", [] { SaveData::GetString(""); }},
        {"SetInt", [] { SaveData::SetInt("", 1); }},
        {"GetInt", [] { SaveData::GetInt(""); }},
        {"SetFloat", [] { SaveData::SetFloat("", 1); }},
        {"GetFloat", [] { SaveData::GetFloat(""); }},
        {"SetList", [] { SaveData::SetList<int>("", {1}); }},
        {"GetList", [] { SaveData::GetList<int>(""); }},
        {"Remove", [] { SaveData::Remove(""); }},
        {"GetJsonString", [] { SaveData::Database().GetJsonString(""); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        try {
            call();
            // Reached only when the call returns normally. An exception of another type is not
            // caught here and fails the test in gtest.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "invalid key!!");
        }
    }
    EXPECT_FALSE(SaveData::ContainsKey("")) << "the one operation that does not check";
    EXPECT_EQ(SaveData::Keys(), std::vector<std::string>{"kept"});
}

TEST_F(Foundation_SaveData, PlainValuesAndTheirDefaults) {
    EXPECT_EQ(SaveData::GetString("none", "d"), "d");
    EXPECT_EQ(SaveData::GetInt("none", 7), 7);
    EXPECT_EQ(SaveData::GetFloat("none", 2.5f), 2.5f);
    EXPECT_EQ(SaveData::GetList<int>("none", {9}), std::vector<int>{9});
    EXPECT_EQ(SaveData::GetClass<NameRecord>("none", NameRecord{"d"})->userName, "d");

    SaveData::SetInt("i", -42);
    SaveData::SetFloat("f", 0.1f);
    SaveData::SetList<int>("l", {1, 2, 3});
    EXPECT_EQ(SaveData::GetInt("i"), -42);
    // 0.1f has no exact decimal form of one digit in binary, so exact equality needs the stored
    // text to lead back to the same float.
    EXPECT_EQ(SaveData::GetFloat("f"), 0.1f);
    EXPECT_EQ(SaveData::GetList<int>("l"), (std::vector<int>{1, 2, 3}));
    // A list is stored inside an object under "target", not as a bare array.
    EXPECT_EQ(SaveData::GetString("l"), R"({"target":[1,2,3]})");

    // Present but not a number: 0, not the default.
    SaveData::SetString("text", "abc");
    SaveData::SetString("half", "1.5");
    EXPECT_EQ(SaveData::GetInt("text", 7), 0);
    // "1.5" is not cut down to 1. Text that is not wholly an integer counts as no number.
    EXPECT_EQ(SaveData::GetInt("half", 7), 0);
    EXPECT_EQ(SaveData::GetFloat("text", 2.5f), 0.f);
    EXPECT_EQ(SaveData::GetFloat("half"), 1.5f);
}

TEST_F(Foundation_SaveData, ARecordMissingMembersKeepsItsDefaults) {
    // clearStage holds text where a number belongs, while the members on both sides of it are good
    // and still have to be read.
    SaveData::SetString("UserDataSave", R"({"userName":"old","clearStage":"three","totalClearStar":12})");
    auto record = SaveData::GetClass<UserDataBank>("UserDataSave");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->userName, "old");
    EXPECT_EQ(record->totalClearStar, 12);
    EXPECT_EQ(record->clearStage, 0) << "a member of the wrong type keeps its default";
    EXPECT_FALSE(record->isVibration);
    EXPECT_TRUE(record->gs2UserID.empty());

    // Text that does not parse gives no record at all, unlike a record with missing members, and
    // the error names the key.
    SaveData::SetString("broken", "{not json");
    EXPECT_FALSE(SaveData::GetClass<UserDataBank>("broken"));
    EXPECT_TRUE(sandbox.ErrorMentions("broken"));
}

TEST_F(Foundation_SaveData, TheRecordListsItsSeventeenMembersInOrder) {
    // Five members are set and the other twelve keep their defaults, so the exact text below fixes
    // names, order and defaults together. Renaming or moving a member changes it.
    UserDataBank r;
    r.gs2UserID = "id";
    r.userName = "name";
    r.clearStage = 3;
    r.isVibration = true;
    r.dailyBonusDate = "2026-12-25T10:00:00Z";
    SaveData::SetClass("UserDataSave", r);
    EXPECT_EQ(SaveData::GetString("UserDataSave"),
              R"({"gs2UserID":"id","gs2Passward":"","newPlayer":false,"agreements":false,"userName":"name",)"
              R"("clearStage":3,"endingCount":0,"clearRewardObtainedID":0,"clearRewardFrag":false,"clearStar":0,)"
              R"("totalClearStar":0,"clearStarBonusCount":0,"isDailyBonus":false,)"
              R"("dailyBonusDate":"2026-12-25T10:00:00Z","muteSE":false,"muteBGM":false,"isVibration":true})");
    EXPECT_EQ(SaveData::GetClass<UserDataBank>("UserDataSave"), r);
}

TEST_F(Foundation_SaveData, TheFileLivesInTheDataFolderSetting) {
    EXPECT_EQ(SaveData::Database().FilePath(), sandbox.SaveFile()) << "by default the device's data folder";

    const auto other = sandbox.folder() / "elsewhere";
    eng::GameSettings().Set("dataDir", other.string());
    // Makes the store begin again, now with the changed folder setting.
    SaveData::Reset();
    EXPECT_EQ(SaveData::Database().Path(), other.string() + "/");
    EXPECT_EQ(SaveData::Database().FileName(), "DefaultCompany.PuzzleGame.savedata.json");
    // Nothing in the test has made this folder, so saving has to create it.
    ASSERT_TRUE(SaveData::Save());
    EXPECT_TRUE(std::filesystem::exists(other / "DefaultCompany.PuzzleGame.savedata.json"));

    // The slash becomes an underscore and the dots stay, so "../up" turns into ".._up", which is
    // part of a file name and no longer a path.
    eng::GameSettings().Set("saveProduct", std::string("../up"));
    SaveData::Reset();
    EXPECT_EQ(SaveData::Database().FileName(), "DefaultCompany..._up.savedata.json") << "no way out of the folder";
}

TEST_F(Foundation_SaveData, AFailedWriteKeepsTheStoreForTheNextSave) {
    // A file where the folder should be.
    const auto blocked = sandbox.folder() / "blocked";
    SaveSandbox::Write(blocked, "x");
    // No folder can be made below a regular file. This fails for root as well, which taking away
    // permissions would not.
    eng::GameSettings().Set("dataDir", (blocked / "data").string());
    SaveData::Reset();
    SaveData::SetString("k", "v");
    EXPECT_FALSE(SaveData::Save());
    EXPECT_TRUE(sandbox.ErrorMentions("not written"));

    std::filesystem::remove(blocked);
    // No value is set again in between, so this save succeeds only with the data that the failed
    // one left in memory.
    EXPECT_TRUE(SaveData::Save());
    // The folder setting outlasts the restart, so the value is read from the file just written.
    sandbox.Restart();
    EXPECT_EQ(SaveData::GetString("k"), "v");
}

}  // namespace
