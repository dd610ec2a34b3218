/*
 * Runs the shop against a sandboxed backend, both as a screen of its own and as the dialog a lost
 * puzzle stage opens. Tests look cards up by product name, press their buy buttons and wait for
 * the purchase to end, then compare balances with the texts on show. The helpers work through the
 * controller pointer, so it must be set before a card is looked up: OpenShop() does so for the
 * screen, and the puzzle test does it by hand for the dialog.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "OpenPuzzleScreen.h"
#include "backend/ShopSandbox.h"
#include "foundation/tables/Localize.h"
#include "home/shop/Shop.h"
#include "home/shop/ShopController.h"
#include "home/shop/ShopModal.h"
#include "home/shop/ShopScene.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/dialogs/PuzzleGameOverModal.h"
#include "puzzle/screen/PuzzleScene.h"
#include "puzzle/screen/PuzzleSceneUI.h"

namespace {

using gamebackend::Operation;

// On the master data as shipped: coins and items come only from what the player pays for.
class Home_Shop : public HomeFixture {
protected:
    // The grants are chosen before the base SetUp, and the shop sandbox is added once the world
    // exists.
    void SetUp() override {
        grants = BackendSandbox::Grants::Earned;
        HomeFixture::SetUp();
        shop.emplace(*world);
    }
    // Taken down in reverse order. The shop's table is static and one test loads rows of its own,
    // so it is released after every test.
    void TearDown() override {
        shop.reset();
        Shop::Release();
        HomeFixture::TearDown();
    }
    // The shop screen, set up as the screen change does it.
    void OpenShop() {
        eng::Object* root = world->Instantiate("ShopScene");
        ASSERT_NE(root, nullptr);
        screen = root->GetComponent<ShopScene>();
        controller = screen->shopController.Get();
        eng::RoutineHandle start = screen->StartRoutine(screen->SceneStart());
        // Bounded to 600 frames, so a start that hangs fails on the next assertion and not by
        // blocking the run.
        for (int i = 0; i < 600 && start.IsRunning(); ++i) Step();
        ASSERT_FALSE(start.IsRunning());
        ASSERT_TRUE(controller->initialize);
    }
    // The children of the scroll root are read in order, and a card object carries its product's
    // name, so this list is the order on screen.
    std::vector<std::string> CardOrder() const {
        std::vector<std::string> names;
        for (const auto& child : controller->scrollRoot->children()) names.push_back(child->name());
        return names;
    }
    ShopProductCase* Card(const std::string& name) const {
        eng::Object* o = controller->scrollRoot->Find(name);
        return o ? o->GetComponent<ShopProductCase>() : nullptr;
    }
    // Presses a card's buy button and waits for the purchase to end.
    void Buy(const std::string& name) {
        ShopProductCase* card = Card(name);
        ASSERT_NE(card, nullptr) << name;
        // Checked by hand because the click below is invoked on the button's event directly and
        // not through a tap on the screen.
        ASSERT_TRUE(card->buyButton->IsInteractable()) << name;
        card->buyButton->onClick.Invoke();
        // The purchase must already be running here, or the wait below would succeed at once
        // without having waited for anything.
        ASSERT_TRUE(controller->IsBuying());
        ASSERT_TRUE(StepUntil([&] { return !controller->IsBuying(); }));
        EXPECT_FALSE(StandbyShown());
    }
    // Being active in the hierarchy also needs active parents, so an icon inside a hidden row
    // counts as not shown. An empty handle does too.
    static bool Shown(const eng::Handle<eng::Object>& o) { return o && o->activeInHierarchy(); }

    std::optional<ShopSandbox> shop;
    ShopScene* screen = nullptr;
    ShopController* controller = nullptr;
};

TEST_F(Home_Shop, TheScreenShowsEveryProductInTableOrderWithItsPriceBadgeAndItems) {
    OpenShop();
    EXPECT_EQ(CardOrder(),
              (std::vector<std::string>{"coin_pack_first", "item_set_starter", "item_set_3", "coin_pack_100",
                                        "coin_pack_550", "coin_pack_1200", "hammer_x3", "magatama_x3", "jyuzu_x3",
                                        "omamori_x3", "bomb_x3", "kongousyo_x3", "magicStone_x3"}));
    ShopProductCase* hammer = Card("hammer_x3");
    EXPECT_EQ(hammer->priceText->text, "150") << "a coin price shows its coins";
    EXPECT_TRUE(Shown(hammer->coinPriceIcon));
    EXPECT_EQ(hammer->itemValueText->text, "x3");
    EXPECT_FALSE(hammer->buyButton->IsInteractable()) << "no coins yet";
    ShopProductCase* pack = Card("coin_pack_1200");
    // The two escaped bytes are the yen sign in UTF-8. The literal is split after them because a
    // hex escape takes every hex digit that follows, and would swallow the 980.
    EXPECT_EQ(pack->priceText->text,
              "\xC2\xA5"
              "980");
    EXPECT_FALSE(Shown(pack->coinPriceIcon));
    EXPECT_EQ(pack->titleText->text, Localize::GetText("SHOP_NAME_COIN_1200"));
    // The badge kind serves as the index into the icons, so exactly the matching icon should be
    // on.
    EXPECT_TRUE(Shown(pack->saleIconObj[static_cast<size_t>(ShopPopupKind::GoodValue)]));
    EXPECT_FALSE(Shown(pack->saleIconObj[static_cast<size_t>(ShopPopupKind::Sale)]));
    EXPECT_FALSE(Shown(Card("coin_pack_100")->saleIconObj[0])) << "no badge, no badge row";
    ShopProductCase* set = Card("item_set_3");
    // The set holds seven items and shows a row for each, with a count of three.
    ASSERT_EQ(set->itemInfo.size(), 7u);
    for (const auto& row : set->itemInfo) EXPECT_EQ(row->itemValueText->text, "x3");
    EXPECT_EQ(controller->paidValueText->text, "0");
}

TEST_F(Home_Shop, BuyingFromTheCardsShowsInTheHeaderAndACappedProductSellsOut) {
    OpenShop();
    Buy("coin_pack_first");
    // The first pack gives 300 coins, and the header, the paid amount and the backend must agree
    // on it.
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(screen->homeHeader->coinCountText->text, "300");
    EXPECT_EQ(controller->paidValueText->text, "300");
    ShopProductCase* first = Card("coin_pack_first");
    EXPECT_TRUE(first->SoldOut());
    EXPECT_TRUE(Shown(first->soldOutObj));
    EXPECT_FALSE(first->buyButton->IsInteractable());

    Buy("hammer_x3");
    // Three hammers cost 150, which leaves 300 - 150 = 150 coins.
    EXPECT_EQ(Coins(), 150);
    EXPECT_EQ(backend->Balance("hammer"), 3);
    EXPECT_EQ(screen->homeHeader->coinCountText->text, "150");

    // The starter set adds one of each item, so hammers go from 3 to 4 and the others from 0 to 1.
    // It also brings 50 coins, taking the header from 150 to 200.
    Buy("item_set_starter");
    for (const char* item : {"hammer", "magatama", "jyuzu", "omamori", "kongousyo", "bomb", "magicStone"})
        EXPECT_EQ(backend->Balance(item), std::string(item) == "hammer" ? 4 : 1) << item;
    EXPECT_EQ(screen->homeHeader->coinCountText->text, "200");
    // A new list reads the caps from the backend: both capped products come sold out.
    world->DestroyImmediate(&screen->gameObject());
    OpenShop();
    EXPECT_TRUE(Card("coin_pack_first")->SoldOut());
    EXPECT_TRUE(Card("item_set_starter")->SoldOut());
    EXPECT_FALSE(Card("coin_pack_100")->SoldOut());
}

TEST_F(Home_Shop, RowsThatDoNotParseAreSkippedAndTheRestOrderTheCards) {
    // Three of the seven rows are broken: an order that is a word, a popup kind of 7 and an empty
    // id. The other four load, including one whose id matches no product.
    Shop::LoadFromCsv(
        "id,productNameKey,order,popupKind\n"
        "coin_pack_100,SHOP_NAME_COIN_100,3,-1\n"
        "coin_pack_550,SHOP_NAME_COIN_550,one,-1\n"
        "hammer_x3,SHOP_NAME_HAMMER,1,7\n"
        ",SHOP_NAME_BOMB,1,0\n"
        "bomb_x3,SHOP_NAME_BOMB,1,0\n"
        "jyuzu_x3,SHOP_NAME_JYUZU,2,2\n"
        "nothing_x1,SHOP_NAME_JYUZU,0,0\n");
    EXPECT_EQ(Shop::ShopData().dataList.size(), 4u);
    EXPECT_EQ(log.ErrorsWith("row skipped"), 3) << "each broken row named";
    OpenShop();
    const std::vector<std::string> order = CardOrder();
    // Still thirteen cards. A product without a row keeps its card, and the row for nothing_x1
    // adds none.
    ASSERT_EQ(order.size(), 13u);
    // Rows 3, 1, 2 put their cards last in the order 1, 2, 3; the others keep the showcase's order.
    EXPECT_EQ(std::vector<std::string>(order.end() - 3, order.end()),
              (std::vector<std::string>{"bomb_x3", "jyuzu_x3", "coin_pack_100"}));
    // The hammer's row was skipped, so its card stays with those in showcase order, ahead of the
    // ones that have a row.
    EXPECT_EQ(order.front(), "hammer_x3");
    EXPECT_EQ(Card("coin_pack_550")->titleText->text, "coin_pack_550") << "no row: its name";
}

TEST_F(Home_Shop, FromALostStageTheShopDialogSellsTheCoinsThatPayForTheContinue) {
    RegisterPuzzleScene();
    PuzzleScene* scene = nullptr;
    OpenPuzzleScreen(
        *world, 1, [this] { Step(); }, scene);
    ASSERT_NE(scene, nullptr);
    PuzzleMain* main = scene->puzzleMain.Get();
    // The board must be at rest in play before the turn limit is changed below.
    ASSERT_TRUE(
        StepUntil([&] { return scene->gameState == GameState::PLAY && main->CheckPuzzleState(PuzzleState::READY); }));
    auto* over = scene->ui->puzzleGameOverModal->GetComponent<PuzzleGameOverModal>();
    ASSERT_TRUE(over->shopModal) << "the home hub's dialog is wired in";
    auto* dialog = dynamic_cast<ShopModal*>(over->shopModal.Get());
    ASSERT_NE(dialog, nullptr);
    // With no turns left the stage counts as lost, which brings up the game-over window without
    // playing it through.
    main->turnLimit = 0;
    ASSERT_TRUE(StepUntil([&] { return over->gameObject().activeSelf() && !over->IsAnimating(); }));
    ASSERT_EQ(Coins(), 0);
    over->continueButton->onClick.Invoke();
    ASSERT_TRUE(dialog->gameObject().activeSelf()) << "short of coins: the shop";
    // From here Card() and Buy() work on the dialog's cards instead of the shop screen's.
    controller = dialog->shopController.Get();
    ASSERT_TRUE(StepUntil([&] { return controller->initialize && !StandbyShown() && !dialog->IsAnimating(); }));
    // The character is hidden while the shop covers the screen and must return after it closes.
    EXPECT_FALSE(Shown(scene->ui->charaObj));
    Buy("coin_pack_100");
    EXPECT_EQ(Coins(), 100);
    dialog->closeBtn->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return !dialog->gameObject().activeSelf(); }));
    // Gives the game-over window two frames to react to the closed shop.
    Step(2);
    EXPECT_TRUE(Shown(scene->ui->charaObj));
    EXPECT_EQ(over->coinHaveText->text, "100") << "the coins read again";
    // The continue is paid with them.
    over->continueButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return scene->gameState == GameState::PLAY; }));
    // The continue costs exactly the 100 coins just bought, so the balance is back at zero.
    EXPECT_EQ(Coins(), 0);
    // A second opening keeps the cards and does not read the catalogue again.
    const uint64_t reads = backend->service().CallCount(Operation::GetShowcase);
    dialog->Open();
    // Ten frames leave time for a second catalogue read to be counted if one were made.
    Step(10);
    EXPECT_EQ(backend->service().CallCount(Operation::GetShowcase), reads);
    // Reopening must not add the cards a second time, which would give 26.
    EXPECT_EQ(dialog->shopController->shopProductList.size(), 13u);
}

}  // namespace
