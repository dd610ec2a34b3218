/*
 * Checks the wallets, which hold a paid and a free amount for each namespace and slot. Balances
 * are filled by running exchange rates through Grant, and one test adds a rate of its own to get
 * paid coins. Withdrawals then show which amount is used first, what happens when it doesn't
 * suffice and which requests are refused outright.
 */
#include "BackendFixture.h"

namespace backendtest {
namespace {

using Backend_Wallet = BackendTest;

// A real-money deposit lands in the paid amount.
nlohmann::json PaidRate(const std::string& name, int count) {
    // The price above zero is what makes this deposit count as paid; the deposits of the other
    // rates used here end up in the free amount.
    return {{"name", name},
            {"earnedBy", {"dailyBonus"}},
            {"acquireActions",
             {{{"action", "Gs2Money:DepositByUserId"},
               {"request",
                {{"namespaceName", "coin"},
                 {"userId", "#{userId}"},
                 {"slot", "#{slot}"},
                 {"price", 120},
                 {"count", count}}}}}}};
}

// Passed to MasterWith as the change to make. Appending leaves the positions of the existing rates
// as they were.
void AddPaidRate(nlohmann::json& master) {
    for (auto& ns : master["exchangeNamespaces"])
        if (ns["name"] == "Reward") ns["rates"].push_back(PaidRate("Test_paid10", 10));
}

TEST_F(Backend_Wallet, EveryWalletStartsEmptyAndSlotsAreApart) {
    const User user = NewUser();
    for (const char* ns : {"coin", "hammer", "magatama", "jyuzu", "omamori", "kongousyo", "bomb", "magicStone"}) {
        auto w = GetWallet(user.session, ns);
        ASSERT_TRUE(w.IsOk()) << ns;
        EXPECT_EQ(w.result->slot, kSlot);
        EXPECT_EQ(w.result->paid + w.result->free, 0) << ns;
    }
    Grant(user.session, "Reward_coin30");
    // The 30 coins went into kSlot, so the same namespace read at slot 3 still shows nothing.
    auto other = Wait<Wallet>([&](auto cb) { client->GetWallet(user.session, "coin", 3, cb); });
    EXPECT_EQ(other.result->free, 0);
    EXPECT_EQ(Balance(user.session), 30);
}

TEST_F(Backend_Wallet, WithdrawalTakesFreeThenPaid) {
    // Opened before the user is created, because the new in-memory database would not know a user
    // made earlier.
    Open(":memory:", FreeGrants(MasterWith(AddPaidRate)));
    const User user = NewUser();
    Grant(user.session, "Test_paid10");
    Grant(user.session, "Reward_coin25");
    auto w = GetWallet(user.session);
    EXPECT_EQ(w.result->paid, 10);
    EXPECT_EQ(w.result->free, 25);

    // Of the 30 coins, 25 come from the free amount until it is empty and the other 5 from the
    // paid 10.
    auto first = Withdraw(user.session, 30);
    ASSERT_TRUE(first.IsOk());
    EXPECT_EQ(first.result->withdrawnFree, 25);
    EXPECT_EQ(first.result->withdrawnPaid, 5);
    EXPECT_EQ(first.result->wallet.paid, 5);
    EXPECT_EQ(first.result->wallet.free, 0);

    Grant(user.session, "Reward_coin25");
    // The flag limits the withdrawal to paid coins: the last 5 go and the 25 free ones stay. A
    // further request for 1 is then refused although free coins are there.
    auto paidOnly = Wait<Withdrawal>([&](auto cb) { client->Withdraw(user.session, "coin", kSlot, 5, true, cb); });
    ASSERT_TRUE(paidOnly.IsOk());
    EXPECT_EQ(paidOnly.result->withdrawnPaid, 5);
    EXPECT_EQ(paidOnly.result->wallet.free, 25);
    auto noPaid = Wait<Withdrawal>([&](auto cb) { client->Withdraw(user.session, "coin", kSlot, 1, true, cb); });
    EXPECT_EQ(noPaid.error->kind, ErrorKind::Insufficient);
}

TEST_F(Backend_Wallet, WithdrawalBeyondBalanceChangesNothing) {
    const User user = NewUser();
    Grant(user.session, "Reward_coin50");
    // One more than the balance: the request is refused as a whole, not filled with the 50 that
    // are there. The exact amount then goes through and leaves zero.
    auto refused = Withdraw(user.session, 51);
    ASSERT_FALSE(refused.IsOk());
    EXPECT_EQ(refused.error->kind, ErrorKind::Insufficient);
    EXPECT_EQ(Balance(user.session), 50);
    EXPECT_EQ(Withdraw(user.session, 50).result->wallet.free, 0);
    EXPECT_EQ(Withdraw(user.session, 1).error->kind, ErrorKind::Insufficient);
    EXPECT_EQ(Balance(user.session), 0);
}

TEST_F(Backend_Wallet, BadWalletRequestsAreRefused) {
    const User user = NewUser();
    Grant(user.session, "Reward_coin50");
    struct Case {
        std::string ns;
        int slot;
        int64_t count;
        ErrorKind kind;
    };
    // The user holds 50 coins, yet 1001 gives BadRequest and not Insufficient, so the limit on a
    // single request is applied before the balance is looked at. An unknown namespace is NotFound,
    // while a slot out of range is a bad request.
    const Case cases[] = {{"coin", kSlot, 0, ErrorKind::BadRequest},    {"coin", kSlot, -5, ErrorKind::BadRequest},
                          {"coin", kSlot, 1001, ErrorKind::BadRequest}, {"gem", kSlot, 1, ErrorKind::NotFound},
                          {"coin", -1, 1, ErrorKind::BadRequest},       {"coin", 10, 1, ErrorKind::BadRequest}};
    for (const Case& c : cases) {
        auto r = Wait<Withdrawal>([&](auto cb) { client->Withdraw(user.session, c.ns, c.slot, c.count, false, cb); });
        ASSERT_FALSE(r.IsOk()) << c.ns << " " << c.slot << " " << c.count;
        EXPECT_EQ(r.error->kind, c.kind) << c.ns << " " << c.slot << " " << c.count;
    }
    EXPECT_TRUE(GetWallet(user.session, "gem").IsNotFound());
    // None of the refused requests took a coin, including the negative count, which must not act
    // as a deposit either.
    EXPECT_EQ(Balance(user.session), 50);
}

}  // namespace
}  // namespace backendtest
