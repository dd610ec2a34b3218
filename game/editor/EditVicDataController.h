#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "editor/EditVicDataCase.h"
#include "foundation/support/TemplateRef.h"
#include "ui/Button.h"
#include "ui/InputField.h"

// The goal-row builder: every block and cell state on the board as a candidate with its count;
// up to four ticked in order become the stage's goals, printed as the goal table's row:
// stage id, then kind,id,count four times (None,-1,-1 for a missing goal).
class EditVicDataController : public eng::Component {
public:
    static constexpr int kGoalCount = 4;

    eng::Handle<eng::Object> root;
    TemplateRef rowTemplate;
    eng::Handle<eng::InputField> resaultText;
    eng::Handle<eng::InputField> inputID;
    eng::Handle<eng::Button> updateButton;
    eng::Handle<eng::Button> close;
    std::vector<eng::Handle<EditVicDataCase>> dataList;
    std::vector<eng::Handle<EditVicDataCase>> targetList;

    void Start() override;

    // Fresh candidate rows for the board as it is now.
    void CreateData();
    void UpdateInputField();
    void Close();

    // The goal row of a stage id and up to four goals' texts.
    static std::string GoalRow(const std::string& stageID, const std::vector<std::string>& goals);

private:
    // The buttons, once: at the start, or at the first opening if that comes first.
    void Wire();
    void AddRow(VictoryTarget target, int id);
    void OnToggle(eng::Handle<EditVicDataCase> row, bool ticked);
    void ClearRows();
    bool wired_ = false;
};
