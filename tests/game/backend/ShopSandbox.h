#pragma once
#include <string>

#include "backend/shop/Purchaser.h"
#include "core/Handle.h"
#include "core/World.h"
#include "platform/Settings.h"

// The run's store client in `world`, with the simulated store on `database` answering after
// `answerFrames`; the settings are put back afterwards.
class ShopSandbox {
public:
    explicit ShopSandbox(eng::World& world, std::string database = ":memory:", int answerFrames = 1) : world_(world) {
        eng::Settings& s = eng::GameSettings();
        keptDatabase_ = s.GetString("storeDatabase");
        keptFrames_ = s.GetInt("storeAnswerFrames");
        s.Set("storeDatabase", database);
        s.Set("storeAnswerFrames", answerFrames);
        Start();
    }
    ~ShopSandbox() {
        Stop();
        eng::GameSettings().Set("storeDatabase", keptDatabase_);
        eng::GameSettings().Set("storeAnswerFrames", keptFrames_);
    }
    ShopSandbox(const ShopSandbox&) = delete;
    ShopSandbox& operator=(const ShopSandbox&) = delete;

    void Start() { purchaser_ = eng::HandleOf(world_.CreateObject("Purchaser")->AddComponent<Purchaser>()); }
    // The game stops: the store client goes with whatever it was doing.
    void Stop() {
        if (Purchaser* p = purchaser_.Get()) world_.DestroyImmediate(&p->gameObject());
    }
    Purchaser* purchaser() const { return purchaser_.Get(); }
    store::Store& store() const { return *purchaser_->Store(); }

private:
    eng::World& world_;
    eng::Handle<Purchaser> purchaser_;
    std::string keptDatabase_;
    int64_t keptFrames_ = 0;
};
