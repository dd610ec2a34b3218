#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "core/Routine.h"

class ADVScene;

// Starts a story screen on its own, outside the game's screen flow, to try a script out: set the
// screen's debugADV and fileName and put this beside it.
class ADVDebug : public eng::Component {
public:
    eng::Handle<::ADVScene> ADVScene;

    void Start() override;

private:
    eng::Routine Run();
};
