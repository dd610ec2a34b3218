#include <gtest/gtest.h>

#include "foundation/shell/SceneName.h"

TEST(Foundation_SceneName, NamesRoundTripAndUnknownIsNone) {
    for (int v = 0; v <= 8; ++v) {
        auto n = static_cast<SceneName>(v);
        EXPECT_EQ(SceneNameFromString(ToString(n)), n);
    }
    EXPECT_EQ(SceneNameFromString("title"), SceneName::NONE);
}
