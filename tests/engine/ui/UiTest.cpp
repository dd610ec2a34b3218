/*
 * Drives the UI components in small worlds and compares the transforms, flags and recorded events
 * they leave behind. The event test needs no world; the others build a UiWorld, which resets the
 * shared Input and EventSystem state and puts a canvas centred at (540, 960). Layouts run through
 * a frame or a direct Rebuild, while taps and typed text are queued in Input and reach the
 * components in Frame. Expected child positions are offsets from the parent's centre with y
 * growing downwards, so a parent's top edge lies at minus half its height.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "ui/Events.h"
#include "ui/InputField.h"
#include "ui/LayoutGroup.h"
#include "ui/Text.h"
#include "ui/Toggle.h"

using namespace eng;
using eng::uitest::UiWorld;

namespace {

TEST(Engine_Ui, EventListenersAddedDuringInvokeRunFromTheNextInvoke) {
    Event<int> e;
    std::vector<int> seen;
    e.AddListener([&](int v) {
        seen.push_back(v);
        // The size is 1 just once, during the first Invoke, so a single extra listener is added.
        // Invoke(2) then appends 2 from the outer listener and 20 from the added one.
        if (seen.size() == 1) e.AddListener([&](int w) { seen.push_back(w * 10); });
    });
    e.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 20}));
    EXPECT_EQ(e.Count(), 2u);
    // Clearing from inside a listener does not cut the current call short.
    Event<> clear;
    int calls = 0;
    clear.AddListener([&] {
        ++calls;
        clear.RemoveAllListeners();
    });
    clear.AddListener([&] { ++calls; });
    clear.Invoke();
    clear.Invoke();
    // Both calls come from the first Invoke, and the second finds an empty list. A list that was
    // not cleared would give 4.
    EXPECT_EQ(calls, 2);
}

TEST(Engine_Ui, VerticalAndHorizontalLayoutsPlaceActiveChildren) {
    UiWorld ui;
    Object* list = ui.world.CreateObject("list", ui.canvas);
    list->transform.size = {400, 1000};
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->paddingTop = 20;
    v->paddingBottom = 30;
    v->paddingLeft = 40;
    // Replaces the rows' own width of 10 with the list's width less its padding: 400 - 40 = 360.
    v->controlChildWidth = true;
    v->fitContentSize = true;
    std::vector<Object*> rows;
    for (float h : {100.f, 50.f, 70.f}) {
        rows.push_back(ui.world.CreateObject("row", list));
        rows.back()->transform.size = {10, h};
    }
    rows[1]->transform.scale = {1, 2};  // counts as 100 tall
    Object* hidden = ui.world.CreateObject("hidden", list);
    hidden->transform.size = {10, 500};
    // An inactive child must take neither height nor spacing; counted, it would add 510 to the
    // list.
    hidden->SetActive(false);
    // No Rebuild call here: a plain frame has to lay the list out.
    ui.Frame();
    // 20 + 100 + 10 + 100 + 10 + 70 + 30
    EXPECT_FLOAT_EQ(list->transform.size.y, 340);
    // The fitted height of 340 puts the top edge at -170. Each centre is that edge, plus the row's
    // start (20, 130, 240), plus half its scaled height.
    EXPECT_FLOAT_EQ(rows[0]->transform.position.y, -170 + 20 + 50);
    EXPECT_FLOAT_EQ(rows[1]->transform.position.y, -170 + 130 + 50);
    EXPECT_FLOAT_EQ(rows[2]->transform.position.y, -170 + 240 + 35);
    EXPECT_FLOAT_EQ(rows[0]->transform.size.x, 360);
    // The padded box runs from -200 + 40 = -160 to 200, so its middle is 20.
    EXPECT_FLOAT_EQ(rows[0]->transform.position.x, 20);  // centred in the padded box

    Object* bar = ui.world.CreateObject("bar", ui.canvas);
    bar->transform.size = {500, 100};
    auto* h = bar->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 20;
    h->controlChildWidth = true;
    h->childAlignment = LayoutAlign::Start;
    std::vector<Object*> tabs;
    for (int i = 0; i < 3; ++i) {
        tabs.push_back(ui.world.CreateObject("tab", bar));
        tabs.back()->transform.size = {0, 60};
    }
    h->Rebuild();
    // (500 - 40) / 3 each, from the left edge, top aligned.
    EXPECT_NEAR(tabs[0]->transform.size.x, 153.33, 0.01);
    EXPECT_NEAR(tabs[0]->transform.position.x, -250 + 76.67, 0.01);
    // Three widths and two gaps fill the 500 exactly, so the last tab ends at the right edge.
    EXPECT_NEAR(tabs[2]->transform.position.x, 250 - 76.67, 0.01);
    EXPECT_FLOAT_EQ(tabs[1]->transform.position.y, -50 + 30);
}

TEST(Engine_Ui, GridLayoutFillsRowsFromTheTop) {
    UiWorld ui;
    Object* grid = ui.world.CreateObject("grid", ui.canvas);
    grid->transform.size = {1000, 0};
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {200, 100};
    g->spacing = {10, 20};
    g->columns = 3;
    g->fitContentSize = true;
    std::vector<Object*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(ui.world.CreateObject("c", grid));
    g->Rebuild();
    // Five cells in three columns make two rows: 2 * 100 + 20. The starting height of 0 is
    // replaced.
    EXPECT_FLOAT_EQ(grid->transform.size.y, 220);
    // The three columns (620 wide) are centred: the first starts at -310.
    EXPECT_EQ(cells[0]->transform.position, (Vec2{-210, -60}));
    EXPECT_EQ(cells[2]->transform.position, (Vec2{210, -60}));
    // The second cell of the short last row stays under the middle column. Centring that row by
    // itself would put it at x = 105.
    EXPECT_EQ(cells[4]->transform.position, (Vec2{0, 60}));
    EXPECT_EQ(cells[4]->transform.size, (Vec2{200, 100}));
    g->columns = 0;  // nonsense is read as one column, not a crash
    g->Rebuild();
    EXPECT_FLOAT_EQ(grid->transform.size.y, 5 * 100 + 4 * 20);
}

TEST(Engine_Ui, ToggleFlipsOnClickAndShowsItsCheckmark) {
    UiWorld ui;
    Object* o = ui.Box("toggle", {540, 960}, {100, 100});
    auto* t = o->AddComponent<Toggle>();
    Object* mark = ui.world.CreateObject("mark", o);
    t->checkmark = mark->handle();
    std::vector<bool> changes;
    t->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    // Lets the toggle bring the mark in line with its initial off state before the first tap.
    ui.Frame();
    EXPECT_FALSE(mark->activeSelf());
    ui.Tap({540, 960});
    EXPECT_TRUE(t->isOn);
    EXPECT_TRUE(mark->activeSelf());
    // The second argument keeps the listeners quiet, but the checkmark still has to follow.
    t->SetIsOn(false, false);
    EXPECT_FALSE(mark->activeSelf());
    t->SetIsOn(false);  // no change, no event
    t->interactable = false;
    ui.Tap({540, 960});
    // The single entry is from the first tap. The silent change, the repeated value and the tap
    // while not interactable add nothing.
    EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST(Engine_Ui, InputFieldTakesTypedTextWhileFocused) {
    UiWorld ui;
    Object* o = ui.Box("field", {540, 500}, {600, 100});
    auto* field = o->AddComponent<InputField>();
    Object* label = ui.world.CreateObject("label", o);
    auto* text = label->AddComponent<Text>();
    Object* hint = ui.world.CreateObject("hint", o);
    field->textComponent = HandleOf(text);
    field->placeholder = HandleOf(hint->AddComponent<Text>());
    field->characterLimit = 4;
    std::vector<std::string> values, ends;
    field->onValueChanged.AddListener([&](std::string s) { values.push_back(s); });
    field->onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });

    // Text typed without focus is dropped, not kept for the field that gains focus later.
    Input::TypeText("ignored");  // not focused yet
    ui.Frame();
    EXPECT_TRUE(field->text.empty());
    EXPECT_TRUE(hint->activeSelf());

    ui.Tap({540, 500});
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::TextInputWanted());
    Input::TypeText("あい");
    ui.Frame();
    // Two characters plus three is five, cut to four. The limit counts characters, not bytes:
    // these take three bytes each in UTF-8.
    Input::TypeText("うえお");  // cut at four characters
    ui.Frame();
    EXPECT_EQ(field->text, "あいうえ");
    Input::KeyDown("Backspace");
    ui.Frame();
    EXPECT_EQ(field->text, "あいう");
    // One entry per change, already cut to the limit; the text typed before focus left none.
    EXPECT_EQ(values, (std::vector<std::string>{"あい", "あいうえ", "あいう"}));
    EXPECT_FALSE(hint->activeSelf());

    // A tap elsewhere ends the edit; the label shows the text without the caret.
    ui.Tap({540, 1500});
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::TextInputWanted());
    EXPECT_EQ(ends, std::vector<std::string>{"あいう"});
    EXPECT_EQ(text->text, "あいう");

    // Enter ends it too.
    ui.Tap({540, 500});
    Input::KeyDown("Return");
    ui.Frame();
    EXPECT_FALSE(field->isFocused());
    // The second edit typed nothing, yet its end is still reported.
    EXPECT_EQ(ends.size(), 2u);
}

}  // namespace
