#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/Handle.h"
#include "core/Routine.h"

// Small shared helpers of the game.
class Utils {
public:
    // One device pulse; shorter than the 0.5 s between pulses so that they stay apart.
    static constexpr int kVibrateMilliseconds = 400;
    static constexpr float kVibrateInterval = 0.5f;
    static constexpr std::string_view kRandomCharacters =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

    // -1 from start-up; 0 once GetDateTime has run.
    static inline int timeResponce = -1;

    static bool IsJapaneseLanguage();
    // Whether the network can be reached now (mobile data and a local network both count).
    static bool IsNetWorkConnect();
    // Runs `action` once on the next frame (of the current world), unless `owner` is gone by then.
    static void Wait1FrameForAction(std::function<void()> action, std::shared_ptr<eng::LifeToken> owner = {});
    static void WaitSecondForAction(float waitTime, std::function<void()> action,
                                    std::shared_ptr<eng::LifeToken> owner = {});
    // `length` characters drawn from the one game generator, so two calls differ.
    static std::string GenerateRandomString(int length);
    // The login clock: the player's login date becomes UTC now.
    static eng::Routine GetDateTime();
    // Nothing while the record's vibration switch is off. 0: one pulse; otherwise a pulse every
    // 0.5 s while less than `time` has passed (1.2 s gives three).
    static eng::Routine Vibrate(float time);
};
