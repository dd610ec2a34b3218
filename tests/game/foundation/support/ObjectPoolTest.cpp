/*
 * Exercises a pool that hands out component objects, takes them back into a first-in first-out
 * queue and builds a copy only when nothing is waiting. The fixture's factory counts the copies it
 * builds, so a test can tell reuse from construction, and Token records its Init and OnEnable
 * calls in the fixture's event list. Place takes from the queue; ReturnToPool, Return and Destroy
 * give back to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturedLog.h"
#include "core/World.h"
#include "foundation/support/ObjectPool.h"

namespace {

// Points at the running fixture's event list, because copies built by the pool have no other way
// to reach it. Init and OnEnable use it unchecked, so SetUp must set it before a Token is placed.
std::vector<std::string>* gEvents = nullptr;

struct Token : PoolableObject {
    int inits = 0;
    void Init() override {
        ++inits;
        const auto& o = gameObject();
        // The position is cut to whole numbers so that the event text stays exact, as in "10,20".
        gEvents->push_back("init " + o.name() + (o.activeSelf() ? " active" : " inactive") + " at " +
                           std::to_string(static_cast<int>(o.transform.position.x)) + "," +
                           std::to_string(static_cast<int>(o.transform.position.y)));
    }
    void OnEnable() override { gEvents->push_back("enable " + gameObject().name()); }
};

struct Foundation_ObjectPool : ::testing::Test {
    CapturedLog log;
    eng::World world;
    ObjectPool* pool = world.CreateObject("Pool")->AddComponent<ObjectPool>();
    std::vector<std::string> events;
    int built = 0;

    void SetUp() override {
        gEvents = &events;
        // Copies are named copy0, copy1 and so on in build order, and the count doubles as the
        // number of constructions.
        pool->PooledObject = [this](eng::World& w, eng::Object* parent) {
            eng::Object* o = w.CreateObject("copy" + std::to_string(built++), parent);
            o->AddComponent<Token>();
            return o;
        };
    }
    void TearDown() override { gEvents = nullptr; }
    Token* Place(float x = 0, float y = 0) { return pool->Place<Token>(x, y); }
};

TEST_F(Foundation_ObjectPool, AnEmptyPoolBuildsACopyEachTime) {
    Token* a = Place(1, 2);
    Token* b = Place();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(a->Pool.Get(), pool);
    // A placed copy stands at the root of the world, not under the pool's object.
    EXPECT_EQ(a->gameObject().parent(), nullptr);
    EXPECT_EQ(a->gameObject().transform.position, (eng::Vec2{1, 2}));
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(a->inits, 1);
}

TEST_F(Foundation_ObjectPool, ReturnedObjectsComeBackOldestFirst) {
    Token* a = Place();
    Token* b = Place();
    Token* c = Place();
    // Neither creation order nor last-in first-out.
    b->ReturnToPool();
    c->ReturnToPool();
    a->ReturnToPool();
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(pool->WaitingCount(), 3u);
    EXPECT_EQ(Place(), b);
    EXPECT_EQ(Place(), c);
    EXPECT_EQ(Place(), a);
    EXPECT_EQ(built, 3);
}

TEST_F(Foundation_ObjectPool, InitRunsBeforeTheObjectIsActiveAtItsNewPlace) {
    Token* a = Place();
    pool->Return(a);
    // Drops the events of the first Place, so only those of the reuse are compared.
    events.clear();
    EXPECT_EQ(Place(10, 20), a);
    // The order shows the sequence inside Place: position first, then Init while still inactive,
    // then activation, which triggers OnEnable.
    EXPECT_EQ(events, (std::vector<std::string>{"init copy0 inactive at 10,20", "enable copy0"}));
    EXPECT_EQ(a->inits, 2);
}

TEST_F(Foundation_ObjectPool, ASecondReturnIsIgnoredSoNoTwoUsersShareAnObject) {
    Token* a = Place();
    pool->Return(a);
    pool->Return(a);
    EXPECT_EQ(log.ErrorsWith("returned twice"), 1);
    EXPECT_EQ(pool->WaitingCount(), 1u);
    Token* first = Place();
    // The queue held a just once, so it is empty by now and this call builds a new copy.
    Token* second = Place();
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
    // Handed out again, it may be returned again.
    a->ReturnToPool();
    EXPECT_EQ(pool->WaitingCount(), 1u);
    EXPECT_EQ(log.ErrorsWith("returned twice"), 1);
}

TEST_F(Foundation_ObjectPool, TheQueueKeepsItsOrderWhenItGrowsPastItsFirstSize) {
    std::vector<Token*> out;
    for (int i = 0; i < 70; ++i) out.push_back(Place());
    for (int i = 0; i < 30; ++i) out[i]->ReturnToPool();
    // Thirty went in and twenty come out, leaving out[20] to out[29] waiting.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Place(), out[i]);
    // The ring now starts part-way and wraps before it has to grow.
    for (int i = 30; i < 70; ++i) out[i]->ReturnToPool();
    for (int i = 0; i < 20; ++i) out[i]->ReturnToPool();
    // 10 left over, plus 40, plus 20 make 70, in the order 20 to 69 and then 0 to 19.
    ASSERT_EQ(pool->WaitingCount(), 70u);
    std::vector<Token*> expected;
    for (int i = 20; i < 70; ++i) expected.push_back(out[i]);
    for (int i = 0; i < 20; ++i) expected.push_back(out[i]);
    std::vector<Token*> again;
    for (int i = 0; i < 70; ++i) again.push_back(Place());
    EXPECT_EQ(again, expected);
    // Still the first 70: both rounds of reuse were served wholly from the queue.
    EXPECT_EQ(built, 70);
}

TEST_F(Foundation_ObjectPool, ACopyDestroyedWhileQueuedIsSkipped) {
    Token* a = Place();
    Token* b = Place();
    a->ReturnToPool();
    b->ReturnToPool();
    world.Destroy(&a->gameObject());
    // Destruction is completed by the step, so the queue's oldest entry now refers to a dead
    // object that Place has to pass over.
    world.Step();
    EXPECT_EQ(Place(), b);
}

TEST_F(Foundation_ObjectPool, TemplatesByNameAndBrokenTemplates) {
    eng::Templates::Register("TestPooledToken", [](eng::World& w, eng::Object* parent) {
        eng::Object* o = w.CreateObject("named", parent);
        o->AddComponent<Token>();
        return o;
    });
    eng::Templates::Register("TestNotPoolable",
                             [](eng::World& w, eng::Object* parent) { return w.CreateObject("plain", parent); });
    // PooledObject accepts a registered template name as well as a callable.
    pool->PooledObject = "TestPooledToken";
    Token* t = Place();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject().name(), "named");

    pool->PooledObject = "NoSuchTemplate";
    EXPECT_EQ(pool->Place(0, 0), nullptr);
    pool->PooledObject = "TestNotPoolable";
    EXPECT_EQ(pool->Place(0, 0), nullptr);
    // Counts one because the unknown name fails earlier, before there is a copy to inspect.
    EXPECT_EQ(log.ErrorsWith("has no PoolableObject"), 1);
    world.Step();
    EXPECT_EQ(world.FindObject("plain"), nullptr) << "the useless copy is not left behind";
}

TEST_F(Foundation_ObjectPool, DestroyGivesTheObjectBackAndAnOrphanIsDestroyed) {
    Token* a = Place();
    // Destroying a pooled component queues it for reuse instead of removing its object.
    a->Destroy(nullptr);
    EXPECT_TRUE(a->IsInPool());
    EXPECT_EQ(Place(), a);

    // Built outside the pool, so its Pool reference is unset; returning it logs an error and
    // destroys the object at the next step.
    eng::Object* loose = world.CreateObject("loose");
    auto* orphan = loose->AddComponent<Token>();
    orphan->ReturnToPool();
    EXPECT_EQ(log.ErrorsWith("no pool"), 1);
    world.Step();
    EXPECT_EQ(world.FindObject("loose"), nullptr);
}

}  // namespace
