// What writing the whole save store and reading it back cost: the store of a player (the record
// and a delivery record) and stores with many more keys, for headroom.
#include <benchmark/benchmark.h>

#include <string>

#include "core/Log.h"
#include "foundation/save/Crypt.h"
#include "foundation/save/SaveData.h"
#include "foundation/save/UserData.h"
#include "platform/FakeDevice.h"
#include "platform/Settings.h"

namespace {

// A throw-away data folder holding a store of the player record, a delivery record and `extra`
// more records of about the record's size.
struct SaveStore {
    eng::FakeDevice device;

    explicit SaveStore(int extra) {
        eng::Log::SetQuiet(true);
        eng::SetCurrentDevice(&device);
        eng::GameSettings().Set("dataDir", std::string());
        SaveData::Reset();
        UserDataBank record = UserData::NewUserData();
        record.gs2UserID = "0123456789abcdef0123456789abcdef";
        record.gs2Passward = "fedcba9876543210fedcba9876543210";
        SaveData::SetClass("UserDataSave", record);
        SaveData::SetString("BuyStateData", R"({"name":"set_item_01","itemValue":3,"key":["hammer","bomb"],)"
                                            R"("value":[true,false],"AddItemValue":[3,5]})");
        for (int i = 0; i < extra; ++i) SaveData::SetClass("Extra" + std::to_string(i), record);
        SaveData::Save();
    }
    ~SaveStore() {
        SaveData::Reset();
        eng::SetCurrentDevice(nullptr);
    }
};

void BM_SaveWholeStore(benchmark::State& state) {
    SaveStore store(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SaveData::Save());
    state.SetLabel(std::to_string(SaveData::Keys().size()) + " keys");
}
BENCHMARK(BM_SaveWholeStore)->Arg(0)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_LoadWholeStore(benchmark::State& state) {
    SaveStore store(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SaveData::Reset();
        benchmark::DoNotOptimize(SaveData::Keys());
    }
    state.SetLabel(std::to_string(SaveData::Keys().size()) + " keys");
}
BENCHMARK(BM_LoadWholeStore)->Arg(0)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

// The store's part alone, without the disk: JSON, cipher and Base64.
void BM_EncipherWholeStore(benchmark::State& state) {
    SaveStore store(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Crypt::Encrypt(SaveData::Database().ToJson()));
}
BENCHMARK(BM_EncipherWholeStore)->Arg(0)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
