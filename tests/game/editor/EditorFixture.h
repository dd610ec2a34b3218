#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FrameDriver.h"
#include "SaveSandbox.h"
#include "app/RunState.h"
#include "core/World.h"
#include "editor/EditBlockWindow.h"
#include "editor/EditVicDataController.h"
#include "editor/EditorTemplates.h"
#include "editor/PuzzleEditScene.h"
#include "input/Input.h"
#include "platform/Random.h"
#include "platform/Resources.h"

// An assets folder of its own: every folder of the shipped one linked in, but StageData a real
// folder (the shipped boards linked in), so a test can add board files the game and the editor
// read as packaged resources. The assets root points at it while it lives.
class AssetsCopy {
public:
    AssetsCopy() {
        namespace fs = std::filesystem;
        static std::atomic<unsigned> counter{0};
        root_ = fs::temp_directory_path() /
                ("puzzle-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root_);
        fs::create_directories(root_ / "StageData");
        kept_ = eng::AssetsRoot();
        for (const auto& entry : fs::directory_iterator(kept_)) {
            if (entry.path().filename() == "StageData") continue;
            fs::create_symlink(entry.path(), root_ / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(kept_ / "StageData"))
            fs::create_symlink(entry.path(), root_ / "StageData" / entry.path().filename());
        eng::SetAssetsRoot(root_);
    }
    ~AssetsCopy() {
        eng::SetAssetsRoot(kept_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    AssetsCopy(const AssetsCopy&) = delete;
    AssetsCopy& operator=(const AssetsCopy&) = delete;

    const std::filesystem::path& root() const { return root_; }
    void Write(const std::string& relative, const std::string& text) const { std::ofstream(root_ / relative) << text; }

private:
    std::filesystem::path root_;
    std::filesystem::path kept_;
};

// The whole editor on the shipped tables, with a fake device (its preferences in memory), a
// fixed UTC clock and a save folder of its own.
class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RunState::Reset();
        eng::World::SetCurrent(world.get());
        eng::GameRng().Seed(4242);
        RegisterEditorTemplates();
    }
    void TearDown() override {
        world.reset();
        RunState::Reset();
    }
    // Builds the editor; its start (the board, the fill, the palette) runs in the first frame.
    void Build() {
        eng::Object* root = world->Instantiate("PuzzleEditorScene");
        ASSERT_NE(root, nullptr);
        editor = root->GetComponentInChildren<PuzzleEditScene>(true);
        ASSERT_NE(editor, nullptr);
        editor->saveFolder = assets.root();
        palette = editor->editWindow.Get();
        builder = editor->editVicDataController.Get();
        Step();
    }

    void Step(int count = 1) { frames::Step(*world, count); }
    // The canvas point of a cell's centre.
    eng::Vec2 CellPoint(int x, int y) const { return editor->SlotAt(x, y)->gameObject().WorldPosition(); }
    BlockBase* Entry(int blockID) const {
        for (auto& h : palette->editBlockList)
            if (h && h->GetBlockID() == blockID) return h.Get();
        return nullptr;
    }
    // A click (press and release in one frame) at a point.
    void Click(eng::Vec2 at) {
        eng::Input::PointerDown(at);
        eng::Input::PointerUp(at);
        Step();
    }
    void ClickEntry(int blockID) { Click(Entry(blockID)->gameObject().WorldPosition()); }
    void ClickCell(int x, int y) { Click(CellPoint(x, y)); }
    void Key(const std::string& name) {
        eng::Input::KeyDown(name);
        eng::Input::KeyUp(name);
        Step();
    }
    int IdAt(int x, int y) const {
        BlockBase* b = editor->BlockAt(x, y);
        return b ? b->GetBlockID() : -1;
    }
    int SlotAt(int x, int y) const { return editor->SlotAt(x, y)->SlotID(); }
    std::string ShortcutOf(int blockID) const { return EditBlockWindow::ShortcutText(Entry(blockID))->text; }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path Saved(const std::string& name) const { return assets.root() / "StageData" / name; }
    // Saves under `name` and lets the 81 frames of the write pass.
    void SaveAs(const std::string& name) {
        editor->newFileNameText->SetText(name);
        editor->Save();
        Step(PuzzleEditScene::W * PuzzleEditScene::H + 1);
    }

    SaveSandbox save;
    AssetsCopy assets;
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    PuzzleEditScene* editor = nullptr;
    EditBlockWindow* palette = nullptr;
    EditVicDataController* builder = nullptr;
};
