#pragma once
#include <string>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Routine.h"
#include "ui/Text.h"

// The loading label: "Now Loading" with zero to three dots, one more every 0.7 s. The dot
// count is never reset, so after a hide the dots go on from where they stopped.
class NowLoading : public eng::Component {
public:
    static constexpr int COUNT_MAX = 4;
    static constexpr double kDotSeconds = 0.7;

    eng::Handle<eng::Text> nowLoadingText;
    std::string nowLoadingStr = "Now Loading";
    std::string periodStr = ".";
    int count = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Routine Animate();
    void Show();
    eng::RoutineHandle animation_;
};
