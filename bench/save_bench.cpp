// What writing the whole save store and reading it back cost: the store of a player (the record
// and a delivery record) and stores with many more keys, for headroom.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/Log.h"
#include "foundation/save/Crypt.h"
#include "foundation/save/SaveData.h"
#include "foundation/save/UserData.h"
#include "platform/FakeDevice.h"
#include "platform/Files.h"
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

// A store of `keys` short pairs written straight to the file (setting them one by one would time
// the map, not the load). Loading must grow with the file's size, not with its square.
void BM_LoadManyKeys(benchmark::State& state) {
    SaveStore store(0);
    const auto keys = static_cast<int>(state.range(0));
    eng::OrderedJson doc = eng::OrderedJson::object();
    doc["keys"] = eng::OrderedJson::array();
    doc["values"] = eng::OrderedJson::array();
    for (int i = 0; i < keys; ++i) {
        doc["keys"].push_back("k" + std::to_string(i));
        doc["values"].push_back(std::to_string(i));
    }
    const auto file = SaveData::Database().FilePath();
    eng::Files::WriteAtomic(file, "\xEF\xBB\xBF" + *Crypt::Encrypt(doc.dump()) + "\n");
    for (auto _ : state) {
        SaveData::Reset();
        benchmark::DoNotOptimize(SaveData::Keys());
    }
    if (SaveData::Keys().size() != static_cast<size_t>(keys)) state.SkipWithError("the store was not read whole");
    state.SetComplexityN(keys);
    state.SetLabel(std::to_string(std::filesystem::file_size(file) / 1024) + " KiB");
}
BENCHMARK(BM_LoadManyKeys)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The store's part alone, without the disk: JSON, cipher and Base64.
void BM_EncipherWholeStore(benchmark::State& state) {
    SaveStore store(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Crypt::Encrypt(SaveData::Database().ToJson()));
}
BENCHMARK(BM_EncipherWholeStore)->Arg(0)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
