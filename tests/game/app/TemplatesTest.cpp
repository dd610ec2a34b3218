#include <gtest/gtest.h>

#include <map>
#include <string>

#include "BuiltTexts.h"
#include "CapturedLog.h"
#include "LayoutCheck.h"
#include "app/GameApp.h"
#include "app/RunState.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/PlaceholderScene.h"
#include "foundation/shell/SceneName.h"
#include "foundation/ui/TextLanguage.h"
#include "ui/Text.h"

namespace {

class App_Templates : public ::testing::Test {
protected:
    void SetUp() override {
        RunState::Reset();
        GameApp::RegisterTemplates();
    }
    void TearDown() override {
        UserData::language = SystemLanguage::English;
        RunState::Reset();
    }
};

// The game shows its real screens: the shell's titled placeholders are all replaced, and no
// screen carries two dialogs of one name (an old panel kept beside the window that replaced it).
TEST_F(App_Templates, EveryScreenIsTheRealOneWithOneDialogOfEachName) {
    CapturedLog log;
    for (SceneName name : {SceneName::TITLE, SceneName::HOME, SceneName::PUZZLE, SceneName::ADV, SceneName::RANKING,
                           SceneName::ALBUM, SceneName::SHOP, SceneName::LOGIN}) {
        SCOPED_TRACE(ToString(name));
        eng::World world;
        eng::World::SetCurrent(&world);
        eng::Object* screen = world.Instantiate(SceneTemplate(name));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GetComponentInChildren<PlaceholderScene>(true), nullptr);
        if (eng::Object* dialogs = screen->Find("DialogCanvas")) {
            std::map<std::string, int> named;
            for (const auto& child : dialogs->children()) ++named[child->name()];
            for (const auto& [dialog, count] : named) EXPECT_EQ(count, 1) << dialog;
        }
        eng::World::SetCurrent(nullptr);
    }
}

// Every text box of every template, in each language, that is one line high holds its text on
// that one line: a longer text would wrap out of its box or under its neighbours.
TEST_F(App_Templates, EveryOneLineTextFitsItsBoxInBothLanguages) {
    CapturedLog log;
    for (bool japanese : {true, false})
        builttexts::ForEach(japanese, [&](const eng::Text& t, const std::string& shown) {
            const eng::Rect box = t.gameObject().WorldRect();
            const bool oneLine = box.h < 2.8f * static_cast<float>(t.fontSize);
            if (shown.empty() || !oneLine || shown.find('\n') != std::string::npos) return;
            EXPECT_LE(layout::LineWidth(shown, t.fontSize), box.w)
                << (japanese ? "ja " : "en ") << builttexts::PathOf(&t.gameObject()) << ": \"" << shown << "\" in "
                << box.w << " x " << box.h << " at " << t.fontSize;
        });
}

}  // namespace
