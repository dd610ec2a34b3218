// The layouts of the settings dialog, the terms agreement and the name entry.
#include <array>

#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/tables/Item.h"
#include "home/HomeUi.h"
#include "home/settings/BegginingModal.h"
#include "home/settings/LoginInputName.h"
#include "home/settings/SettingModal.h"
#include "puzzle/screen/PuzzleScene.h"
#include "ui/InputField.h"
#include "ui/ScrollRect.h"

namespace {

// Both colours serve the name fields made by Entry and the terms sheet in BuildBegginingModal, so
// a change here alters all three dialogs.
constexpr eng::Color kFieldFace = eng::Color::Rgb(0xfffdf8);
constexpr eng::Color kFieldFrame = eng::Color::Rgb(0x2b2540, 0.55f);

// An entry field in a white box with a thin ink frame.
eng::InputField* Entry(eng::World& world, eng::Object* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size) {
    // The frame is 6 units larger than the field each way, so 3 units of ink show on every side of
    // the face: a 480 by 90 field gets a 486 by 96 frame.
    eng::Image* frame = ShellUi::Fill(world, parent, name, kFieldFrame, pos, {size.x + 6, size.y + 6}, true);
    eng::Object* box = &frame->gameObject();
    ShellUi::Fill(world, box, "Face", kFieldFace, {0, 0}, size);
    auto* field = box->AddComponent<eng::InputField>();
    // The text box is inset by 20 units left and right and 8 above and below, so a 480 by 90 field
    // leaves 440 by 74 for the letters.
    eng::Text* text = ShellUi::Label(world, box, "Text", "", {0, 0}, {size.x - 40, size.y - 16}, 40);
    text->align = eng::Text::Align::Left;
    field->textComponent = eng::HandleOf(text);
    // One limit for the settings and the first name entry, so a name accepted by one field also
    // fits the other.
    field->characterLimit = UserData::kUserNameLength;
    return field;
}

// The position is the centre of a 360 unit box, but the text is left-aligned, so it starts 180
// units left of it: the switch captions, centred at -140, begin at -320.
eng::Text* RowCaption(eng::World& world, eng::Object* parent, const std::string& name, const std::string& text,
                      eng::Vec2 pos) {
    eng::Text* t = ShellUi::Label(world, parent, name, text, pos, {360, 70}, 40, ShellUi::kInk);
    t->align = eng::Text::Align::Left;
    t->bold = true;
    return t;
}

// A switch: the button's child 0 is its picture.
eng::Button* Switch(eng::World& world, eng::Object* parent, const std::string& name, const std::string& caption,
                    float y) {
    // The caption box ends at 40 and the switch covers 130 to 330, so the two never meet.
    RowCaption(world, parent, name + "Caption", caption, {-140, y});
    eng::Object* o = ShellUi::Node(world, parent, name, {230, y}, {200, 90});
    // The picture has to be the first thing created under the button, because SettingModal expects
    // it as child 0. The sprite given here is only a starting one; the dialog holds the on and off
    // sprites for each switch.
    ShellUi::Picture(world, o, "Switch", "Home/switch_on", {0, 0}, {200, 90}, true);
    return o->AddComponent<eng::Button>();
}

}  // namespace

// Both the name row and the give-up row are built whatever the screen, and SetDisplay then chooses
// between them. That call comes after every handle is stored, so a new row that depends on the
// form must also be built before it.
SettingModal* BuildSettingModal(eng::World& world, eng::Object* canvas) {
    auto* modal = HomeUi::DialogRoot<SettingModal>(world, canvas, "SettingModal");
    const HomeUi::Dialog d = HomeUi::Frame(world, modal, HomeUi::Text("SETTING_TITLE"), {900, 1480}, 10);
    eng::Object* p = d.panel;

    // The name row, outside the puzzle.
    eng::Object* nameRow = ShellUi::Node(world, p, "PlayerName", {0, -560}, {780, 100});
    RowCaption(world, nameRow, "Caption", HomeUi::Text("SETTING_NAME"), {-150, 0});
    modal->nameInput = eng::HandleOf(Entry(world, nameRow, "NameInput", {140, 0}, {480, 90}));
    // The handle is to the whole row, so the caption and the field are shown or hidden together.
    modal->playerNameObj = nameRow->handle();

    // The three switches sit 110 units apart and are 90 high, which leaves 20 units between them.
    modal->seButton = eng::HandleOf(Switch(world, p, "SEButton", HomeUi::Text("SETTING_SE"), -430));
    modal->bgmButton = eng::HandleOf(Switch(world, p, "BGMButton", HomeUi::Text("SETTING_BGM"), -320));
    modal->viveButton = eng::HandleOf(Switch(world, p, "ViveButton", HomeUi::Text("SETTING_VIBRATION"), -210));
    // Muted shows the switch off; vibration on shows it on.
    modal->muteOnSpr = eng::LoadSprite("Home/switch_off");
    modal->muteOffSpr = eng::LoadSprite("Home/switch_on");
    modal->viveOnSpr = eng::LoadSprite("Home/switch_on");
    modal->viveOffSpr = eng::LoadSprite("Home/switch_off");

    // The owned items, four over three, each with its count on a badge.
    ShellUi::Label(world, p, "ItemCaption", HomeUi::Text("SETTING_ITEMS"), {0, -110}, {700, 56}, 38, HomeUi::kSoftInk)
        ->bold = true;
    // The strip spans -75 to 255. The icon rows, centred at 10 and 170 and 130 high, span -55 to
    // 235, which leaves 20 units above and below.
    ShellUi::Framed(world, p, "ItemStrip", "UI/toast", {0, 90}, {780, 330}, 56);
    // The order has to follow SettingModal::kItemWallets, since the count at index i belongs to
    // the icon at index i. Seven is also the size of itemNumText, so a longer list here would
    // write past that array.
    constexpr std::array<int, 7> kItemIDs{3, 4, 5, 6, 7, 8, 9};
    for (size_t i = 0; i < kItemIDs.size(); ++i) {
        const bool top = i < 4;
        // Both rows are centred on the panel with a step of 180. The upper four land at -270, -90,
        // 90 and 270, the lower three at -180, 0 and 180.
        const float x = top ? (static_cast<float>(i) - 1.5f) * 180 : (static_cast<float>(i - 4) - 1) * 180;
        const float y = top ? 10.f : 170.f;
        // The item table is asked for null before the file name is read, so an id without a row is
        // not dereferenced.
        eng::Image* icon = ShellUi::Picture(
            world, p, "Item" + std::to_string(i + 1),
            "ItemImage/" + (Item::GetData(kItemIDs[i]) ? Item::GetData(kItemIDs[i])->fileName : std::string()), {x, y},
            {130, 130});
        icon->preserveAspect = true;
        // The badge and the count are both children of the icon, so their positions count from the
        // icon's centre and they move with it.
        ShellUi::Picture(world, &icon->gameObject(), "Badge", "UI/badge", {46, 40}, {70, 70});
        modal->itemNumText[i] =
            eng::HandleOf(HomeUi::Figure(world, &icon->gameObject(), "Count", "0", {46, 38}, {70, 70}, 34));
    }

    modal->openTakeOverBtn = eng::HandleOf(
        HomeUi::Button(world, p, "TakeOverButton", HomeUi::Text("SETTING_TAKEOVER"), {0, 370}, {600, 130}, 42));

    // The give-up row, inside the puzzle.
    eng::Object* homeRow = ShellUi::Node(world, p, "HomeButtonRow", {0, 540}, {780, 140});
    modal->homeButton = eng::HandleOf(
        HomeUi::Button(world, homeRow, "HomeButton", HomeUi::Text("SETTING_GIVE_UP"), {0, 0}, {600, 130}, 42));
    // The button comes with the common face; only its sprite is swapped, so giving up looks
    // different from the take-over button of the same size.
    if (auto* face = modal->homeButton->gameObject().GetComponent<eng::Image>())
        face->sprite = eng::LoadSprite("UI/button_no");
    modal->homeButtonObj = homeRow->handle();

    modal->closeButton = eng::HandleOf(HomeUi::CloseCross(world, d));

    // The take-over details lie over the settings.
    if (eng::Templates::Has("SettingTakeOver"))
        if (eng::Object* o = world.Instantiate("SettingTakeOver", canvas))
            modal->takeOver = eng::HandleOf(o->GetComponent<SettingTakeOver>());

    // Inside a puzzle screen the dialog belongs to it: the puzzle form, and play resumes on close.
    if (PuzzleScene* puzzle = canvas ? canvas->GetComponentInParent<PuzzleScene>() : nullptr) {
        modal->scene = eng::HandleOf(puzzle);
        modal->SetDisplay(SceneName::PUZZLE);
    } else {
        // HOME stands for every screen outside the puzzle, since RANKING and SHOP use the same
        // form with the name row.
        modal->SetDisplay(SceneName::HOME);
    }
    d.root->SetActive(false);
    return modal;
}

namespace {

// A terms item: child 0 the empty box, child 1 the check mark (hidden), then its caption.
eng::Button* TermsItem(eng::World& world, eng::Object* parent, const std::string& name, const std::string& caption,
                       float y) {
    // The button sits on the plate itself, so the whole 740 by 110 row belongs to it and not just
    // the small box.
    eng::Image* plate = ShellUi::Framed(world, parent, name, "UI/header_plate", {0, y}, {740, 110}, 50, true);
    eng::Object* o = &plate->gameObject();
    auto* button = o->AddComponent<eng::Button>();
    ShellUi::Picture(world, o, "Box", "Home/check_box", {-310, 0}, {80, 80});
    // The mark is 92 units against the box's 80 and sits a little up and to the right, so it
    // overhangs the box. It must stay the second child.
    ShellUi::Picture(world, o, "CheckMark", "Home/check_mark", {-304, -8}, {92, 92})->gameObject().SetActive(false);
    // The label box runs from -250 to 350. The check mark ends at -258, so the text starts just
    // clear of it.
    eng::Text* t = HomeUi::Figure(world, o, "Label", caption, {50, -2}, {600, 80}, 38);
    t->align = eng::Text::Align::Left;
    return button;
}

}  // namespace

BegginingModal* BuildBegginingModal(eng::World& world, eng::Object* canvas) {
    // A canvas of its own, over the take-over dialog (400) and under the confirm dialog (500).
    auto* modal = ShellUi::CanvasRoot(world, canvas, "BegginingModal", "UI", 450)->AddComponent<BegginingModal>();
    const HomeUi::Dialog d = HomeUi::Frame(world, modal, HomeUi::Text("TERMS_TITLE"), {920, 1500}, 0);
    eng::Object* p = d.panel;
    ShellUi::Label(world, p, "Lead", HomeUi::Text("TERMS_LEAD"), {0, -590}, {780, 90}, 34, HomeUi::kSoftInk)->bold =
        true;
    // The terms on a sheet of their own, longer than the sheet: a finger scrolls them.
    ShellUi::Fill(world, p, "SheetFrame", kFieldFrame, {0, -150}, {786, 776});
    eng::Image* sheet = ShellUi::Fill(world, p, "Sheet", kFieldFace, {0, -150}, {780, 770}, true);
    auto* scroll = sheet->gameObject().AddComponent<eng::ScrollRect>();
    // The content is 1160 high in a sheet of 770, which leaves 390 units to scroll. The height is
    // fixed and does not follow the text, so longer terms need a larger value here.
    constexpr eng::Vec2 kTermsSize{730, 1160};
    // Positions are centres and y grows downward, so the content is moved down by half the
    // difference, (1160 - 770) / 2 = 195. Its top is then at 195 - 580 = -385, exactly the sheet's
    // top edge, and the terms open at their beginning.
    eng::Object* content =
        ShellUi::Node(world, &sheet->gameObject(), "Content", {0, (kTermsSize.y - 770) / 2}, kTermsSize);
    scroll->content = content->handle();
    // The text box is 1120 high and lowered by 10, which leaves 30 units free above the terms and
    // 10 below.
    eng::Text* terms = ShellUi::Label(world, content, "TermsText", HomeUi::Text("TERMS_TEXT"), {0, 10},
                                      kTermsSize - eng::Vec2{0, 40}, 27);
    terms->align = eng::Text::Align::Left;
    terms->valign = eng::Text::VAlign::Top;
    terms->lineSpacing = 1.05f;

    // The two plates are 130 units apart and 110 high, so 20 units separate them, and the first
    // starts at 275, below the sheet frame's end at 238.
    modal->btn1 = eng::HandleOf(TermsItem(world, p, "TermsItem", HomeUi::Text("TERMS_AGREE"), 330));
    modal->btn2 = eng::HandleOf(TermsItem(world, p, "PrivacyItem", HomeUi::Text("TERMS_PRIVACY"), 460));
    modal->acceptBtn =
        eng::HandleOf(HomeUi::Button(world, p, "AcceptButton", HomeUi::Text("TERMS_ACCEPT"), {0, 620}, {560, 140}, 46));
    d.root->SetActive(false);
    return modal;
}

LoginInputName* BuildLoginInputName(eng::World& world, eng::Object* canvas) {
    auto* modal = HomeUi::DialogRoot<LoginInputName>(world, canvas, "LoginInputName");
    const HomeUi::Dialog d = HomeUi::Frame(world, modal, HomeUi::Text("NAME_TITLE"), {860, 620}, -40);
    ShellUi::Label(world, d.panel, "Lead", HomeUi::Text("NAME_LEAD"), {0, -110}, {760, 60}, 36, HomeUi::kSoftInk)
        ->bold = true;
    // The same Entry as in the settings, so the look and the length limit agree.
    modal->inputField = eng::HandleOf(Entry(world, d.panel, "InputField", {0, 0}, {640, 96}));
    modal->button =
        eng::HandleOf(HomeUi::Button(world, d.panel, "Button", HomeUi::Text("NAME_DECIDE"), {0, 170}, {440, 130}));
    d.root->SetActive(false);
    return modal;
}
