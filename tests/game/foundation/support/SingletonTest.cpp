/*
 * Checks that Instance finds an existing component in the current world, caches it while it lives
 * and never creates one. The fixture makes its own world current and resets the run state around
 * each test, so a cached pointer cannot carry over.
 */
#include <gtest/gtest.h>

#include "app/RunState.h"
#include "core/World.h"
#include "foundation/support/SingletonMonoBehaviour.h"

namespace {

struct Solo : SingletonMonoBehaviour<Solo> {};

struct Foundation_Singleton : ::testing::Test {
    eng::World world;
    void SetUp() override {
        RunState::Reset();
        eng::World::SetCurrent(&world);
    }
    void TearDown() override { RunState::Reset(); }
    // Counts root objects, which would reveal an object created behind the caller's back.
    size_t ObjectCount() const { return world.roots().size(); }
};

TEST_F(Foundation_Singleton, FindsNothingAndNeverCreates) {
    EXPECT_EQ(Solo::Instance(), nullptr);
    EXPECT_EQ(Solo::Instance(), nullptr) << "a miss is looked up again, not remembered";
    EXPECT_EQ(ObjectCount(), 0u);

    Solo* late = world.CreateObject("late")->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), late) << "found once it exists";
}

TEST_F(Foundation_Singleton, AfterDestructionFindsTheNewOneOrNone) {
    eng::Object* first = world.CreateObject("first");
    Solo* a = first->AddComponent<Solo>();
    ASSERT_EQ(Solo::Instance(), a);

    world.Destroy(first);
    // The step completes the destruction; from then on Instance must drop its cached pointer and
    // search again.
    world.Step();
    EXPECT_EQ(Solo::Instance(), nullptr);

    Solo* b = world.CreateObject("second")->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), b);
    EXPECT_EQ(Solo::Instance(), b) << "cached while it lives";
}

TEST_F(Foundation_Singleton, LooksOnlyAtActiveComponentsButKeepsACachedOne) {
    eng::Object* hidden = world.CreateObject("hidden");
    hidden->SetActive(false);
    // The component exists but its object is inactive, so the search passes over it.
    hidden->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), nullptr);

    eng::Object* shown = world.CreateObject("shown");
    Solo* s = shown->AddComponent<Solo>();
    ASSERT_EQ(Solo::Instance(), s);
    shown->SetActive(false);
    EXPECT_EQ(Solo::Instance(), s) << "the cached one stays until it is destroyed";
}

}  // namespace
