/*
 * Builds the take-over dialog as an object tree and runs its two modes on one window. The builders
 * in the lower half create the objects and store handles to them in the component; SetUI and the
 * later methods work only through those handles. Open binds the copy and close buttons once, while
 * btn1 and btn2 get no listener here. DoTakeOver and SetTakeOver read the same two entry fields:
 * the first keeps the pair aside for a login, the second sends it to the backend. Both answer the
 * player through the one message line of the entry panel.
 */
#include "backend/SettingTakeOver.h"

#include <memory>
#include <optional>

#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/ShellUi.h"
#include "platform/Device.h"
#include "ui/Canvas.h"
#include "ui/Image.h"

namespace {

// A handle with no living object behind it is skipped, so callers can switch parts without testing
// for them first.
void Show(const eng::Handle<eng::Object>& object, bool on) {
    if (eng::Object* o = object.Get()) o->SetActive(on);
}

// A space would let the dialog's text wrap in the middle of the service's message.
std::string KeepSpaces(const std::string& text) {
    // Going byte by byte is enough for UTF-8, where no byte of a multi-byte character equals a
    // space. Each space grows into a two-byte no-break space, so "a b" goes from 3 to 4 bytes.
    std::string out;
    for (char c : text) {
        if (c == ' ')
            out += "\u00A0";
        else
            out += c;
    }
    return out;
}

}  // namespace

// Switches and fills the panels but does not open the dialog. The builder calls it with true, so
// entry mode is the state before anyone chooses.
void SettingTakeOver::SetUI(bool login) {
    isLogin = login;
    Show(UIobj[0], login);
    Show(UIobj[1], !login);
    // The pair is copied into the labels at this moment; a later change of the record appears only
    // after another SetUI(false). Without a data bank the labels keep their text.
    if (!login && UserData::DataBank) {
        if (eng::Text* id = userIDText.Get()) id->text = UserData::DataBank->gs2UserID;
        if (eng::Text* pass = userPassText.Get()) pass->text = UserData::DataBank->gs2Passward;
    }
    // Reset in both modes, so the "copied" line and the message of an earlier use do not show up
    // again.
    Show(takeoverInfoObj, false);
    Show(copyInfoObj, false);
    SetMessage("");
}

void SettingTakeOver::Open() {
    ModalBase::Open();
    // The base's Open runs each time, only the binding is skipped. With a second binding one tap
    // would copy or close twice.
    if (isInit) return;
    // Bound once: the dialog opens again for every failed attempt and from the settings.
    if (eng::Button* copy = copyBtn.Get())
        copy->onClick.AddListener([self = HandleAs<SettingTakeOver>()] {
            // The listener holds a handle, not `this`, so a tap that arrives after the component
            // is gone finds nothing and does nothing.
            if (SettingTakeOver* s = self.Get()) s->Copy();
        });
    if (eng::Button* ok = okButton.Get())
        ok->onClick.AddListener([self = HandleAs<SettingTakeOver>()] {
            if (SettingTakeOver* s = self.Get()) s->Close();
        });
    isInit = true;
}

void SettingTakeOver::Close() { ModalBase::Close(); }

// Makes no request and tests only that both fields are filled. The length and letter rule of
// IsValidCredential is not applied here; whether the pair is right shows in the login.
eng::Routine SettingTakeOver::DoTakeOver(std::function<void()> onSuccess) {
    // Both texts are copied before the first wait, so typing on during that frame cannot change
    // the pair.
    const std::string id = Typed(userID);
    const std::string password = Typed(userPass);
    if (id.empty() || password.empty()) {
        // Also drops a pair kept from an earlier attempt, so a refused entry leaves no old
        // credentials for the next login.
        typedCredentials.reset();
        SetMessage(Localize::GetText(kEmptyFieldKey));
        co_return;
    }
    // Kept aside: the record takes them only after the login with them succeeded.
    typedCredentials = GS2Client::Credentials{id, password};
    // `onSuccess` is a by-value parameter and lives in the coroutine's frame, so it is still valid
    // after the wait. No member is touched from here on.
    co_await eng::NextFrame();
    if (onSuccess) onSuccess();
}

// Unlike DoTakeOver, this holds both texts to the full rule before any request leaves, because
// here the player is choosing a new pair.
eng::Routine SettingTakeOver::SetTakeOver() {
    const std::string id = Typed(userID);
    const std::string password = Typed(userPass);
    if (!IsValidCredential(id) || !IsValidCredential(password)) {
        SetMessage(Localize::GetText(kRegisterRuleKey));
        co_return;
    }
    // Shared between this coroutine and the callback, so the callback has a place to write even if
    // it runs after the coroutine is gone. The inner optional tells "no answer" from "answered".
    auto outcome = std::make_shared<std::optional<GS2Client::TakeOverRecord>>();
    // Made outside the co_await expression (see Arrival in BackendRequest.h).
    std::function<void(const GS2Client::TakeOverRecord&)> keep = [outcome](const GS2Client::TakeOverRecord& record) {
        *outcome = record;
    };
    eng::Routine request = GS2Client::SetTakeOver(std::move(keep), id, password);
    co_await request;
    // Still empty means the callback never ran: there is no result to show, and the message line
    // stays as it was.
    if (!*outcome) co_return;
    if ((*outcome)->error) {
        // The log gets the service's message unchanged; only the copy shown to the player has its
        // spaces replaced.
        Loggeer::DebugLogTextRed((*outcome)->error->message);
        SetMessage(Localize::Format(kRegisterErrorKey, KeepSpaces((*outcome)->error->message)));
    } else {
        SetMessage(Localize::GetText(kRegisteredKey));
    }
}

// For "abc12345" and "pass6789" the result is two lines, "【ID】abc12345" and "【PASS】pass6789", with
// no line break at the end.
std::string SettingTakeOver::ClipboardText(const std::string& id, const std::string& password) {
    return "【ID】" + id + "\n【PASS】" + password;
}

// The size is in bytes, but an accepted text is pure ASCII, so bytes and characters agree.
// "abcd1234" passes with exactly 8; "abc1234" is too short; "abcd 1234" fails on the space. A
// full-width letter may satisfy the length, yet its bytes lie outside all three ranges.
bool SettingTakeOver::IsValidCredential(const std::string& text) {
    if (text.size() < kMinCredentialLength) return false;
    for (char c : text) {
        bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) return false;
    }
    return true;
}

// Takes the texts from the labels, not from the record, so the clipboard holds exactly what the
// player sees. If either label is missing nothing is copied, not even the other half.
void SettingTakeOver::Copy() {
    const eng::Text* id = userIDText.Get();
    const eng::Text* pass = userPassText.Get();
    if (!id || !pass) {
        Loggeer::ErrorLog("SettingTakeOver: the id or password text is missing, nothing copied");
        return;
    }
    eng::CurrentDevice().SetClipboard(ClipboardText(id->text, pass->text));
    // Stays visible until the next SetUI hides it.
    Show(copyInfoObj, true);
}

void SettingTakeOver::SetMessage(const std::string& text) {
    if (eng::Text* m = message.Get()) m->text = text;
}

// A missing field reads as empty, which both callers refuse: DoTakeOver as not filled in,
// SetTakeOver as too short.
std::string SettingTakeOver::Typed(const eng::Handle<eng::InputField>& field) const {
    const eng::InputField* f = field.Get();
    return f ? f->text : std::string();
}

namespace {

// Canvas units. The panel fills most of the portrait canvas; both modes share its frame.
constexpr eng::Vec2 kPanelSize{940, 1280};
constexpr float kPanelBorder = 90;
// Leaves a margin of (940 - 780) / 2 = 80 units on each side of the panel.
constexpr float kContentWidth = 780;
constexpr eng::Vec2 kFieldSize{780, 104};
constexpr eng::Vec2 kWideButton{600, 136};
constexpr int kSortingOrder = 400;
constexpr eng::Color kFieldFace = eng::Color::Rgb(0xffffff);
constexpr eng::Color kFieldHint = eng::Color::Rgb(0x2b2540, 0.38f);
constexpr eng::Color kCaption = eng::Color::Rgb(0x6b5f86);

// A layout text of a localisation key: Japanese in the layout, English on other devices.
eng::Text* Caption(eng::World& world, eng::Object* parent, const std::string& name, const std::string& key,
                   eng::Vec2 pos, eng::Vec2 size, int fontSize, eng::Color color = ShellUi::kInk) {
    return ShellUi::LayoutText(ShellUi::Label(world, parent, name, "", pos, size, fontSize, color), key);
}

// Positions count from the panel's centre with y growing downwards: the 1280-unit panel runs from
// -640 to 640, so -500 is near its top edge.
eng::Text* Heading(eng::World& world, eng::Object* panel, const std::string& key) {
    eng::Text* title = Caption(world, panel, "Title", key, {0, -500}, {kContentWidth, 100}, 64);
    title->bold = true;
    ShellUi::Fill(world, panel, "Rule", ShellUi::kAccent, {0, -435}, {120, 8});
    return title;
}

eng::Text* FieldCaption(eng::World& world, eng::Object* panel, const std::string& name, const std::string& key,
                        float y) {
    eng::Text* text = Caption(world, panel, name, key, {0, y}, {kContentWidth, 60}, 36, kCaption);
    text->align = eng::Text::Align::Left;
    text->bold = true;
    return text;
}

// A white box with a thin ink frame: the look of every value and entry field.
eng::Object* FieldBox(eng::World& world, eng::Object* panel, const std::string& name, float y, bool raycast) {
    // The frame is a larger rectangle behind the face: 786 x 110 around 780 x 104 leaves a rim of
    // 3 units on every side. Only the frame can take raycasts.
    eng::Image* frame = ShellUi::Fill(world, panel, name, eng::Color::Rgb(0x2b2540, 0.55f), {0, y},
                                      {kFieldSize.x + 6, kFieldSize.y + 6}, raycast);
    ShellUi::Fill(world, &frame->gameObject(), "Face", kFieldFace, {0, 0}, kFieldSize);
    return &frame->gameObject();
}

eng::InputField* Entry(eng::World& world, eng::Object* panel, const std::string& name, const std::string& hintKey,
                       float y) {
    // Raycasts are on because the input field sits on this box and needs its taps; the boxes made
    // by Value go without.
    eng::Object* box = FieldBox(world, panel, name, y, true);
    auto* field = box->AddComponent<eng::InputField>();
    eng::Text* text = ShellUi::Label(world, box, "Text", "", {0, 0}, {kFieldSize.x - 48, kFieldSize.y - 16}, 38);
    text->align = eng::Text::Align::Left;
    eng::Text* hint =
        Caption(world, box, "Placeholder", hintKey, {0, 0}, {kFieldSize.x - 48, kFieldSize.y - 16}, 34, kFieldHint);
    hint->align = eng::Text::Align::Left;
    field->textComponent = eng::HandleOf(text);
    field->placeholder = eng::HandleOf(hint);
    // The upper limit exists only here, since IsValidCredential checks no maximum.
    field->characterLimit = 64;
    return field;
}

eng::Text* Value(eng::World& world, eng::Object* panel, const std::string& name, float y) {
    // The suffix leaves the plain name to the text inside, which is the part the dialog keeps a
    // handle to.
    eng::Object* box = FieldBox(world, panel, name + "Box", y, false);
    eng::Text* text =
        ShellUi::Label(world, box, name, "", {0, 0}, {kFieldSize.x - 40, kFieldSize.y - 12}, 32, ShellUi::kAccent);
    text->bold = true;
    return text;
}

// A button on one of the answer pictures, with its caption in both languages.
eng::Button* PictureButton(eng::World& world, eng::Object* panel, const std::string& name, const std::string& sprite,
                           const std::string& key, eng::Vec2 pos, eng::Vec2 size) {
    eng::Image* face = ShellUi::Framed(world, panel, name, sprite, pos, size, 48, true);
    // Without a sprite a flat accent fill takes its place, so the paper-coloured caption still has
    // a ground to stand out from.
    if (!face->sprite) face->color = ShellUi::kAccent;
    auto* button = face->gameObject().AddComponent<eng::Button>();
    eng::Text* label =
        Caption(world, &face->gameObject(), "Label", key, {0, -4}, {size.x - 40, size.y - 20}, 48, ShellUi::kPaper);
    label->bold = true;
    label->outlineColor = eng::Color::Rgb(0x2b2540, 0.6f);
    return button;
}

void BuildEntryPanel(eng::World& world, eng::Object* panel, SettingTakeOver* dialog) {
    eng::Object* entry = ShellUi::Node(world, panel, "EntryPanel", {0, 0}, kPanelSize);
    // The index is a contract with SetUI, which shows entry 0 for login and entry 1 otherwise.
    dialog->UIobj[0] = entry->handle();
    Heading(world, entry, "TAKEOVER_TITLE");
    Caption(world, entry, "Guide", "TAKEOVER_GUIDE", {0, -345}, {kContentWidth, 130}, 34);
    FieldCaption(world, entry, "IDCaption", "TAKEOVER_ID", -245);
    dialog->userID = eng::HandleOf(Entry(world, entry, "userID", "TAKEOVER_ID_HINT", -160));
    FieldCaption(world, entry, "PassCaption", "TAKEOVER_PASSWORD", -60);
    dialog->userPass = eng::HandleOf(Entry(world, entry, "userPass", "TAKEOVER_PASSWORD_HINT", 25));

    eng::Text* message =
        ShellUi::Label(world, entry, "Message", "", {0, 140}, {kContentWidth, 90}, 34, ShellUi::kAccent);
    message->bold = true;
    dialog->message = eng::HandleOf(message);

    dialog->btn1 =
        eng::HandleOf(PictureButton(world, entry, "btn1", "UI/button_yes", "TAKEOVER_BUTTON", {0, 265}, kWideButton));
    // The buttons span 197 to 333 and 402 to 538, so the line at 367 lies midway; moving one
    // button means moving it too.
    ShellUi::Fill(world, entry, "Or", kFieldHint, {0, 367}, {kContentWidth - 200, 3});
    dialog->btn2 =
        eng::HandleOf(PictureButton(world, entry, "btn2", "UI/button_no", "TAKEOVER_NEW_GAME", {0, 470}, kWideButton));
}

// Captions and boxes use the same heights as in the entry panel (-245, -160, -60, 25), so
// switching modes does not shift the layout.
void BuildInfoPanel(eng::World& world, eng::Object* panel, SettingTakeOver* dialog) {
    eng::Object* info = ShellUi::Node(world, panel, "InfoPanel", {0, 0}, kPanelSize);
    dialog->UIobj[1] = info->handle();
    Heading(world, info, "ACCOUNT_TITLE");
    Caption(world, info, "Guide", "ACCOUNT_GUIDE", {0, -345}, {kContentWidth, 130}, 34);
    FieldCaption(world, info, "IDCaption", "TAKEOVER_ID", -245);
    dialog->userIDText = eng::HandleOf(Value(world, info, "userIDText", -160));
    FieldCaption(world, info, "PassCaption", "TAKEOVER_PASSWORD", -60);
    dialog->userPassText = eng::HandleOf(Value(world, info, "userPassText", 25));

    dialog->copyBtn =
        eng::HandleOf(PictureButton(world, info, "copyBtn", "UI/button_no", "COPY_BUTTON", {0, 155}, {420, 120}));
    eng::Text* copied =
        Caption(world, info, "copyInfoObj", "ACCOUNT_COPIED", {0, 255}, {kContentWidth, 60}, 34, ShellUi::kAccent);
    copied->bold = true;
    // The object is kept, not the text, because Show switches whole objects.
    dialog->copyInfoObj = copied->gameObject().handle();
    eng::Text* notice =
        Caption(world, info, "takeoverInfoObj", "ACCOUNT_NOTICE", {0, 320}, {kContentWidth, 60}, 30, kCaption);
    dialog->takeoverInfoObj = notice->gameObject().handle();
    dialog->okButton =
        eng::HandleOf(PictureButton(world, info, "okButton", "UI/button_yes", "BUTTON_OK", {0, 440}, kWideButton));
}

eng::Object* BuildSettingTakeOver(eng::World& world, eng::Object* parent) {
    eng::Object* root = ShellUi::CanvasRoot(world, parent, "SettingTakeOver", "UI", kSortingOrder);
    // Nothing of the dialog wakes before its first Open.
    root->SetActive(false);
    auto* dialog = root->AddComponent<SettingTakeOver>();
    // The dim takes every tap meant for the screen behind.
    ShellUi::Fill(world, root, "Blocker", ShellUi::kDim, {0, 0}, {1080, 1920}, true);
    eng::Image* panel = ShellUi::Framed(world, root, "Window", "UI/panel", {0, 0}, kPanelSize, kPanelBorder, true);
    if (!panel->sprite) panel->color = ShellUi::kPaper;
    eng::Object* p = &panel->gameObject();
    dialog->windowRect = p->handle();
    BuildEntryPanel(world, p, dialog);
    BuildInfoPanel(world, p, dialog);
    // Has to follow both builders: SetUI skips empty handles, so called earlier it would hide
    // nothing and both panels would show at once.
    dialog->SetUI(true);
    return root;
}

}  // namespace

// Stores only the builder under its name; no object is created here.
void RegisterSettingTakeOverTemplate() { eng::Templates::Register("SettingTakeOver", BuildSettingTakeOver); }
