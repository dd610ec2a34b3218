#pragma once
#include <array>
#include <string>

#include "core/Handle.h"
#include "core/Object.h"
#include "core/World.h"
#include "foundation/ui/ModalBase.h"
#include "ui/Button.h"
#include "ui/Text.h"

// The terms and privacy agreement. On the login screen the player taps both items (the privacy
// item opens the policy page) before the accept button takes; elsewhere it only shows the terms.
class BegginingModal : public ModalBase {
public:
    // The setting that holds the privacy-policy page's address.
    static constexpr const char* kPrivacyPolicySetting = "privacyPolicyUrl";

    // Child 1 of each item is its check mark.
    eng::Handle<eng::Button> btn1;
    eng::Handle<eng::Button> btn2;
    eng::Handle<eng::Button> acceptBtn;
    std::array<bool, 2> flag{};

    void Open() override;
    void Close() override;
    void SettingAccept();
    void SettingDisplayKiyaku();
    void Check();

    // Opens the privacy-policy page in the device's browser (logged when it cannot).
    static void OpenPrivacyPolicy();

private:
    void Mark(size_t item);
};

// Builds the dialog, inactive, under a canvas of the screen.
BegginingModal* BuildBegginingModal(eng::World& world, eng::Object* canvas);
