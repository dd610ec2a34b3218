/*
 * Uses the four items as a player would: click a button, tap a cell, let the board settle, then
 * compare blocks, cell states, wallet and turns with what they were. The fixture lays the item bar
 * over a board, with a logged-in backend sandbox and a shell reduced to its standby overlay and
 * toasts. Selecting takes the puzzle from READY to ITEM, a tap takes it to NONE while the item is
 * paid for and its effect plays, and the end brings back READY. Two parameterised tests run that
 * path over tables of uses and of failed withdrawals. The last test builds the real puzzle scene
 * to measure the bar.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "PuzzleFixture.h"
#include "backend/BackendSandbox.h"
#include "backend/GS2Data_PuzzleItems.h"
#include "foundation/SaveSandbox.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/shell/StandbyScreen.h"
#include "foundation/tables/Item.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/ShellUi.h"
#include "puzzle/screen/ItemBarTemplate.h"
#include "puzzle/screen/ItemBase.h"
#include "puzzle/screen/ItemController.h"
#include "puzzle/screen/PuzzleEffectController.h"
#include "puzzle/screen/PuzzleScene.h"

namespace {

using gamebackend::ErrorKind;
using gamebackend::Operation;

// The shell's overlays without its start-up: the standby overlay and the toast.
class OverlaysOnly : public SceneManager {
public:
    // The empty Start drops only the start-up. The object is still what SceneManager::Instance()
    // returns, which StandbyShown relies on.
    void Start() override {}
};

// A board with the item bar on it and a logged-in backend on ":memory:" behind it.
class Puzzle_Item : public PuzzleFixture {
public:
    using PuzzleFixture::IdAt;
    using PuzzleFixture::launched;
    using PuzzleFixture::SlotIdAt;

protected:
    void SetUp() override {
        eng::World::SetCurrent(&world);
        PuzzleFixture::SetUp();
        UserData::InitializeUserData();
        backend.emplace(world);
        // A new user is required, so that no test starts with items left over in the wallet.
        ASSERT_EQ(backend->Login(), LoginState::SuccessNewUser);
        auto* shell = world.CreateObject("SceneManager")->AddComponent<OverlaysOnly>();
        eng::Object* standby = world.CreateObject("Standby");
        shell->standbyScreen = eng::HandleOf(standby->AddComponent<StandbyScreen>());
        standby->SetActive(false);
        // Toasts are collected rather than drawn, so a test can count how often the player was
        // told something.
        shell->popupText = [this](const std::string& text) { toasts.push_back(text); };
        eng::Object* hud = ShellUi::CanvasRoot(world, nullptr, "HudCanvas", "UI", 0);
        ctrl = BuildItemBar(world, hud, *main);
        // One frame lets the components just created start before the test body uses them.
        Step();
    }
    void TearDown() override {
        // The backend was built on the world, so it goes first, while the world and the board
        // still stand.
        backend.reset();
        PuzzleFixture::TearDown();
        eng::World::SetCurrent(nullptr);
    }

    // Gives the player `count` of an item through the backend (the cache follows).
    void Own(ItemState item, int count = 1) {
        // Each grant is the reward that gives one, so a count of 2 makes two grants. For the
        // magatama the name comes out as "Reward_magatama1".
        for (int i = 0; i < count; ++i) backend->Grant("Reward_" + ItemController::GetItemNamespaceName(item) + "1");
        ctrl->UpdateItemNumUI();
    }
    // Asks the service for what is really owned, which can differ from the count on the button.
    // The call steps frames, so board state that matters must be read before it.
    int64_t Balance(ItemState item) { return backend->Balance(ItemController::GetItemNamespaceName(item)); }
    ItemBase* Button(ItemState item) const { return ctrl->ButtonOf(item); }
    // A click on the item's button, as the player makes it.
    void Click(ItemState item) {
        ItemBase* b = Button(item);
        // A fatal assertion in a helper leaves only the helper. The calling test runs on, so it
        // must check the state it needs by itself.
        ASSERT_NE(b, nullptr);
        // The handler is invoked without a pointer event, so an overlay on top cannot swallow the
        // click. When a click does nothing, it is the item code that refused it.
        b->button->onClick.Invoke();
    }
    bool StandbyShown() const {
        SceneManager* shell = SceneManager::Instance();
        return shell && shell->standbyScreen && shell->standbyScreen->gameObject().activeSelf();
    }
    bool MaskShown() const { return ctrl->maskObj && ctrl->maskObj->activeInHierarchy(); }
    std::string CountShown(ItemState item) const { return Button(item)->numText->text; }

    using Ids = std::vector<std::vector<int>>;
    // Indexed as ids[x][y], column first, like BlockAt and IdAt.
    Ids Snapshot() const {
        Ids ids(PuzzleMain::W, std::vector<int>(PuzzleMain::H));
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y) ids[x][y] = IdAt(x, y);
        return ids;
    }
    // Flattened column by column, so cell (x, y) is at x * H + y. A cell without a state reads -1.
    std::vector<int> Slots() const {
        std::vector<int> out;
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y) out.push_back(SlotIdAt(x, y));
        return out;
    }
    // Selects the item and taps the cell, then plays until the board is still again.
    void Use(ItemState item, int x, int y) {
        Click(item);
        // Checked before the tap, because a tap in READY would be an ordinary touch on the board
        // and not a use of the item.
        ASSERT_EQ(main->puzzleState, PuzzleState::ITEM);
        Tap(x, y);
        Settle();
    }

public:
    SaveSandbox save;
    std::optional<BackendSandbox> backend;
    ItemController* ctrl = nullptr;
    std::vector<std::string> toasts;
};

TEST_F(Puzzle_Item, SelectingShowsTheMaskAndTheItemAndItsButtonAgainCancels) {
    Board({});
    Own(ItemState::Item1);
    // One of the second item is owned as well, so that its refused click further down cannot be
    // put down to a count of zero.
    Own(ItemState::Item2);
    EXPECT_EQ(CountShown(ItemState::Item1), "1");
    EXPECT_FALSE(MaskShown());

    Click(ItemState::Item1);
    EXPECT_EQ(main->puzzleState, PuzzleState::ITEM);
    EXPECT_TRUE(ctrl->CheckItemState(ItemState::Item1));
    ASSERT_TRUE(MaskShown()) << "the mask shows while an item is being selected";
    // The first item is row 3 of the item table: the table's IDs do not follow the numbers in the
    // enum.
    const ItemData* row = Item::GetData(3);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(ctrl->ItemNameText->text, Localize::GetText(row->itemNameKey));
    EXPECT_FALSE(ctrl->ItemNameText->text.empty());
    EXPECT_EQ(ctrl->ItemDescription->text, Localize::GetText(row->itemDescriotionKey));
    EXPECT_EQ(ctrl->maskItemImage->sprite, Button(ItemState::Item1)->itemImage->sprite);
    // Siblings are drawn in index order, so the higher index puts the button on top of the mask,
    // where it stays visible for cancelling.
    EXPECT_GT(Button(ItemState::Item1)->gameObject().SiblingIndex(), ctrl->maskObj->SiblingIndex())
        << "the selected button is drawn above the mask";
    EXPECT_EQ(Button(ItemState::Item1)->button->gameObject().GetComponentInChildren<eng::Image>()->color,
              ItemBase::kSelectedTint);

    // Another item's button does nothing while the hammer is selected.
    Click(ItemState::Item2);
    EXPECT_TRUE(ctrl->CheckItemState(ItemState::Item1));
    EXPECT_EQ(main->puzzleState, PuzzleState::ITEM);

    Click(ItemState::Item1);
    EXPECT_EQ(main->puzzleState, PuzzleState::READY);
    EXPECT_TRUE(ctrl->CheckItemState(ItemState::None));
    EXPECT_FALSE(MaskShown());
    // Payment belongs to the tap on a cell, so selecting and cancelling must leave the wallet at
    // the one granted.
    EXPECT_EQ(Balance(ItemState::Item1), 1) << "selecting spends nothing";
}

TEST_F(Puzzle_Item, AnItemNoneIsOwnedOfCannotBeSelected) {
    Board({});
    // Nothing was granted, so the click is refused on the count alone, and neither the state nor
    // the mask may change.
    EXPECT_EQ(CountShown(ItemState::Item3), "0");
    Click(ItemState::Item3);
    EXPECT_EQ(main->puzzleState, PuzzleState::READY);
    EXPECT_FALSE(MaskShown());
    EXPECT_TRUE(ctrl->CheckItemState(ItemState::None));
}

// One use per row: the board before, the tap, and what the board change must have done.
struct ItemCase {
    const char* name;
    ItemState item;
    std::vector<std::string> rows;
    std::vector<std::string> states;
    int x, y;
    // Given the board before and the ids of the blocks the goals heard of.
    std::function<void(const Puzzle_Item&, const std::vector<std::vector<int>>&, const std::vector<int>&)> check;
};

// googletest finds this overload by the argument's type and prints the name in place of the
// struct's raw bytes.
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class Puzzle_ItemUse : public Puzzle_Item, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(Puzzle_ItemUse, ASpentItemActsOnTheBoardWithoutSpendingATurn) {
    const ItemCase& c = GetParam();
    Board(c.rows, c.states);
    // Exactly one is owned, so a balance of 0 afterwards means one was taken, and the count on the
    // button must follow it.
    Own(c.item);
    Ids before = Snapshot();
    // Read before the use, so that the comparison holds whatever number of turns the fixture
    // starts with.
    const int turns = main->turnLimit;

    Use(c.item, c.x, c.y);
    // As the use has left it (asking the backend steps on, and the next deadlock test may end a
    // board without moves).
    const PuzzleState after = main->puzzleState;

    EXPECT_EQ(Balance(c.item), 0) << "one item left its wallet";
    EXPECT_EQ(CountShown(c.item), "0");
    EXPECT_EQ(after, PuzzleState::READY);
    EXPECT_EQ(main->turnLimit, turns) << "an item costs no turn";
    EXPECT_FALSE(MaskShown());
    EXPECT_TRUE(ctrl->CheckItemState(ItemState::None));
    EXPECT_EQ(ctrl->itemProcess, Process::COMPLETED);
    // The shared part above holds for each item. What happened to the blocks differs, so the row's
    // own function judges it from the earlier board and the IDs reported to the goals.
    c.check(*this, before, checkedBlocks);
    ExpectLinksHold();
}

// The rocket is the board's move (a tap block), so the deadlock test lets play go on.
const std::vector<std::string> kInertRows{"|nnnnnnnn", "nnnnnnnnn", "nnnnnnnnn", "nnnnnnnnn", "nnnnnnnnn",
                                          "nnnnnnnnn", "nnnnnnnnn", "nnnnnnnnn", "RBYRBYnnn"};

// Takes its argument by value, so the caller's vector keeps its order. Two boards with the same
// blocks in other places then compare equal: {3, 1, 3} and {3, 3, 1} both become {1, 3, 3}.
std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The function at the end of this call makes the row's name the test's name. googletest accepts
// only letters, digits and underscores there, and the names must not repeat.
INSTANTIATE_TEST_SUITE_P(
    EachItem, Puzzle_ItemUse,
    ::testing::Values(ItemCase{"HammerBreaksTheTappedBlock",
                               ItemState::Item1,
                               {},
                               {},
                               4,
                               4,
                               [](const Puzzle_Item&, const auto& before, const auto& broken) {
                                   // The list must hold this one ID and nothing else, so a
                                   // neighbour broken along with the tapped block would fail the
                                   // case.
                                   EXPECT_EQ(broken, std::vector<int>{before[4][4]});
                               }},
                      ItemCase{"HammerOnAStateClearsTheStateAndLeavesTheBlock",
                               ItemState::Item1,
                               {"~~~~R~~~~"},
                               {"....i...."},
                               4,
                               0,
                               [](const Puzzle_Item& t, const auto& before, const auto& broken) {
                                   // The state takes the blow in place of the block: the cell's
                                   // state goes to -1, the block keeps its ID and the goals hear
                                   // of no block.
                                   EXPECT_TRUE(broken.empty());
                                   EXPECT_EQ(t.SlotIdAt(4, 0), -1);
                                   EXPECT_EQ(t.IdAt(4, 0), before[4][0]);
                               }},
                      ItemCase{"HammerOnAStoneUsesTheItemAndChangesNothing",
                               ItemState::Item1,
                               {"~~~~#~~~~"},
                               {},
                               4,
                               0,
                               [](const Puzzle_Item& t, const auto& before, const auto& broken) {
                                   // The shared part has already checked that the item was spent,
                                   // so a stone costs the player the item although the board stays
                                   // as it was.
                                   EXPECT_TRUE(broken.empty());
                                   for (int x = 0; x < PuzzleMain::W; ++x)
                                       for (int y = 0; y < PuzzleMain::H; ++y) EXPECT_EQ(t.IdAt(x, y), before[x][y]);
                               }},
                      ItemCase{"HammerOnAVaseLaunchesItAndCountsIt",
                               ItemState::Item1,
                               {"~~~~V~~~~"},
                               {},
                               4,
                               0,
                               [](const Puzzle_Item& t, const auto&, const auto& broken) {
                                   // The vase is reported to the goals and launched once, yet it
                                   // is not removed: cell (4, 0) still holds ID 101.
                                   EXPECT_EQ(broken, std::vector<int>{101});
                                   EXPECT_EQ(t.launched, std::vector<int>{101});
                                   EXPECT_EQ(t.IdAt(4, 0), 101) << "the vase stays";
                               }},
                      ItemCase{"MagatamaClearsExactlyTheColumn",
                               ItemState::Item2,
                               {},
                               {},
                               4,
                               4,
                               [](const Puzzle_Item& t, const auto& before, const auto& broken) {
                                   // Nine blocks go, one for each row of column 4. The refill here
                                   // is made of inert blocks, so the whole column reads kInertID
                                   // afterwards, and the other columns must not have moved.
                                   EXPECT_EQ(broken.size(), 9u);
                                   for (int x = 0; x < PuzzleMain::W; ++x)
                                       for (int y = 0; y < PuzzleMain::H; ++y)
                                           EXPECT_EQ(t.IdAt(x, y), x == 4 ? kInertID : before[x][y]) << x << "," << y;
                               }},
                      ItemCase{"JyuzuClearsExactlyTheRow",
                               ItemState::Item3,
                               {},
                               {},
                               6,
                               2,
                               [](const Puzzle_Item& t, const auto& before, const auto& broken) {
                                   EXPECT_EQ(broken.size(), 9u);
                                   for (int x = 0; x < PuzzleMain::W; ++x)
                                       for (int y = 0; y < PuzzleMain::H; ++y) {
                                           // Blocks fall towards lower y. With row 2 cleared, rows
                                           // 0 and 1 stay, rows 2 to 7 each take what was one row
                                           // above, so row 2 now shows the old row 3, and the top
                                           // row, 8, is filled with inert blocks.
                                           int expected = y < 2                   ? before[x][y]
                                                          : y < PuzzleMain::H - 1 ? before[x][y + 1]
                                                                                  : kInertID;
                                           EXPECT_EQ(t.IdAt(x, y), expected) << x << "," << y;
                                       }
                               }},
                      // Two of each colour in one row: no shuffle of them can line three up.
                      ItemCase{"OmamoriShufflesThePlainBlocks",
                               ItemState::Item4,
                               kInertRows,
                               {},
                               0,
                               0,
                               [](const Puzzle_Item& t, const auto& before, const auto& broken) {
                                   EXPECT_TRUE(broken.empty());
                                   std::vector<int> was, now;
                                   int moved = 0;
                                   for (int x = 0; x < PuzzleMain::W; ++x)
                                       for (int y = 0; y < PuzzleMain::H; ++y) {
                                           was.push_back(before[x][y]);
                                           now.push_back(t.IdAt(x, y));
                                           // The comparison adds 1 for a cell whose ID changed.
                                           // Two blocks of the same ID trading places do not
                                           // count, which is why only more than zero is asked for.
                                           moved += t.IdAt(x, y) != before[x][y];
                                       }
                                   // Comparing sorted IDs shows that no block was lost, added or
                                   // recoloured, wherever the blocks ended up.
                                   EXPECT_EQ(Sorted(was), Sorted(now)) << "the same blocks, rearranged";
                                   EXPECT_GT(moved, 0);
                               }}),
    [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

// The withdrawal fails: refused by the service, or the wallet is empty there while the cache
// still shows one.
struct RefusalCase {
    const char* name;
    // Runs after the board is laid out and before anything is recorded. It must leave the second
    // item's button showing 1, or the item could not be selected at all.
    std::function<void(Puzzle_Item&, BackendSandbox&)> arrange;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Puzzle_ItemRefused : public Puzzle_Item, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Puzzle_ItemRefused, NothingIsGivenAwayAndTheBoardStaysAsItWas) {
    // The tapped column, 2, has a cell state on it, so a use that went ahead without payment would
    // change the states as well as the blocks.
    Board({"~~~~#~~~~"}, {"..i......"});
    GetParam().arrange(*this, *backend);
    // The balance is read before the board is recorded, because asking the backend steps frames.
    const int64_t balance = Balance(ItemState::Item2);
    Ids before = Snapshot();
    std::vector<int> states = Slots();
    // Both cases must get as far as the withdrawal, and a button showing 0 would stop them at the
    // click.
    ASSERT_EQ(CountShown(ItemState::Item2), "1");

    Use(ItemState::Item2, 2, 0);

    EXPECT_EQ(main->puzzleState, PuzzleState::READY);
    EXPECT_EQ(Snapshot(), before) << "no block was broken";
    EXPECT_EQ(Slots(), states) << "no cell state was cleared";
    EXPECT_TRUE(checkedBlocks.empty());
    EXPECT_TRUE(checkedSlots.empty());
    EXPECT_EQ(main->turnLimit, 20);
    // Using an item must not leave the turn counter stopped when the payment fails, or the next
    // move would be free.
    EXPECT_FALSE(main->turnStop) << "the next move's turn still counts";
    EXPECT_EQ(Balance(ItemState::Item2), balance) << "the wallet is as it was";
    EXPECT_FALSE(MaskShown());
    EXPECT_TRUE(ctrl->CheckItemState(ItemState::None));
    EXPECT_EQ(ctrl->itemProcess, Process::COMPLETED);
    EXPECT_FALSE(StandbyShown());
    // Exactly one message: silence would leave the player guessing, and a second would mean that
    // the failure was reported twice.
    EXPECT_EQ(toasts.size(), 1u) << "the player is told";

    // Play goes on: a move is taken again (a swap that matches nothing swaps back).
    Swipe(0, 5, 1, 0);
    // Reaching SWAP shows that the board accepts a swipe again. A state left at ITEM or NONE after
    // the failure would show here.
    EXPECT_EQ(main->puzzleState, PuzzleState::SWAP);
}

INSTANTIATE_TEST_SUITE_P(Withdrawal, Puzzle_ItemRefused,
                         ::testing::Values(RefusalCase{"RefusedByTheService",
                                                       [](Puzzle_Item& t, BackendSandbox& b) {
                                                           b.Grant("Reward_magatama1");
                                                           t.ctrl->UpdateItemNumUI();
                                                           // The item is really owned in this case, and only
                                                           // the first withdrawal fails. The wallet must
                                                           // therefore still hold it after the attempt.
                                                           b.service().FailNthCall(Operation::Withdraw, 1,
                                                                                   ErrorKind::Unavailable);
                                                       }},
                                           RefusalCase{"EmptyWalletWhileTheCacheShowsOne",
                                                       [](Puzzle_Item& t, BackendSandbox&) {
                                                           // Only the local cache is changed, so the button
                                                           // shows 1 while the service holds none, and the
                                                           // withdrawal finds nothing to take.
                                                           GS2Data_PuzzleItems::Current()->items["magatama"].free = 1;
                                                           t.ctrl->UpdateItemNumUI();
                                                       }}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Puzzle_Item, ButtonsDoNothingWhileAnItemIsInUse) {
    Board({});
    // With two owned, a second use would be affordable, so only the item code prevents it. The
    // count going from 2 to 1 also marks the moment of payment for the wait below.
    Own(ItemState::Item1, 2);
    Own(ItemState::Item3);
    // A delay of ten frames opens a gap between the tap and the backend's answer, in which the
    // further clicks can be made.
    backend->service().SetLatencyFrames(10);
    Ids before = Snapshot();

    Click(ItemState::Item1);
    Tap(4, 4);
    ASSERT_EQ(ctrl->itemProcess, Process::NOW);
    EXPECT_TRUE(StandbyShown()) << "input waits under the standby overlay while the backend answers";
    // During the withdrawal: the selected button would deselect, another would select.
    Click(ItemState::Item1);
    Click(ItemState::Item3);
    // A tap on another cell must not move the target. The check on checkedBlocks at the end
    // expects the block that stood at (4, 4).
    Tap(2, 2);
    EXPECT_TRUE(ctrl->CheckItemState(ItemState::Item1));
    EXPECT_EQ(main->puzzleState, PuzzleState::NONE);

    // Paid for; the effect is playing and the board has not changed yet.
    StepUntil([this] { return CountShown(ItemState::Item1) == "1"; });
    ASSERT_EQ(ctrl->itemProcess, Process::NOW);
    // The overlay covers only the wait for the backend. From here until the effect ends, the
    // process state alone keeps the buttons from acting.
    EXPECT_FALSE(StandbyShown());
    // Payment comes before the board change, so the blocks must still be as they were although the
    // count has dropped.
    EXPECT_EQ(Snapshot(), before);
    Click(ItemState::Item1);
    Click(ItemState::Item3);
    EXPECT_TRUE(ctrl->CheckItemState(ItemState::Item1));
    EXPECT_EQ(main->puzzleState, PuzzleState::NONE);

    Settle();
    EXPECT_EQ(checkedBlocks, std::vector<int>{before[4][4]}) << "one use, on the first tap's block";
    // Two were granted and one was used. The third item's click was ignored, so its single one is
    // still there as well.
    EXPECT_EQ(Balance(ItemState::Item1), 1);
    EXPECT_EQ(Balance(ItemState::Item3), 1);
    EXPECT_EQ(main->turnLimit, 20);
}

TEST_F(Puzzle_Item, TheHammerOnABlockThatLeftMeanwhileOnlyCancels) {
    Board({});
    Own(ItemState::Item1);
    Click(ItemState::Item1);
    Tap(4, 4);
    // The block leaves the board while the effect plays.
    main->ForcedBreakBlock(main->BlockAt(4, 4));
    // The effect runs to its end and finds its target gone. The use must still finish, or the
    // board would stay locked in NONE.
    Settle();
    EXPECT_EQ(main->puzzleState, PuzzleState::READY);
    // The forced break reports nothing to the goals, and the hammer must not strike whatever now
    // stands in the cell instead.
    EXPECT_TRUE(checkedBlocks.empty());
    EXPECT_FALSE(MaskShown());
    EXPECT_EQ(Balance(ItemState::Item1), 0) << "the item stays spent";
}

bool Overlap(eng::Rect a, eng::Rect b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: with one
    // ending at x = 10 and the other starting there, 10 < 10 is false.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The real puzzle screen: the bar fits between the top panel and the board, clear of every
// other control, and its effects are the screen's.
TEST(Puzzle_ItemBar, FitsBetweenTheTopPanelAndTheBoardOnThePuzzleScreen) {
    CapturedLog log;
    eng::World world;
    eng::World::SetCurrent(&world);
    RegisterPuzzleScene();
    eng::Object* screen = world.Instantiate("PuzzleScene");
    ASSERT_NE(screen, nullptr);
    // The argument true takes in inactive objects too, so the controller is found whether or not
    // its object is switched on yet.
    auto* ctrl = screen->GetComponentInChildren<ItemController>(true);
    ASSERT_NE(ctrl, nullptr);
    ASSERT_EQ(ctrl->items.size(), 4u);
    EXPECT_FALSE(ctrl->maskObj->activeSelf());

    eng::Object* bar = ctrl->gameObject().Find("ItemBar");
    ASSERT_NE(bar, nullptr);
    eng::Rect barRect = bar->WorldRect();
    for (const char* other : {"HudCanvas/TopPanel", "HudCanvas/SettingButton", "HudCanvas/StageRibbon",
                              "BoardImage/GridBackground/Frame"}) {
        eng::Object* o = screen->Find(other);
        // A renamed or moved control ends the test here, since Find would give null and the
        // overlap test would have nothing to measure.
        ASSERT_NE(o, nullptr) << other;
        EXPECT_FALSE(Overlap(barRect, o->WorldRect())) << "the bar covers " << other;
    }
    for (auto& item : ctrl->items) {
        eng::Rect r = item->gameObject().WorldRect();
        // Two opposite corners inside the bar are enough, because both shapes are upright
        // rectangles.
        EXPECT_TRUE(barRect.Contains({r.x, r.y}) && barRect.Contains({r.x + r.w, r.y + r.h}))
            << "a button outside the bar";
    }
    auto* effects = screen->GetComponentInChildren<PuzzleEffectController>(true);
    ASSERT_NE(effects, nullptr);
    for (ItemState s : {ItemState::Item1, ItemState::Item2, ItemState::Item3, ItemState::Item4})
        EXPECT_TRUE(effects->GetItemEffect(s).IsSet());
    // The screen is destroyed while its world is still the current one, so that its components can
    // reach the world as they go.
    world.DestroyImmediate(screen);
    eng::World::SetCurrent(nullptr);
}

}  // namespace
