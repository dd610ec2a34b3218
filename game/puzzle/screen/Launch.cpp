#include "puzzle/screen/Launch.h"

#include <algorithm>
#include <string>

#include "core/World.h"
#include "foundation/support/Loggeer.h"
#include "puzzle/board/BlockBase.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleSceneUI.h"
#include "puzzle/screen/VictoryBar.h"
#include "render/Particles.h"

namespace {

constexpr int kVaseID = 101;
constexpr int kAmaryllisID = 102;
constexpr const char* kAmaryllisSprite = "Blocks/block_amaryllis";
constexpr float kCopySize = 110;
// The wobble: 0 -> 20 -> -20 -> 0 degrees, 10 frames a leg.
constexpr float kWobbleAngle = 20;
constexpr int kWobbleLegFrames = 10;
// Without a goal bar the copies fly to the top of the HUD.
constexpr eng::Vec2 kHudTopCentre{540, 200};

eng::Object* BuildFlyingBlock(eng::World& world, eng::Object* parent) {
    eng::Object* root = world.CreateObject("FlyingBlock", parent);
    root->transform.size = {kCopySize, kCopySize};
    // A short trail of gold sparks behind the copy.
    auto* trail = world.CreateObject("Trail", root)->AddComponent<eng::ParticleSystem>();
    trail->loop = true;
    trail->duration = 0.04f;
    trail->burst = 2;
    trail->lifetime = 0.35f;
    trail->speed = 60;
    trail->startSize = 22;
    trail->endSize = 0;
    trail->radius = 26;
    trail->startColor = eng::Color{1.f, 0.9f, 0.5f, 0.9f};
    trail->endColor = eng::Color{1.f, 0.6f, 0.3f, 0};
    trail->drawInCanvasOrder = true;
    eng::Object* picture = world.CreateObject("Image", root);
    picture->transform.size = {kCopySize, kCopySize};
    auto* image = picture->AddComponent<eng::Image>();
    image->raycastTarget = false;
    image->preserveAspect = true;
    auto* launch = root->AddComponent<Launch>();
    launch->image = eng::HandleOf(image);
    return root;
}

// The sprite a copy of this block shows: the amaryllis picture for the bottom-leaver, the
// block's own otherwise (a copy without a picture would be a blank square).
eng::SpritePtr CopySprite(BlockBase* b) {
    if (b->GetBlockID() == kAmaryllisID) return eng::LoadSprite(kAmaryllisSprite);
    if (eng::Image* own = b->blockImage.Get(); own && own->sprite) return own->sprite;
    return b->blockData.fileName.empty() ? nullptr : eng::LoadSprite(BlockBase::kSpriteFolder + b->blockData.fileName);
}

// The icon of the first Block goal of that id on the goal bar, or null.
eng::Object* GoalIconOnBar(eng::World& world, int blockID) {
    VictoryBar* bar = world.FindFirst<VictoryBar>();
    if (!bar) return nullptr;
    for (const eng::Handle<VictoryInfo>& h : bar->infoList)
        if (VictoryInfo* info = h.Get();
            info && info->target() == VictoryTarget::Block && info->targetID() == blockID) {
            eng::Image* icon = info->blockImage.Get();
            return icon ? &icon->gameObject() : &info->gameObject();
        }
    return nullptr;
}

struct LaunchContext {
    eng::Handle<PuzzleSceneUI> ui;
    GoalIconFinder goalIcon;
};

void SendCopy(const LaunchContext& ctx, BlockBase* b) {
    PuzzleSceneUI* ui = ctx.ui.Get();
    eng::Object* front = ui ? ui->CanvasFront.Get() : nullptr;
    if (!b || !front) return;
    TemplateRef copyTemplate = b->flyingCopy.IsSet() ? b->flyingCopy : TemplateRef(BuildFlyingBlock);
    eng::Object* copy = copyTemplate.Build(b->world(), front);
    Launch* launch = copy ? copy->GetComponent<Launch>() : nullptr;
    if (!launch) {
        Loggeer::ErrorLog("Launch: the flying copy " + copyTemplate.Describe() + " has no Launch");
        if (copy) b->world().Destroy(copy);
        return;
    }
    eng::Vec2 from = b->gameObject().WorldPosition() + eng::Vec2{0, Launch::kStartBelow};
    copy->transform.position = Launch::ToLocal(front, from);
    eng::Object* goal = ctx.goalIcon ? ctx.goalIcon(b->GetBlockID()) : GoalIconOnBar(b->world(), b->GetBlockID());
    if (!goal) goal = ui->victoryTransform.Get();
    launch->targetObject = goal ? goal->handle() : eng::Handle<eng::Object>();
    launch->target = Launch::ToLocal(front, goal ? goal->WorldPosition() : kHudTopCentre);
    launch->SetSprite(CopySprite(b));
}

// Puts the block upright again however the wobble ends (a block stopped mid-wobble goes back
// to the pool and must come out straight).
struct Upright {
    eng::Handle<BlockBase> block;
    ~Upright() {
        if (BlockBase* b = block.Get()) b->gameObject().transform.rotation = 0;
    }
};

eng::Routine LaunchCoroutine(BlockBase* b, LaunchContext ctx) {
    Upright upright{eng::HandleOf(b)};
    const float legs[3][2] = {{0, kWobbleAngle}, {kWobbleAngle, -kWobbleAngle}, {-kWobbleAngle, 0}};
    for (const auto& leg : legs)
        for (int i = 1; i <= kWobbleLegFrames; ++i) {
            float t = static_cast<float>(i) / kWobbleLegFrames;
            // Our rotation turns clockwise; the wobble starts leaning left.
            if (BlockBase* block = upright.block.Get())
                block->gameObject().transform.rotation = -(leg[0] + (leg[1] - leg[0]) * t);
            co_await eng::NextFrame();
        }
    if (BlockBase* block = upright.block.Get()) SendCopy(ctx, block);
}

}  // namespace

eng::Vec2 Launch::ToLocal(const eng::Object* parent, eng::Vec2 canvas) {
    if (!parent) return canvas;
    eng::Vec2 scale = parent->WorldScale();
    eng::Vec2 d = canvas - parent->WorldPosition();
    return {scale.x != 0 ? d.x / scale.x : d.x, scale.y != 0 ? d.y / scale.y : d.y};
}

void Launch::SetSprite(eng::SpritePtr spr) {
    if (eng::Image* i = image.Get()) {
        i->sprite = std::move(spr);
        // No picture: nothing to show, the copy still flies (and counts nothing itself).
        i->SetEnabled(i->sprite != nullptr);
    }
    StartRoutine(VaseLaunch());
}

eng::Routine Launch::VaseLaunch() {
    eng::Transform& t = gameObject().transform;
    t.scale = {kStartScale, kStartScale};
    double time = 0;
    for (;;) {
        t.position.y -= kRiseStep;
        t.scale = t.scale * kRiseGrowth;
        time += world().deltaTime();
        if (time > kRiseSeconds) break;
        co_await eng::NextFrame();
    }
    // The grow starts in the frame the rise ended.
    for (;;) {
        t.scale = t.scale * kGrowth;
        if (t.scale.x >= kFullScale) {
            t.scale = {kFullScale, kFullScale};
            break;
        }
        co_await eng::NextFrame();
    }
    co_await eng::WaitSeconds(kHoldSeconds);
    eng::Vec2 start = t.position;
    eng::Vec2 end = target;
    if (eng::Object* goal = targetObject.Get()) end = ToLocal(gameObject().parent(), goal->WorldPosition());
    // Counted in whole steps, so float sums never add a 21st.
    const int steps = static_cast<int>(1.0f / kFlyStep + 0.5f);
    for (int step = 1; step <= steps; ++step) {
        t.position = start + (end - start) * (static_cast<float>(step) / steps);
        if (step < steps) co_await eng::NextFrame();
    }
    world().Destroy(&gameObject());
}

void InstallLaunch(PuzzleMain& main, PuzzleSceneUI* ui, GoalIconFinder goalIcon) {
    LaunchContext ctx{eng::HandleOf(ui), std::move(goalIcon)};
    main.ui.launch = [ctx](BlockBase* b) {
        if (b && b->gameObject().activeInHierarchy()) b->StartRoutine(LaunchCoroutine(b, ctx));
    };
    main.ui.launchDarma = [ctx](BlockBase* b) {
        if (b && (b->GetBlockID() == kVaseID || b->GetBlockID() == kAmaryllisID)) SendCopy(ctx, b);
    };
}

void RegisterLaunchTemplate() { eng::Templates::Register("Puzzle/FlyingBlock", BuildFlyingBlock); }
