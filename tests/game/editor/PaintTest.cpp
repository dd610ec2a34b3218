/*
 * Tests painting in the editor with simulated pointer and keys: choosing a palette entry, painting
 * cells with the chosen block and state, stepping through the states, and binding keys to entries.
 * A click on an entry chooses it and sets isSetting, after which the next usable key is bound to
 * that entry; painting on the board or binding a key ends this. Input is read once a frame, so the
 * tests step the world after pointer and key events, and events sent without a step between them
 * fall in the same frame.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "foundation/tables/Block.h"
#include "foundation/tables/SlotData.h"
#include "platform/Device.h"
#include "ui/Image.h"

namespace {

class Editor_Paint : public EditorFixture {};

// The palette must hold one entry per row of the block table, in an order where the board file's
// special codes stand before the colours.
TEST_F(Editor_Paint, ThePaletteHoldsEveryBlockRowTheBoardFileCodesFirst) {
    Build();
    const auto& rows = Block::BlockData().blockDataList;
    ASSERT_EQ(palette->editBlockList.size(), rows.size());
    eng::Object* root = palette->EditBlockRoot.Get();
    // The last-made code stands first.
    EXPECT_EQ(root->children()[0]->name(), "Edit_Random");
    EXPECT_EQ(root->children()[1]->name(), "Edit_Empty");
    EXPECT_EQ(root->children()[2]->name(), "Edit_Red");
    for (auto& h : palette->editBlockList) {
        // The tag tells palette entries from blocks on the board, which must not carry it, as the
        // loop below checks. The name is also the key under which the entry's shortcut is kept in
        // the preferences.
        EXPECT_EQ(h->gameObject().tag(), EditBlockWindow::kEntryTag);
        EXPECT_EQ(h->gameObject().name(), "Edit_" + h->blockData.blockName);
    }
    // The board is the game's own: 81 cells, each holding a block, the top row spawning.
    for (int x = 0; x < PuzzleEditScene::W; ++x)
        for (int y = 0; y < PuzzleEditScene::H; ++y) {
            ASSERT_NE(editor->BlockAt(x, y), nullptr) << x << "," << y;
            EXPECT_EQ(editor->SlotAt(x, y)->isBlockCreate, y == PuzzleEditScene::H - 1);
            EXPECT_NE(editor->BlockAt(x, y)->gameObject().tag(), EditBlockWindow::kEntryTag);
        }
}

TEST_F(Editor_Paint, AClickOnAnEntryChoosesItAndTheHeldButtonPaintsWithTheChosenState) {
    Build();
    ClickEntry(504);
    EXPECT_EQ(editor->selectBlock.Get(), Entry(504)) << "the first click on an entry chooses it";
    EXPECT_TRUE(editor->isSetting);
    // The chosen entry turns yellow while the others stay white.
    EXPECT_EQ(Entry(504)->gameObject().GetComponent<eng::Image>()->color, (eng::Color{1.f, 0.92f, 0.016f, 1.f}));
    EXPECT_EQ(Entry(1)->gameObject().GetComponent<eng::Image>()->color, eng::Color::White());

    Key("F2");
    EXPECT_EQ(palette->SlotID(), 1);
    // Press on (2,3), drag over (3,3) and (4,3), release there: all three painted.
    eng::Input::PointerDown(CellPoint(2, 3));
    // Each move gets its own frame, so the held button is seen over every one of the three cells.
    Step();
    eng::Input::PointerMove(CellPoint(3, 3));
    Step();
    eng::Input::PointerMove(CellPoint(4, 3));
    Step();
    eng::Input::PointerUp(CellPoint(4, 3));
    Step();
    for (int x : {2, 3, 4}) {
        EXPECT_EQ(IdAt(x, 3), 504) << x;
        EXPECT_EQ(SlotAt(x, 3), 1) << x;
    }
    EXPECT_FALSE(editor->isSetting) << "painting ends the binding";
    // The starting fill uses plain colours only, so a 504 here could only come from painting past
    // the release.
    EXPECT_NE(IdAt(5, 3), 504);

    Key("F1");
    // The entry is still chosen after the drag, so this click paints 504 again, now with state -1
    // from F1.
    ClickCell(2, 3);
    EXPECT_EQ(SlotAt(2, 3), -1) << "no state clears the cell's";
    EXPECT_EQ(IdAt(2, 3), 504);

    // A cell without a block has nothing to hit.
    BlockBase* gone = editor->BlockAt(6, 6);
    // The slot lets go of the block before the object is destroyed, and the step lets the world
    // settle before the click.
    editor->SlotAt(6, 6)->block.Reset();
    world->Destroy(&gone->gameObject());
    Step();
    ClickCell(6, 6);
    EXPECT_EQ(editor->BlockAt(6, 6), nullptr);
}

TEST_F(Editor_Paint, TheStateKeysAndTheStateButtonStepThroughTheTable) {
    Build();
    eng::Text* label = palette->slotChangeButton->gameObject().GetComponentInChildren<eng::Text>(true);
    EXPECT_EQ(label->text, "Slot : 通常");
    // F1, F2 and F3 together: F1 wins.
    eng::Input::KeyDown("F3");
    eng::Input::KeyDown("F2");
    eng::Input::KeyDown("F1");
    Step();
    EXPECT_EQ(palette->SlotID(), -1);
    Key("F3");
    EXPECT_EQ(palette->SlotID(), 2);
    EXPECT_EQ(label->text, "Slot : Rope");
    EXPECT_EQ(Entry(1)->gameObject().GetComponent<eng::Image>()->sprite->name, "slot_rope");

    std::vector<std::string> seen;
    palette->SetSlotData(-1);
    // One tap more than the table has rows: the five states in turn, then back to no state, which
    // makes six labels.
    for (size_t i = 0; i <= SlotData::Data().dataList.size(); ++i) {
        frames::Tap(*world, palette->slotChangeButton->gameObject());
        seen.push_back(label->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Slot : Ice", "Slot : Rope", "Slot : RopeLv2", "Slot : Mochi",
                                              "Slot : Ofuda", "Slot : 通常"}));
    EXPECT_EQ(Entry(1)->gameObject().GetComponent<eng::Image>()->sprite, palette->none);

    save.errors.clear();
    // An id that is not in the table leaves the palette at -1 and logs an error.
    palette->SetSlotData(99);
    EXPECT_EQ(palette->SlotID(), -1);
    EXPECT_TRUE(save.ErrorMentions("<color=red>BlockSLotData Null : 99</color>"));
}

TEST_F(Editor_Paint, ShortcutsBindToTheChosenEntryMoveBetweenEntriesAndPersist) {
    // Has to be set before Build, because the entries read their keys when they are made.
    eng::CurrentDevice().SetPrefString("Edit_Blue", "Alpha2");
    Build();
    EXPECT_EQ(ShortcutOf(2), "Alpha2") << "read from the preferences at start";

    ClickEntry(1);
    // The first key after the click is bound to the entry and also written to the preferences at
    // once.
    Key("A");
    EXPECT_EQ(ShortcutOf(1), "A");
    EXPECT_FALSE(editor->isSetting);
    EXPECT_EQ(eng::CurrentDevice().GetPrefString("Edit_Red"), "A");

    // Pressing the key chooses its entry; binding it elsewhere moves it there.
    ClickEntry(3);
    // The digit key is stored under the name Alpha2, the same name that was preset for entry 2, so
    // this takes the key away from it.
    Key("2");
    EXPECT_EQ(ShortcutOf(3), "Alpha2");
    EXPECT_EQ(ShortcutOf(2), "") << "a key is bound to one entry";
    EXPECT_EQ(eng::CurrentDevice().GetPrefString("Edit_Blue"), "");
    // Nothing is being bound now, so the same key that was bound above chooses its entry.
    Key("A");
    EXPECT_EQ(editor->selectBlock.Get(), Entry(1));

    // The lowest key code of a frame wins; Escape and the F keys are no shortcuts.
    ClickEntry(4);
    eng::Input::KeyDown("C");
    eng::Input::KeyDown("B");
    Step();
    EXPECT_EQ(ShortcutOf(4), "B");
    ClickEntry(5);
    Key("Escape");
    // A key that cannot be a shortcut does not end the binding: the entry goes on waiting for one.
    EXPECT_TRUE(editor->isSetting) << "Escape means no key";
    Key("F5");
    EXPECT_TRUE(editor->isSetting);
    EXPECT_EQ(ShortcutOf(5), "");
}

TEST_F(Editor_Paint, KeysWhileTheButtonIsHeldOrWhileTypingAreNoShortcuts) {
    Build();
    ClickEntry(1);
    // Entry 1 gets A, so pressing A would normally choose it. Entry 2 is chosen next, and the held
    // button must keep it chosen.
    Key("A");
    ClickEntry(2);
    // Held on the board: painting, and the key is no shortcut.
    eng::Input::PointerDown(CellPoint(0, 0));
    Step();
    Key("A");
    EXPECT_EQ(editor->selectBlock.Get(), Entry(2));
    eng::Input::PointerUp(CellPoint(0, 0));
    Step();

    // Typing a file name binds nothing.
    ClickEntry(6);
    // With the field active the letter goes into the text, while entry 6 still waits for its key.
    // The key press itself adds no second "q".
    editor->newFileNameText->ActivateInputField();
    eng::Input::TypeText("q");
    Key("Q");
    EXPECT_EQ(ShortcutOf(6), "");
    EXPECT_EQ(editor->newFileNameText->text, "q");
    EXPECT_TRUE(editor->isSetting);
}

}  // namespace
