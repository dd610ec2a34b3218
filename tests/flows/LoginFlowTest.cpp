#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/GameApp.h"
#include "FlowSupport.h"
#include "platform/Json.h"

namespace {

using namespace flow;

// The frames of the road, with room for the 2 s start-up, the covers and the backend's replies.
constexpr int kTitleTap = 600;
constexpr int kChoiceUp = 850;
constexpr int kInfoUp = 1000;
constexpr int kStoryUp = 1200;
constexpr int kPuzzleUp = 1400;

// One device playing the game headless from the title: the taps so far, replayed from frame 1 in
// every run on the data folder as it was when this start of the game began (a run that created an
// account must not have created it for the next replay). `backend` shares the service's
// database between devices; it stays outside the folder.
class Device {
public:
    explicit Device(std::string backend = "") : backend_(std::move(backend)) {}

    // A press and release on what the last dump showed under `name`.
    void Tap(int frame, const std::string& name) {
        const eng::Json* target = FindObject(dump_["objects"], name);
        ASSERT_NE(target, nullptr) << name << " is on the screen at frame " << dump_.value("frame", 0);
        ASSERT_TRUE(target->value("active", false)) << name;
        Tap(frame, (*target)["pos"][0].get<float>(), (*target)["pos"][1].get<float>());
    }
    void Tap(int frame, float x, float y) {
        script_ << frame << " down " << x << " " << y << "\n" << frame + 1 << " up " << x << " " << y << "\n";
    }
    // Focuses an entry field and types into it.
    void Type(int frame, const std::string& field, const std::string& text) {
        Tap(frame, field);
        script_ << frame + 3 << " text " << text << "\n" << frame + 4 << " key Return\n";
    }
    // Plays from the first frame to `frames` on the data folder as it is now.
    const eng::Json& Run(int frames) {
        Copy(start_.path, dir_.path);
        std::ofstream(dir_ / "taps.txt") << script_.str();
        GameOptions o;
        o.headless = true;
        o.frames = frames;
        o.settings = {"dataDir=" + dir_.path.string(), "seed=7", "language=ja", "backendLatencyFrames=2"};
        if (!backend_.empty()) o.settings.push_back("backendDatabase=" + backend_);
        o.inputFile = dir_ / "taps.txt";
        o.dumpFile = dir_ / "out.json";
        EXPECT_EQ(GameApp::Run(o), 0);
        std::ifstream in(dir_ / "out.json");
        std::stringstream s;
        s << in.rdbuf();
        auto doc = eng::ParseJson(s.str());
        dump_ = doc ? *doc : eng::Json();
        return dump_;
    }
    // A new start of the game on the same device, with what the last run left: no taps yet.
    void Restart() {
        script_.str("");
        Copy(dir_.path, start_.path);
    }

    std::string Scene() const { return dump_.value("scene", ""); }
    std::string Player(const std::string& field) const {
        return dump_.contains("player") ? dump_["player"].value(field, "") : "";
    }
    bool NewPlayer() const { return dump_.contains("player") && dump_["player"].value("newPlayer", false); }
    std::string TextOf(const std::string& name) const {
        const eng::Json* o = FindObject(dump_["objects"], name);
        return o ? o->value("text", "") : "";
    }
    bool Shown(const std::string& name) const {
        const eng::Json* o = FindObject(dump_["objects"], name);
        return o && o->value("active", false);
    }

private:
    static void Copy(const fs::path& from, const fs::path& to) {
        for (const auto& entry : fs::directory_iterator(to)) fs::remove_all(entry.path());
        fs::copy(from, to, fs::copy_options::recursive);
    }

    TempDir dir_;
    TempDir start_;
    std::string backend_;
    std::ostringstream script_;
    eng::Json dump_;
};

// From the title to the take-over choice of a new player.
void UpToTheChoice(Device& device) {
    device.Run(kTitleTap - 1);
    ASSERT_EQ(device.Scene(), "TITLE");
    device.Tap(kTitleTap, 540, 960);
    device.Run(kChoiceUp);
    ASSERT_EQ(device.Scene(), "LOGIN");
    ASSERT_TRUE(device.Shown("EntryPanel"));
    ASSERT_FALSE(device.Shown("InfoPanel"));
}

// A new account through the choice, up to its id and password on the screen.
void UpToTheNewAccount(Device& device) {
    UpToTheChoice(device);
    device.Tap(kChoiceUp + 1, "btn2");
    device.Run(kInfoUp);
    ASSERT_EQ(device.Scene(), "LOGIN");
    ASSERT_TRUE(device.Shown("InfoPanel"));
}

TEST(Flows_Login, ANewPlayerGetsAnAccountSeesItAndPlaysTheStoryThenTheFirstStageAndLaterLogsInWithIt) {
    Device device;
    UpToTheNewAccount(device);
    EXPECT_EQ(device.TextOf("message"), "新規登録完了");
    const std::string id = device.Player("gs2UserID");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(device.TextOf("userIDText"), id);
    EXPECT_FALSE(device.TextOf("userPassText").empty());
    EXPECT_EQ(device.Player("gs2Passward"), "***") << "stored, and masked in the dump";
    EXPECT_FALSE(device.NewPlayer());

    device.Tap(kInfoUp + 1, "okButton");
    device.Run(kStoryUp);
    ASSERT_EQ(device.Scene(), "ADV") << "a new account plays the first story";
    device.Tap(kStoryUp + 1, "Next");
    device.Run(kPuzzleUp);
    EXPECT_EQ(device.Scene(), "PUZZLE") << "and then the first stage";
    // Every replay makes its own account: the one this run stored.
    const std::string stored = device.Player("gs2UserID");
    ASSERT_FALSE(stored.empty());

    device.Restart();
    device.Tap(kTitleTap, 540, 960);
    device.Run(kChoiceUp + 200);
    EXPECT_EQ(device.Scene(), "HOME") << "a returning player goes home, with no choice and no story";
    EXPECT_EQ(device.Player("gs2UserID"), stored) << "the stored account, not a new one";
}

TEST(Flows_Login, ATakeOverWithAWrongPasswordFailsAndTheRightOneTakesTheAccountOver) {
    TempDir shared;
    const std::string backend = shared / "backend.sqlite";
    Device first(backend);
    UpToTheNewAccount(first);
    const std::string id = first.TextOf("userIDText");
    const std::string password = first.TextOf("userPassText");
    ASSERT_FALSE(id.empty());
    ASSERT_FALSE(password.empty());

    Device second(backend);
    UpToTheChoice(second);
    second.Type(kChoiceUp + 1, "userID", id);
    second.Type(kChoiceUp + 11, "userPass", password + "0");
    second.Tap(kChoiceUp + 21, "btn1");
    second.Run(kChoiceUp + 100);
    EXPECT_EQ(second.Scene(), "LOGIN");
    EXPECT_EQ(second.TextOf("message"), "ログイン失敗");
    EXPECT_EQ(second.Player("gs2UserID"), "") << "a refused pair never becomes the record's";
    second.Run(kChoiceUp + 300);
    EXPECT_EQ(second.Scene(), "TITLE");
    EXPECT_TRUE(second.NewPlayer()) << "the choice comes again";
    EXPECT_EQ(second.Player("gs2UserID"), "");

    second.Restart();
    UpToTheChoice(second);
    second.Type(kChoiceUp + 1, "userID", id);
    second.Type(kChoiceUp + 11, "userPass", password);
    second.Tap(kChoiceUp + 21, "btn1");
    second.Run(kChoiceUp + 300);
    EXPECT_EQ(second.Scene(), "HOME") << "a taken-over account is a returning player";
    EXPECT_EQ(second.Player("gs2UserID"), id);
    EXPECT_FALSE(second.NewPlayer());
}

}  // namespace
