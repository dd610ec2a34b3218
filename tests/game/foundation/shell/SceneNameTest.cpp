/*
 * Checks the mapping between scene names, their strings and their templates over the values 0 to
 * 8, with NONE at 0.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/RunState.h"
#include "core/World.h"
#include "foundation/shell/SceneName.h"
#include "foundation/shell/ShellTemplates.h"

TEST(Foundation_SceneName, NamesRoundTripAndUnknownIsNone) {
    for (int v = 0; v <= 8; ++v) {
        auto n = static_cast<SceneName>(v);
        EXPECT_EQ(SceneNameFromString(ToString(n)), n);
    }
    // The match is case-sensitive: the lower-case spelling counts as unknown.
    EXPECT_EQ(SceneNameFromString("title"), SceneName::NONE);
}

TEST(Foundation_SceneName, EveryScreenHasItsOwnTemplateAndTheShellRegistersAStandInForEach) {
    RunState::Reset();
    // Templates are registered globally, hence the reset before this and at the end.
    RegisterShellTemplates();
    std::set<std::string> seen;
    for (int v = 1; v <= 8; ++v) {
        auto n = static_cast<SceneName>(v);
        std::string name = SceneTemplate(n);
        EXPECT_FALSE(name.empty()) << ToString(n);
        // The insertion reports false for a name already in the set, which catches two screens
        // sharing one template.
        EXPECT_TRUE(seen.insert(name).second) << name << " names two screens";
        EXPECT_TRUE(eng::Templates::Has(name)) << name;
    }
    EXPECT_STREQ(SceneTemplate(SceneName::NONE), "");
    RunState::Reset();
}
