// What a headless frame and a screen change of the shell cost, so later screens can see theirs.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameApp.h"
#include "core/Log.h"
#include "foundation/save/SaveData.h"
#include "foundation/shell/SceneManager.h"
#include "loop/Engine.h"
#include "platform/FakeDevice.h"
#include "platform/Random.h"

namespace {

// The game booted headless to its title screen, with a throw-away data folder.
struct BootedGame {
    eng::FakeDevice device;
    std::unique_ptr<eng::Engine> engine;
    SceneManager* manager = nullptr;

    BootedGame() {
        eng::Log::SetQuiet(true);
        eng::SetCurrentDevice(&device);
        SaveData::Reset();
        eng::GameRng().Seed(7);
        eng::CosmeticRng().Seed(7);
        eng::EngineOptions options;
        options.headless = true;
        engine = std::make_unique<eng::Engine>(options);
        eng::World::SetCurrent(&engine->world());
        GameApp::RegisterTemplates();
        manager = engine->world().Instantiate("SceneManager")->GetComponent<SceneManager>();
        while (!(manager->currentScene && !manager->isSceneLoading)) engine->Step();
    }
    ~BootedGame() {
        engine.reset();
        SaveData::Reset();
        eng::SetCurrentDevice(nullptr);
    }
};

void BM_HeadlessIdleFrame(benchmark::State& state) {
    BootedGame game;
    for (auto _ : state) game.engine->Step();
}
BENCHMARK(BM_HeadlessIdleFrame);

// Cover, tear-down, creation, set-up and fade: about 100 frames of game time.
void BM_ScreenChange(benchmark::State& state) {
    BootedGame game;
    bool home = true;
    for (auto _ : state) {
        game.manager->SetScene(home ? SceneName::HOME : SceneName::TITLE, SceneName::NONE);
        while (game.manager->isSceneLoading) game.engine->Step();
        home = !home;
    }
}
BENCHMARK(BM_ScreenChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
