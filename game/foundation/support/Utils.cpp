/*
 * Thin helpers over the device, clock, random generator, player record and world. The two delayed
 * calls share one path through the current world's scheduler, while GetDateTime and Vibrate are
 * routines that act on the player's record.
 */
#include "foundation/support/Utils.h"

#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/support/Loggeer.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Random.h"

bool Utils::IsJapaneseLanguage() { return UserData::IsJapaneseLanguage(); }

bool Utils::IsNetWorkConnect() { return eng::CurrentDevice().IsNetworkReachable(); }

void Utils::Wait1FrameForAction(std::function<void()> action, std::shared_ptr<eng::LifeToken> owner) {
    WaitSecondForAction(0, std::move(action), std::move(owner));
}

void Utils::WaitSecondForAction(float waitTime, std::function<void()> action, std::shared_ptr<eng::LifeToken> owner) {
    eng::World* world = eng::World::Current();
    // Without a world there is no scheduler to hold the action, so it is logged and never run.
    if (!world) {
        Loggeer::ErrorLog("Utils: a delayed call without a world is dropped");
        return;
    }
    // 0 seconds is the next frame.
    world->CallLater(waitTime, std::move(action), std::move(owner));
}

std::string Utils::GenerateRandomString(int length) {
    std::string out;
    // A length of zero or less gives an empty string.
    for (int i = 0; i < length; ++i)
        out +=
            kRandomCharacters[static_cast<size_t>(eng::GameRng().Range(0, static_cast<int>(kRandomCharacters.size())))];
    return out;
}

// Nothing is awaited here, so the date is set and timeResponce goes from -1 to 0 without a frame
// passing between.
eng::Routine Utils::GetDateTime() {
    timeResponce = -1;
    UserData::SetLoginDate(eng::CurrentClock().Now());
    timeResponce = 0;
    co_return;
}

eng::Routine Utils::Vibrate(float time) {
    // A missing record counts as switched off. The switch is read once, so turning it off later
    // does not stop pulses already under way.
    if (!UserData::DataBank || !UserData::DataBank->isVibration) co_return;
    // Zero needs its own branch, because the loop below would not run even once for it.
    if (time == 0) {
        eng::CurrentDevice().Vibrate(kVibrateMilliseconds);
        co_return;
    }
    for (float elapsed = 0; elapsed < time; elapsed += kVibrateInterval) {
        eng::CurrentDevice().Vibrate(kVibrateMilliseconds);
        co_await eng::WaitSeconds(kVibrateInterval);
    }
}
