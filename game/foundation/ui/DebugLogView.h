#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "foundation/support/TemplateRef.h"

// Lists the in-memory log on the device: on enable, one line object per frame for each line
// held at that moment; on disable the listing stops and its lines go.
class DebugLogView : public eng::Component {
public:
    // Copied for each line; its first Text gets the line. Unset: a plain left-aligned label.
    TemplateRef logTextTemplate;
    // Where the lines go (a scroll view's content); unset: this object.
    eng::Handle<eng::Object> root;
    std::vector<eng::Handle<eng::Object>> logObjList;

    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Routine ListLines();
    eng::Object* MakeLine(eng::Object* parent);
    eng::RoutineHandle listing_;
};
