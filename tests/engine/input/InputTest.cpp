/*
 * Drives simulated pointer, key and text input and checks what reaches buttons, scroll lists and
 * pointer areas. The Input calls queue events that take effect when a frame begins, so a test
 * queues them, runs a frame and then reads the state or a log filled by listeners. Hit testing
 * picks the topmost target, and canvas groups, clipping, rotation and inactive objects change what
 * it can find. Input, the display size and the current World are shared state, so the key and
 * window tests put them back when done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "input/KeyCode.h"
#include "render/Camera.h"
#include "render/DrawList.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/PointerArea.h"
#include "ui/ScrollRect.h"

using namespace eng;
using eng::uitest::UiWorld;

namespace {

// The listener copies name but refers to log, so the caller's log must outlive the last click on
// the button. The box is 200 by 100 centred on at, which decides the points a test can press.
Button* MakeButton(UiWorld& ui, const std::string& name, Vec2 at, std::vector<std::string>& log) {
    Object* o = ui.Box(name, at, {200, 100});
    auto* b = o->AddComponent<Button>();
    b->onClick.AddListener([&log, name] { log.push_back(name); });
    return b;
}

TEST(Engine_Input, TheTopmostTargetGetsTheClickAndAnOverlayStopsIt) {
    UiWorld ui;
    std::vector<std::string> log;
    MakeButton(ui, "under", {540, 960}, log);
    MakeButton(ui, "over", {540, 960}, log);
    ui.Tap({540, 960});
    EXPECT_EQ(log, std::vector<std::string>{"over"});

    // A full-screen raycast Image later in the hierarchy blocks both (the standby overlay).
    Object* overlay = ui.Box("overlay", {540, 960}, {1080, 1920});
    // Drop the first tap's entry, so that an empty log proves this tap reached neither button.
    log.clear();
    ui.Tap({540, 960});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(EventSystem::HitTest(ui.world, {540, 960}), overlay);

    // Without raycastTarget it lets the tap through.
    overlay->GetComponent<Image>()->raycastTarget = false;
    ui.Tap({540, 960});
    EXPECT_EQ(log, std::vector<std::string>{"over"});
}

TEST(Engine_Input, AClickNeedsDownAndUpOnTheSameButton) {
    UiWorld ui;
    std::vector<std::string> log;
    Button* a = MakeButton(ui, "a", {300, 500}, log);
    MakeButton(ui, "b", {800, 500}, log);
    int downs = 0, ups = 0;
    a->onPointerDown.AddListener([&] { ++downs; });
    a->onPointerUp.AddListener([&] { ++ups; });

    // Down on a, up on b: neither clicks, but a saw its down and up.
    Input::PointerDown({300, 500});
    // A frame between the two events lets pressed() be seen while the pointer is still down.
    ui.Frame();
    EXPECT_TRUE(a->pressed());
    Input::PointerUp({800, 500});
    ui.Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(a->pressed());

    // Down and up in one frame still clicks; a stray up alone does nothing.
    Input::PointerDown({300, 500});
    Input::PointerUp({310, 505});
    ui.Frame();
    Input::PointerUp({800, 500});
    ui.Frame();
    EXPECT_EQ(log, std::vector<std::string>{"a"});

    // Not interactable: no click, no down event.
    a->interactable = false;
    ui.Tap({300, 500});
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    // One down came from the drag to b and one from the same-frame tap; the tap on the disabled
    // button adds none.
    EXPECT_EQ(downs, 2);
}

TEST(Engine_Input, CanvasGroupsBlockHitsAndInteraction) {
    struct Case {
        const char* name;
        float alpha;
        bool blocksRaycasts;
        bool interactable;
        bool clicks;
    };
    // Each of the three settings is enough to stop the click when it alone is off. Alpha stops it
    // at 0 but not at 0.1, so a group in the middle of a fade still takes taps.
    const Case cases[] = {
        {"visible", 1, true, true, true},           {"transparent", 0, true, true, false},
        {"no raycasts", 1, false, true, false},     {"not interactable", 1, true, false, false},
        {"faint but live", 0.1f, true, true, true},
    };
    for (const auto& c : cases) {
        UiWorld ui;
        std::vector<std::string> log;
        Object* panel = ui.world.CreateObject("panel", ui.canvas);
        auto* g = panel->AddComponent<CanvasGroup>();
        g->alpha = c.alpha;
        g->blocksRaycasts = c.blocksRaycasts;
        g->interactable = c.interactable;
        // A position under a parent is local: 0,0 in the panel is the canvas point 540,960 that
        // gets tapped.
        Object* o = ui.Box("btn", {0, 0}, {200, 100}, panel);
        o->AddComponent<Button>()->onClick.AddListener([&] { log.push_back("click"); });
        ui.Tap({540, 960});
        EXPECT_EQ(!log.empty(), c.clicks) << c.name;
    }
}

TEST(Engine_Input, HitsFollowRotationAndInactiveObjectsAreSkipped) {
    UiWorld ui;
    std::vector<std::string> log;
    Button* b = MakeButton(ui, "wide", {540, 960}, log);
    // The bar now spans y 940 to 980, so 1100 misses it. Turned, it spans x 520 to 560 and y 760
    // to 1160, so 1100 hits and x 700 no longer does.
    b->gameObject().transform.size = {400, 40};
    EXPECT_EQ(EventSystem::HitTest(ui.world, {540, 1100}), nullptr);
    // Turned a quarter, the wide bar stands upright.
    b->gameObject().transform.rotation = 90;
    EXPECT_EQ(EventSystem::HitTest(ui.world, {540, 1100}), &b->gameObject());
    EXPECT_EQ(EventSystem::HitTest(ui.world, {700, 960}), nullptr);
    b->gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::HitTest(ui.world, {540, 960}), nullptr);
}

TEST(Engine_Input, DragScrollsTheListAndCancelsTheClickOfTheCellUnderIt) {
    UiWorld ui;
    std::vector<std::string> log;
    Object* view = ui.Box("view", {540, 960}, {600, 400});
    auto* scroll = view->AddComponent<ScrollRect>();
    Object* content = ui.world.CreateObject("content", view);
    // The view is 400 high and spans y 760 to 1160. Content of 1400 therefore has 1000 to scroll,
    // and its centre moves between 500 and -500 relative to the view.
    content->transform.size = {600, 1400};
    scroll->content = content->handle();
    Object* cell = ui.Box("cell", {0, -650}, {600, 100}, content);
    cell->AddComponent<Button>()->onClick.AddListener([&] { log.push_back("cell"); });
    ui.Frame();
    // Top aligned: the content's top edge is the view's top edge.
    EXPECT_FLOAT_EQ(content->transform.position.y, 500);
    // The cell's centre is at 960 + 500 - 650 = 810, just inside the top of the view.
    EXPECT_EQ(EventSystem::HitTest(ui.world, {540, 810}), cell);

    // Without inertia the content stays where the drag leaves it, so the positions below can be
    // exact.
    scroll->inertia = false;
    Input::PointerDown({540, 810});
    ui.Frame();
    Input::PointerMove({540, 700});
    ui.Frame();
    Input::PointerMove({540, 610});
    Input::PointerUp({540, 610});
    ui.Frame();
    EXPECT_TRUE(log.empty());
    // The finger went from 810 to 610, so the content moved up by 200: 500 - 200 = 300.
    EXPECT_FLOAT_EQ(content->transform.position.y, 300);
    // 1 is the top and 0 the bottom: 200 of the 1000 are scrolled, which leaves 1 - 0.2 = 0.8.
    EXPECT_NEAR(scroll->verticalNormalizedPosition, 0.8f, 1e-4);

    // Dragging past the end stops at the bottom.
    Input::PointerDown({540, 1100});
    Input::PointerMove({540, 0});
    Input::PointerMove({540, -900});
    Input::PointerUp({540, -900});
    ui.Frame();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 0);
    // The finger travels 2000 but only 800 are left to scroll, so the content is held at its lower
    // limit.
    EXPECT_FLOAT_EQ(content->transform.position.y, -500);

    // The cell, scrolled out of the view, is clipped away from hits.
    EXPECT_EQ(EventSystem::HitTest(ui.world, {540, 810}), view);

    // A plain tap on the view is not a drag and does not move anything.
    scroll->verticalNormalizedPosition = 1;
    // The frame turns the new normalized position into a content position, which brings the cell
    // back under 540,810.
    ui.Frame();
    ui.Tap({540, 810});
    EXPECT_EQ(log, std::vector<std::string>{"cell"});
    EXPECT_FLOAT_EQ(content->transform.position.y, 500);
}

// Everything a PointerArea heard, in order.
struct AreaLog {
    std::vector<std::string> events;
    // The listeners capture this, so the AreaLog must neither move nor be destroyed while the area
    // can still fire. The drag event passes the movement since the last pointer position, the
    // others pass a point.
    void Listen(PointerArea& area) {
        area.onPointerDown.AddListener([this](Vec2 p) { Add("down", p); });
        area.onPointerUp.AddListener([this](Vec2 p) { Add("up", p); });
        area.onClick.AddListener([this](Vec2 p) { Add("click", p); });
        area.onBeginDrag.AddListener([this](Vec2 p) { Add("begin", p); });
        area.onDrag.AddListener([this](Vec2 d) { Add("drag", d); });
        area.onEndDrag.AddListener([this](Vec2 p) { Add("end", p); });
    }
    // The casts drop fractions, so an event is a short text that compares exactly; the tests use
    // whole coordinates and lose nothing.
    void Add(const char* what, Vec2 p) {
        events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                         std::to_string(static_cast<int>(p.y)));
    }
};

TEST(Engine_Input, APointerAreaTakesPressesOverItsRectAndDrawsNothing) {
    UiWorld ui;
    Object* o = ui.world.CreateObject("area", ui.canvas);
    o->transform.size = {1080, 1920};
    auto* area = o->AddComponent<PointerArea>();
    AreaLog log;
    log.Listen(*area);
    ui.Tap({100, 200});
    EXPECT_EQ(log.events, (std::vector<std::string>{"down 100,200", "up 100,200", "click 100,200"}));

    // It is a target for hits, not a picture.
    auto items = BuildDrawList(ui.world);
    // The canvas object adds no item of its own, so the single entry is the area, which takes part
    // in the list without an Image.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, DrawItem::Kind::Area);

    // Without takesDrags a swipe over it is a down and an up only; with it, a drag.
    log.events.clear();
    Input::PointerDown({100, 200});
    Input::PointerMove({100, 260});
    Input::PointerUp({100, 300});
    ui.Frame();
    // The release is 100 away from the press and still clicks, because distance only matters to an
    // area that takes drags.
    EXPECT_EQ(log.events, (std::vector<std::string>{"down 100,200", "up 100,300", "click 100,300"}));
    area->takesDrags = true;
    log.events.clear();
    Input::PointerDown({100, 200});
    Input::PointerMove({100, 260});
    Input::PointerUp({100, 300});
    ui.Frame();
    // The first move starts the drag and already counts in full: 260 - 200 = 60. The release adds
    // the last 40 as a drag before the up, the end comes last, and there is no click.
    EXPECT_EQ(log.events, (std::vector<std::string>{"down 100,200", "begin 100,260", "drag 0,60", "drag 0,40",
                                                    "up 100,300", "end 100,300"}));
}

TEST(Engine_Input, WhatLiesAboveAPointerAreaTakesThePressFirst) {
    struct Case {
        const char* name;
        bool overlay;
        bool overlayRaycast;
        bool groupInteractable;
        bool reaches;
    };
    // The last case has nothing in the way: the group above the area in the tree is enough to keep
    // even the down event from it.
    const Case cases[] = {
        {"nothing above", false, false, true, true},
        {"an overlay above", true, true, true, false},
        {"a picture that lets taps through", true, false, true, true},
        {"a group that turns interaction off", false, false, false, false},
    };
    for (const Case& c : cases) {
        UiWorld ui;
        Object* screen = ui.world.CreateObject("screen", ui.canvas);
        auto* group = screen->AddComponent<CanvasGroup>();
        group->interactable = c.groupInteractable;
        Object* o = ui.world.CreateObject("area", screen);
        o->transform.size = {1080, 1920};
        AreaLog log;
        log.Listen(*o->AddComponent<PointerArea>());
        // The overlay is made after the screen, so it lies above the area, and its 600 by 600 box
        // covers the tapped centre.
        if (c.overlay)
            ui.Box("overlay", {540, 960}, {600, 600})->GetComponent<Image>()->raycastTarget = c.overlayRaycast;
        ui.Tap({540, 960});
        EXPECT_EQ(!log.events.empty(), c.reaches) << c.name;
    }
}

TEST(Engine_Input, KeysAndTypedTextLastOneFrame) {
    // Input is static, so keys or buttons left over from another test would show up here without a
    // reset.
    Input::Reset();
    Input::KeyDown("Escape");
    Input::TypeText("ab");
    Input::TypeText("c");
    // The key is only queued so far; BeginFrame is what makes it visible to queries.
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_FALSE(Input::GetKeyDown("Return"));
    EXPECT_EQ(Input::TakeTypedText(), "abc");
    // Taking the text empties it, so a second reader in the same frame gets nothing.
    EXPECT_EQ(Input::TakeTypedText(), "");
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown("Escape"));

    Input::PointerDown({10, 20});
    Input::BeginFrame();
    // GetPointerDown is true only in the frame of the press, while GetPointer holds until the
    // release.
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{10, 20}));
    Input::PointerUp({30, 40});
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    Input::Reset();
}

TEST(Engine_Input, KeyCodesAreHeldUntilReleasedAndNamedStably) {
    Input::Reset();
    // The platform's names and ours reach the same codes.
    struct Name {
        const char* name;
        KeyCode code;
    };
    for (Name n :
         {Name{"A", KeyCode::A}, Name{"a", KeyCode::A}, Name{"1", KeyCode::Alpha1}, Name{"Alpha1", KeyCode::Alpha1},
          Name{"Up", KeyCode::UpArrow}, Name{"Keypad Enter", KeyCode::KeypadEnter}, Name{"F1", KeyCode::F1},
          Name{"Left Shift", KeyCode::LeftShift}}) {
        auto code = KeyCodeFromName(n.name);
        // ASSERT rather than EXPECT, since the next line dereferences the result.
        ASSERT_TRUE(code) << n.name;
        EXPECT_EQ(*code, n.code) << n.name;
    }
    EXPECT_FALSE(KeyCodeFromName("NoSuchKey"));
    // The numbers themselves are fixed here, so inserting or reordering enumerators in a way that
    // shifts them fails the test.
    EXPECT_EQ(static_cast<int>(KeyCode::Backspace), 8);
    EXPECT_EQ(static_cast<int>(KeyCode::Z), 122);
    EXPECT_EQ(static_cast<int>(KeyCode::Keypad9), 265);
    EXPECT_EQ(static_cast<int>(KeyCode::PageDown), 281);
    EXPECT_EQ(static_cast<int>(KeyCode::F1), 282);
    EXPECT_EQ(KeyCodeName(KeyCode::Alpha0), "Alpha0");
    auto all = AllKeyCodes();
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    // The name of each listed code must parse back to the same code, so two codes cannot share a
    // name.
    for (KeyCode c : all) EXPECT_EQ(KeyCodeFromName(KeyCodeName(c)), c) << KeyCodeName(c);

    // Down this frame, held until its up; a press and release in one frame is down but not held.
    Input::KeyDown("A");
    Input::KeyDown("Space");
    Input::KeyUp("Space");
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::AnyKeyDown());
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::AnyKeyDown());
    // Names ignore case for releases too: this lets go of the key pressed as "A".
    Input::KeyUp("a");
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));

    // The right and middle buttons; the left one is the pointer.
    Input::MouseButtonDown(1, {5, 5});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(2));
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::AnyKeyDown());
    // Button 0 goes through the same state as the pointer, so GetPointerDown and GetMouseButton(0)
    // both report it.
    Input::MouseButtonDown(0, {5, 5});
    Input::MouseButtonUp(1, {5, 5});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    Input::Reset();
    // Button 0 never got an up event, so it is the reset that releases it.
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(Engine_Input, WindowPixelsMapThroughTheLetterbox) {
    World world;
    // ScreenToCanvas takes no world, so the one whose camera may narrow the box has to be made
    // current first.
    World::SetCurrent(&world);
    struct Case {
        Vec2 display;
        Vec2 pixel;
        Vec2 canvas;
    };
    // The box is the largest 9:16 rectangle centred in the display. At 1000 by 960 it is 540 wide,
    // with bars of (1000 - 540) / 2 = 230; at 540 by 1200 it is 960 high, with bars of (1200 -
    // 960) / 2 = 120.
    const Case cases[] = {
        {{540, 960}, {270, 480}, {540, 960}},     // exactly 9:16, half size
        {{1000, 960}, {230, 0}, {0, 0}},          // bars left and right (540 wide box at x 230)
        {{1000, 960}, {770, 960}, {1080, 1920}},  // the box's bottom-right corner
        {{540, 1200}, {0, 120}, {0, 0}},          // bars above and below
    };
    for (const auto& c : cases) {
        SetDisplaySize(c.display);
        Vec2 got = ScreenToCanvas(c.pixel);
        EXPECT_NEAR(got.x, c.canvas.x, 0.01) << c.display.x << "x" << c.display.y;
        EXPECT_NEAR(got.y, c.canvas.y, 0.01) << c.display.x << "x" << c.display.y;
    }
    // The main camera's viewport narrows the box: the left half of a 2:1 display.
    SetDisplaySize({2160, 1920});
    world.CreateObject("cam")->AddComponent<Camera>()->viewport = {0, 0, 0.5f, 1};
    // The left half is 1080 by 1920, exactly 9:16, so the box fills it without bars; the full
    // display would centre it at x 540.
    Rect r = CanvasScreenRect();
    EXPECT_EQ(r, (Rect{0, 0, 1080, 1920}));
    SetDisplaySize({1080, 1920});
    // The world is a local, so the global pointer must be cleared before it goes out of scope.
    World::SetCurrent(nullptr);
}

}  // namespace
