#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "core/World.h"
#include "puzzle/screen/PuzzleScene.h"

// Builds the puzzle screen for a stage and runs its set-up as the scene change does (SceneStart
// to its end, stepped by `step`), then Initialize. `scene` stays null when that fails.
inline void OpenPuzzleScreen(eng::World& world, int stage, const std::function<void()>& step, PuzzleScene*& scene) {
    scene = nullptr;
    eng::Object* root = world.Instantiate("PuzzleScene");
    ASSERT_NE(root, nullptr);
    PuzzleScene* opened = root->GetComponent<PuzzleScene>();
    ASSERT_NE(opened, nullptr);
    opened->StageDataID = stage;
    eng::RoutineHandle start = opened->StartRoutine(opened->SceneStart());
    for (int i = 0; i < 2000 && start.IsRunning(); ++i) step();
    ASSERT_FALSE(start.IsRunning()) << "the set-up never ended";
    opened->Initialize();
    scene = opened;
}
