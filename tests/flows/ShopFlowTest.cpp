#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FlowSupport.h"
#include "gamebackend/Database.h"

namespace {

using namespace flow;

// The road of a new player to the home screen, then a returning start into the shop, as taps of
// the 1080 x 1920 canvas (the positions the dumps show).
constexpr const char* kNewPlayerTaps =
    "600 down 540 960\n601 up 540 960\n"
    "851 down 540 1290\n852 up 540 1290\n855 down 540 1420\n856 up 540 1420\n"
    "859 down 540 1580\n860 up 540 1580\n890 down 540 1430\n891 up 540 1430\n"
    "1001 down 540 1400\n1002 up 540 1400\n";
constexpr const char* kTitleTap = "600 down 540 960\n601 up 540 960\n";
constexpr const char* kShopTap = "1051 down 140 1800\n1052 up 140 1800\n";
// The first card's buy button: the first-timer coin pack (300 coins).
constexpr const char* kBuyTap = "1401 down 840 641\n1402 up 840 641\n";
// The third card's: the festival set, three of each item and 100 coins.
constexpr const char* kBuySetTap = "1401 down 840 1365\n1402 up 840 1365\n";
// The store answers 30 frames after the press; two frames later the backend has the purchase,
// one more and it has run its sheet; the store hears of the delivery a few frames after that.
constexpr int kPaidNotDelivered = 1433;
constexpr int kDeliveredNotConfirmed = 1435;
// A set: its purchase counted on the backend, then its items granted one after the other.
constexpr int kSetCounted = 1436;
constexpr int kSetFirstItem = 1480;

// The real executable on a data folder, its taps, stopped after `frames`: what a killed game
// leaves on the device is what it had written by then.
struct Game {
    TempDir dir;

    eng::Json Run(const std::string& taps, int frames) {
        std::ofstream(dir / "taps.txt") << taps;
        const std::string cmd = std::string(PUZZLE_GAME_EXE) + " --headless --frames " + std::to_string(frames) +
                                " --set dataDir=" + dir.path.string() +
                                " --set seed=7 --set language=ja --set backendLatencyFrames=2"
                                " --set storeAnswerFrames=30 --input " +
                                (dir / "taps.txt") + " --dump " + (dir / "out.json") + " >" + (dir / "log.txt") +
                                " 2>&1";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir / "log.txt");
        return ReadDump(dir / "out.json");
    }
    std::vector<std::string> StoreStates() { return Column(dir / "store.sqlite", "SELECT state FROM purchases"); }
    // "name=balance" of every wallet the service holds, by name.
    std::vector<std::string> Wallets() {
        return Column(dir / "backend.sqlite",
                      "SELECT namespace || '=' || (paid + free) FROM wallets ORDER BY namespace");
    }
    size_t ReceiptsRecorded() { return Column(dir / "backend.sqlite", "SELECT transaction_id FROM receipts").size(); }
    static std::vector<std::string> Column(const std::string& file, const char* sql) {
        std::vector<std::string> out;
        gamebackend::Database db;
        std::string error;
        if (!db.Open(file, &error)) return out;
        try {
            gamebackend::Query q(db, sql);
            while (q.Next()) out.push_back(q.Text(0));
        } catch (const std::exception&) {
            // No such table yet: nothing recorded.
        }
        return out;
    }
    void Keep(const std::string& name) { Copy(dir.path, saved / name); }
    void Back(const std::string& name) {
        for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
        fs::copy(saved / name, dir.path, fs::copy_options::recursive);
    }
    static void Copy(const fs::path& from, const fs::path& to) {
        fs::create_directories(to);
        for (const auto& e : fs::directory_iterator(from))
            if (e.path().extension() != ".txt" && e.path().filename() != "out.json")
                fs::copy(e.path(), to / e.path().filename(), fs::copy_options::recursive);
    }
    TempDir savedDir;
    fs::path saved = savedDir.path;
};

int Coins(const eng::Json& dump) { return dump.contains("backend") ? dump["backend"].value("coin", -1) : -1; }

TEST(Flows_Shop, AGameKilledBetweenPaymentAndDeliveryDeliversOnceAtTheNextStart) {
    Game game;
    game.Run(kNewPlayerTaps, 1200);
    game.Keep("player");
    const std::string buy = std::string(kTitleTap) + kShopTap + kBuyTap;

    struct Case {
        const char* what;
        int killedAt;
        size_t recorded;
    };
    for (const Case& c : {Case{"paid, not delivered", kPaidNotDelivered, 0},
                          Case{"delivered, not confirmed", kDeliveredNotConfirmed, 1}}) {
        SCOPED_TRACE(c.what);
        game.Back("player");
        eng::Json killed = game.Run(buy, c.killedAt);
        ASSERT_EQ(killed.value("scene", ""), "SHOP");
        ASSERT_EQ(game.StoreStates(), std::vector<std::string>{"pending"}) << "the money is taken";
        ASSERT_EQ(game.ReceiptsRecorded(), c.recorded);

        // The next start: the store reports the purchase after the login, and it is delivered.
        eng::Json next = game.Run(kTitleTap, 1300);
        EXPECT_EQ(next.value("scene", ""), "HOME");
        EXPECT_EQ(Coins(next), 300);
        EXPECT_EQ(game.StoreStates(), std::vector<std::string>{"confirmed"});
        EXPECT_NE(ReadFile(game.dir / "log.txt").find("is still pending"), std::string::npos);
        eng::Json after = game.Run(kTitleTap, 1300);
        EXPECT_EQ(Coins(after), 300) << "once";
    }
}

TEST(Flows_Shop, TheCoinPackBoughtInTheShopShowsInTheHeaderAndSellsOut) {
    Game game;
    game.Run(kNewPlayerTaps, 1200);
    eng::Json shop = game.Run(std::string(kTitleTap) + kShopTap + kBuyTap, 1600);
    ASSERT_EQ(shop.value("scene", ""), "SHOP");
    EXPECT_EQ(Coins(shop), 300);
    const eng::Json* header = FindObject(shop["objects"], "CoinCount");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->value("text", ""), "300");
    const eng::Json* card = FindObject(shop["objects"], "coin_pack_first");
    ASSERT_NE(card, nullptr);
    const eng::Json* stamp = FindObject((*card)["children"], "SoldOut");
    ASSERT_NE(stamp, nullptr);
    EXPECT_TRUE(stamp->value("active", false));
    EXPECT_EQ(game.StoreStates(), std::vector<std::string>{"confirmed"});
}

TEST(Flows_Shop, AnItemSetBoughtInTheShopPutsItsItemsInTheWalletsOnce) {
    Game game;
    game.Run(kNewPlayerTaps, 1200);
    eng::Json shop = game.Run(std::string(kTitleTap) + kShopTap + kBuySetTap, 1750);
    ASSERT_EQ(shop.value("scene", ""), "SHOP");
    const std::vector<std::string> wallets{"bomb=3",      "coin=100",   "hammer=3",     "jyuzu=3",
                                           "kongousyo=3", "magatama=3", "magicStone=3", "omamori=3"};
    EXPECT_EQ(game.Wallets(), wallets) << ReadFile(game.dir / "log.txt");
    ASSERT_TRUE(shop.contains("backend"));
    for (const auto& [item, held] : shop["backend"]["items"].items()) EXPECT_EQ(held, 3) << item;
    EXPECT_EQ(Coins(shop), 100);
    EXPECT_EQ(game.StoreStates(), std::vector<std::string>{"confirmed"});
    // The next start finds the delivery complete and asks for nothing more.
    game.Run(kTitleTap, 1300);
    EXPECT_EQ(game.Wallets(), wallets);
}

TEST(Flows_Shop, AGameKilledDuringASetsDeliveryGivesWhatItLackedOnceAtTheNextStart) {
    Game game;
    game.Run(kNewPlayerTaps, 1200);
    game.Keep("player");
    const std::vector<std::string> wallets{"bomb=3",      "coin=100",   "hammer=3",     "jyuzu=3",
                                           "kongousyo=3", "magatama=3", "magicStone=3", "omamori=3"};
    struct Case {
        const char* what;
        int killedAt;
        std::vector<std::string> left;
    };
    for (const Case& c : {Case{"paid, nothing delivered", kPaidNotDelivered, {}},
                          Case{"counted, no item yet", kSetCounted, {"coin=100"}},
                          Case{"one item granted", kSetFirstItem, {"coin=100", "hammer=3"}}}) {
        SCOPED_TRACE(c.what);
        game.Back("player");
        game.Run(std::string(kTitleTap) + kShopTap + kBuySetTap, c.killedAt);
        ASSERT_EQ(game.Wallets(), c.left);
        ASSERT_EQ(game.StoreStates(), std::vector<std::string>{"pending"});
        eng::Json next = game.Run(kTitleTap, 1300);
        EXPECT_EQ(next.value("scene", ""), "HOME");
        EXPECT_EQ(game.Wallets(), wallets) << ReadFile(game.dir / "log.txt");
        EXPECT_EQ(game.StoreStates(), std::vector<std::string>{"confirmed"});
        game.Run(kTitleTap, 1300);
        EXPECT_EQ(game.Wallets(), wallets) << "once";
    }
}

}  // namespace
