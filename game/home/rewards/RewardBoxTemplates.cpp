// The layouts of the reward boxes: a window with the closed box (and what opens it), the opened
// box, and the rewards under it.
#include "home/HomeUi.h"
#include "home/rewards/LeftRewardItem.h"
#include "home/rewards/RewardBoxes.h"

namespace {

constexpr eng::Vec2 kBoxSize{420, 420};

// What a builder needs once the shared window is made: the dialog for its panel and root, and the
// two box states to hand to the modal.
struct BoxParts {
    HomeUi::Dialog dialog;
    eng::Object* waitObj;
    eng::Object* openObj;
};

BoxParts BoxWindow(eng::World& world, ModalBase* modal, const std::string& title, const std::string& box,
                   const std::string& waitText, eng::Vec2 size) {
    BoxParts parts{HomeUi::Frame(world, modal, title, size, -20), nullptr, nullptr};
    eng::Object* p = parts.dialog.panel;
    // The box centre lies 330 below the window's top edge whatever the height: a 1260 window gives
    // -300, a 1100 one -220.
    const float boxY = -size.y / 2 + 330;
    parts.waitObj = ShellUi::Node(world, p, "WaitObj", {0, boxY}, kBoxSize);
    // `box` is the stem of both pictures: "box_left" loads "Home/box_left_wait" here and
    // "Home/box_left_open" for the opened state.
    ShellUi::Picture(world, parts.waitObj, "Box", "Home/" + box + "_wait", {0, 0}, kBoxSize)->preserveAspect = true;
    // The offset 420 / 2 + 70 = 280 puts the text under the box. As a child of the waiting state
    // it disappears with it when the box opens.
    ShellUi::Label(world, parts.waitObj, "Message", waitText, {0, kBoxSize.y / 2 + 70}, {760, 110}, 36,
                   HomeUi::kSoftInk)
        ->bold = true;
    // Same place and size as the waiting state, so swapping the two looks like the box opening
    // where it stands.
    parts.openObj = ShellUi::Node(world, p, "OpenObj", {0, boxY}, kBoxSize);
    ShellUi::Picture(world, parts.openObj, "Glow", "Home/box_glow", {0, -10}, {560, 560});
    ShellUi::Picture(world, parts.openObj, "Box", "Home/" + box + "_open", {0, 0}, kBoxSize)->preserveAspect = true;
    parts.openObj->SetActive(false);
    return parts;
}

// One reward row: a plate with the item's picture, its name and the amount.
eng::Object* RewardRow(eng::World& world, eng::Object* parent, float y, bool withPrefix) {
    eng::Image* plate = ShellUi::Framed(world, parent, "Row", "UI/header_plate", {0, y}, {660, 120}, 50);
    eng::Object* o = &plate->gameObject();
    eng::Image* icon = ShellUi::Node(world, o, "ItemImage", {-250, -2}, {110, 110})->AddComponent<eng::Image>();
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    eng::Text* name = HomeUi::Figure(world, o, "Name", "", {-20, -2}, {330, 80}, 40);
    name->align = eng::Text::Align::Left;
    name->gameObject().transform.position = {-20 + 0, -2};
    eng::Text* value =
        HomeUi::Figure(world, o, "Value", withPrefix ? "x1" : "1", {230, -2}, {150, 80}, 48, HomeUi::kGold);
    value->align = eng::Text::Align::Right;
    return o;
}

// The one-row reward of the right and hell boxes: its image is the picture, child 0 the
// amount, child 1 the name.
eng::Object* SingleReward(eng::World& world, eng::Object* panel, float y) {
    eng::Image* icon = ShellUi::Node(world, panel, "RewardItem", {0, y}, {170, 170})->AddComponent<eng::Image>();
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    eng::Object* o = &icon->gameObject();
    // SetRewardItem reaches these two texts by index, not by name, so no child may be added before
    // them.
    HomeUi::Figure(world, o, "Value", "x1", {150, 40}, {180, 90}, 60, HomeUi::kGold)->outlineWidth = 5;
    HomeUi::Figure(world, o, "Name", "", {0, 130}, {600, 70}, 42);
    // Stays hidden until the modal's animation reveals it; the modals' Close methods hide it
    // again.
    o->SetActive(false);
    return o;
}

}  // namespace

LeftRewardBoxModal* BuildLeftRewardBoxModal(eng::World& world, eng::Object* canvas) {
    auto* modal = HomeUi::DialogRoot<LeftRewardBoxModal>(world, canvas, "LeftRewardBoxModal");
    const eng::Vec2 size{880, 1260};
    BoxParts parts =
        BoxWindow(world, modal, HomeUi::Text("LEFT_BOX_TITLE"), "box_left", HomeUi::Text("LEFT_BOX_WAIT"), size);
    modal->waitObj = parts.waitObj->handle();
    modal->openObj = parts.openObj->handle();
    // The container holds three rows of height 120 at -140, 0 and 140, which span -200 to 200
    // within its 420. Hiding it keeps all the rows out of sight until the reveal.
    eng::Object* rows = ShellUi::Node(world, parts.dialog.panel, "RewardItem", {0, 230}, {700, 420});
    rows->SetActive(false);
    modal->rewardItem = rows->handle();
    modal->rowTemplate = [](eng::World& w, eng::Object* parent) -> eng::Object* {
        int index = 0;
        // Rows already marked for destruction are skipped. GetReward clears the old rows and
        // builds new ones in the same call, so counting three old ones would put the first new row
        // at -140 + 140 * 3 = 280 instead of -140.
        for (const auto& c : parent->children())
            if (!c->IsDestroyPending() && c->GetComponent<LeftRewardItem>()) ++index;
        eng::Object* row = RewardRow(w, parent, -140 + 140 * static_cast<float>(index), false);
        auto* item = row->AddComponent<LeftRewardItem>();
        // The names looked up here must be the ones RewardRow gives its children; SetData later
        // writes through these handles.
        item->itemImage = eng::HandleOf(row->Find("ItemImage")->GetComponent<eng::Image>());
        item->name = eng::HandleOf(row->Find("Name")->GetComponent<eng::Text>());
        item->value = eng::HandleOf(row->Find("Value")->GetComponent<eng::Text>());
        return row;
    };
    modal->closeButton = eng::HandleOf(HomeUi::CloseCross(world, parts.dialog));
    parts.dialog.root->SetActive(false);
    return modal;
}

RightRewardBoxModal* BuildRightRewardBoxModal(eng::World& world, eng::Object* canvas) {
    auto* modal = HomeUi::DialogRoot<RightRewardBoxModal>(world, canvas, "RightRewardBoxModal");
    const eng::Vec2 size{880, 1100};
    BoxParts parts =
        BoxWindow(world, modal, HomeUi::Text("RIGHT_BOX_TITLE"), "box_right", HomeUi::Text("RIGHT_BOX_WAIT"), size);
    modal->waitObj = parts.waitObj->handle();
    modal->openObj = parts.openObj->handle();
    // At 260 the picture spans 175 to 345, clear of the box, which spans -430 to -10, and of the
    // waiting text, which ends at 115.
    modal->RewardItem = SingleReward(world, parts.dialog.panel, 260)->handle();
    modal->closeButton = eng::HandleOf(HomeUi::CloseCross(world, parts.dialog));
    parts.dialog.root->SetActive(false);
    return modal;
}

HellRewardModal* BuildHellRewardModal(eng::World& world, eng::Object* canvas) {
    auto* modal = HomeUi::DialogRoot<HellRewardModal>(world, canvas, "HellRewardModal");
    const eng::Vec2 size{880, 1100};
    BoxParts parts = BoxWindow(world, modal, HomeUi::Text("HELL_BOX_TITLE"), "box_hell", "", size);
    // This modal gets no handle to the waiting state, so it has to be hidden here:
    // HellRewardModal::Open shows the opened box straight away.
    parts.waitObj->SetActive(false);
    modal->openObj = parts.openObj->handle();
    modal->RewardItem = SingleReward(world, parts.dialog.panel, 260)->handle();
    modal->closeButton = eng::HandleOf(HomeUi::CloseCross(world, parts.dialog));
    parts.dialog.root->SetActive(false);
    return modal;
}
