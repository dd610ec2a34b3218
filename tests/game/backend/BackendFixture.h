#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "BackendSandbox.h"
#include "app/RunState.h"
#include "core/World.h"
#include "foundation/SaveSandbox.h"
#include "foundation/save/UserData.h"

// A data folder, fake device and clock, a new player's record and a world with the backend in it.
class BackendFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RunState::Reset();
        eng::World::SetCurrent(&world);
        UserData::InitializeUserData();
        Open();
    }
    void TearDown() override {
        backend.reset();
        RunState::Reset();
    }

    // A fresh backend (and service) in the world.
    void Open(int latencyFrames = 0, const std::string& database = ":memory:") {
        backend.reset();
        backend.emplace(world, latencyFrames, database, grants);
    }
    // A new player on a backend with the master data as shipped: every free grant must be earned.
    void OpenAsShipped() {
        grants = BackendSandbox::Grants::Earned;
        Record().gs2UserID.clear();
        Record().gs2Passward.clear();
        Open();
        ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    }
    BackendSandbox& Backend() { return *backend; }
    UserDataBank& Record() { return *UserData::DataBank; }
    // Log lines since `from` (an index into Loggeer::logList) that end with `text`.
    static bool LoggedSince(size_t from, const std::string& text) {
        for (size_t i = from; i < Loggeer::logList.size(); ++i) {
            const std::string& line = Loggeer::logList[i];
            if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
                return true;
        }
        return false;
    }
    static bool LoggedContainingSince(size_t from, const std::string& text) {
        for (size_t i = from; i < Loggeer::logList.size(); ++i)
            if (Loggeer::logList[i].find(text) != std::string::npos) return true;
        return false;
    }
    static bool AnyLineContains(const std::string& text) {
        for (const std::string& line : Loggeer::logList)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Free rewards fund wallets with Grant; a fixture set to Earned before SetUp runs on the
    // master data as shipped.
    BackendSandbox::Grants grants = BackendSandbox::Grants::Free;
    SaveSandbox save;
    eng::World world;
    std::optional<BackendSandbox> backend;
};
