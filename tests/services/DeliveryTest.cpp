/*
 * Checks when and how the client hands results to callbacks. Calls are queued when issued, and
 * Tick delivers them in issue order once their latency has passed. Where timing matters the tests
 * call the client directly and step Tick by hand; elsewhere they use the fixture's waiting
 * helpers. The later tests cover the drain at Shutdown and injected faults, which are counted per
 * operation.
 */
#include "BackendFixture.h"

namespace backendtest {
namespace {

using Backend_Delivery = BackendTest;

// With latency N the callback stays silent for N ticks and runs on tick N + 1, so latency 0 is
// delivered by the first Tick and latency 3 by the fourth.
TEST_F(Backend_Delivery, ResultsArriveAfterTheLatencyInTicks) {
    for (int latency : {0, 1, 3}) {
        client->SetLatencyFrames(latency);
        bool delivered = false;
        // The callback writes to a local of this loop pass, so the call has to be delivered before
        // the pass ends.
        const Ticket ticket =
            client->InitializeProfile(kClientId, kClientSecret, true, true, [&](const Result<Profile>& r) {
                EXPECT_TRUE(r.IsOk());
                delivered = true;
            });
        EXPECT_GT(ticket, 0u);
        for (int tick = 0; tick < latency; ++tick) {
            client->Tick();
            EXPECT_FALSE(delivered) << "latency " << latency << ", tick " << tick + 1;
        }
        client->Tick();
        EXPECT_TRUE(delivered) << "latency " << latency;
    }
    ServiceConfig config = Config();
    // The latency can also come from the configuration a client is opened with, not just from the
    // setter.
    config.latencyFrames = 4;
    Open(config);
    EXPECT_EQ(client->LatencyFrames(), 4);
}

TEST_F(Backend_Delivery, ResultsArriveInIssueOrderAndSeeEarlierCalls) {
    const User user = NewUser();
    Grant(user.session, "Reward_coin50");
    client->SetLatencyFrames(2);
    std::vector<std::string> order;
    // The wallet holds 50 here. This read was issued before the withdrawal of 20 and must report
    // 50, while the read issued last must report 30.
    client->GetWallet(user.session, "coin", kSlot,
                      [&](const Result<Wallet>& r) { order.push_back("coin " + std::to_string(r.result->free)); });
    client->Withdraw(user.session, "coin", kSlot, 20, false,
                     [&](const Result<Withdrawal>&) { order.push_back("withdraw"); });
    client->GetStamina(user.session, "life", "life", [&](const Result<Stamina>&) { order.push_back("life"); });
    client->GetCounter(user.session, "MainStageLimit", "MainStageLimit", "MainStageLimit1",
                       [&](const Result<Counter>& r) {
                           order.push_back(r.IsNotFound() ? "counter none" : "counter");
                           // A call made from a callback is delivered at a later Tick, after those already queued.
                           client->GetWallet(user.session, "coin", kSlot, [&](const Result<Wallet>& w) {
                               order.push_back("coin " + std::to_string(w.result->free));
                           });
                       });
    client->GetWallet(user.session, "coin", kSlot,
                      [&](const Result<Wallet>& r) { order.push_back("coin " + std::to_string(r.result->free)); });
    // Five, not six: the nested read is issued only when the counter callback runs.
    EXPECT_EQ(client->PendingCount(), 5u);
    client->Tick();
    client->Tick();
    EXPECT_TRUE(order.empty());
    // The third tick delivers all five at once. The nested read is issued during it, so with
    // latency 2 it stays silent for ticks four and five and arrives on the sixth.
    client->Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"coin 50", "withdraw", "life", "counter none", "coin 30"}));
    client->Tick();
    client->Tick();
    EXPECT_EQ(order.size(), 5u);
    client->Tick();
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order.back(), "coin 30");
}

TEST_F(Backend_Delivery, EveryCallEndsAlsoAtShutdown) {
    const User user = NewUser();
    // No Tick follows, so a latency this long leaves both calls still queued when Shutdown starts.
    client->SetLatencyFrames(30);
    int ended = 0;
    std::optional<Result<Stamina>> consumed;
    client->ConsumeStamina(user.session, "life", "life", 1, [&](const Result<Stamina>& r) {
        consumed = r;
        ++ended;
        // Quitting issues more calls while the queue drains: they run too.
        client->GetWallet(user.session, "coin", kSlot, [&](const Result<Wallet>& w) { ended += w.IsOk() ? 1 : 100; });
    });
    // The text "{}" is no valid sheet, so this one call adds two to the count: one from the error
    // callback and one from the completion callback.
    client->RunStampSheet(
        user.session, "coin-distributor", kAccountKeyId, "{}", [&](const Error&) { ++ended; }, [&] { ++ended; });
    client->Shutdown();
    // One for the stamina call, one for the nested wallet read and two for the sheet run. A failed
    // nested read would add 100 and break the sum.
    EXPECT_EQ(ended, 4);
    ASSERT_TRUE(consumed && consumed->IsOk());
    EXPECT_EQ(consumed->result->value, 4);
    EXPECT_EQ(client->PendingCount(), 0u);

    // A call made after Shutdown still gets its callback, with Unavailable, at the latest by the
    // time the client is destroyed. The variable is declared first so that it is still alive then.
    std::optional<Result<Wallet>> late;
    client->GetWallet(user.session, "coin", kSlot, [&](const Result<Wallet>& r) { late = r; });
    client.reset();
    ASSERT_TRUE(late);
    EXPECT_EQ(late->error->kind, ErrorKind::Unavailable);
}

TEST_F(Backend_Delivery, InjectedFaultsHitTheNthCallAndChangeNothing) {
    const User user = NewUser();
    Grant(user.session, "Reward_coin50");
    // Only the second withdrawal fails. The balance goes from 50 to 40, stays at 40 on the fault,
    // then drops to 30.
    client->FailNthCall(Operation::Withdraw, 2, ErrorKind::Unavailable);
    client->FailNthCall(Operation::GetCounter, 1, ErrorKind::NotFound);
    EXPECT_TRUE(Withdraw(user.session, 10).IsOk());
    auto failed = Withdraw(user.session, 10);
    ASSERT_FALSE(failed.IsOk());
    EXPECT_EQ(failed.error->kind, ErrorKind::Unavailable);
    EXPECT_EQ(Balance(user.session), 40);
    EXPECT_TRUE(Withdraw(user.session, 10).IsOk());
    // The call that hit the fault is counted too.
    EXPECT_EQ(client->CallCount(Operation::Withdraw), 3u);

    CountUp(user.session, "MainStageLimit1", 3, 480);
    // The injected NotFound hides a counter that does exist; the next read shows its 3. The
    // count-up before it is another operation and does not use up the fault.
    EXPECT_TRUE(GetCounter(user.session, "MainStageLimit1").IsNotFound());
    EXPECT_EQ(GetCounter(user.session, "MainStageLimit1").result->count, 3);

    // A failed run reports on its error channel and leaves the sheet unused.
    const std::string sheet = Exchange(user.session, "Reward", "Reward_coin25").result->stampSheet;
    // Counting starts when the fault is set: the grant above already ran a sheet, yet 1 means the
    // next run.
    client->FailNthCall(Operation::RunStampSheet, 1, ErrorKind::Internal);
    auto errors = Run(user.session, sheet);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].kind, ErrorKind::Internal);
    EXPECT_EQ(Balance(user.session), 30);
    // The same sheet now succeeds, taking the balance from 30 to 55.
    EXPECT_TRUE(Run(user.session, sheet).empty());
    EXPECT_EQ(Balance(user.session), 55);

    client->FailNthCall(Operation::GetWallet, 1, ErrorKind::Internal);
    // The fault set just above is dropped before any wallet read could hit it.
    client->ClearFaults();
    EXPECT_TRUE(GetWallet(user.session).IsOk());
}

}  // namespace
}  // namespace backendtest
