#pragma once
#include <string>

#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "core/World.h"
#include "foundation/ui/ModalBase.h"
#include "ui/Button.h"
#include "ui/InputField.h"

// A name entry that asks the shared confirm dialog before it takes the name. The game has no
// place that opens it; its template is registered for the screens that will.
class LoginInputName : public ModalBase {
public:
    static constexpr const char* kConfirmSuffix = "\nこれで決定しますか？";

    eng::Handle<eng::InputField> inputField;
    eng::Handle<eng::Button> button;
    // The player answered yes for `name`.
    bool input = false;
    std::string name;

    void Open() override;
    void Close() override;
    eng::Routine Decide();
};

// Builds the dialog, inactive, under a canvas of the screen.
LoginInputName* BuildLoginInputName(eng::World& world, eng::Object* canvas);
