/*
 * Moves, damages and removes one block of the puzzle board. Swaps and falls wait as orders, and
 * Update advances the front one by a step each frame; a new motion replaces the old one. A hit
 * enters through AddOrderDelete, which leaves the block standing, turns it into its down-grade
 * row, or destroys it. Destruction frees the cell at once, but the object returns to the pool only
 * after its break effect. SetBlockData and DoDelete stop all the block's routines, so an animation
 * has to be started after them.
 */
#include "puzzle/board/BlockBase.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/World.h"
#include "foundation/support/Loggeer.h"
#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/BlockSlot.h"
#include "puzzle/board/BossBoard.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleEffectController.h"
#include "render/Particles.h"
#include "render/Sprite.h"

namespace {

// The clamp matters to callers: bounce legs and slides run t past 1 and must rest exactly on b.
eng::Vec2 Lerp(eng::Vec2 a, eng::Vec2 b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return a + (b - a) * t;
}

eng::Color Multiply(eng::Color a, eng::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Most rows have no animation: remember the misses instead of asking the disk on every row change.
eng::AnimatorControllerPtr FindAnimation(const std::string& fileName) {
    // Kept for the whole run, so a name missed once is not looked up again.
    static std::set<std::string> missing;
    if (fileName.empty() || missing.count(fileName)) return nullptr;
    auto controller = eng::LoadAnimatorController("Animation/anim_" + fileName);
    if (!controller) missing.insert(fileName);
    return controller;
}

// The fall's shape: every fall accelerates the same way whatever its length.
constexpr float kFallScale = 0.015f;
constexpr float kFallUnit = 80.f;
// Landing bounce: 4 units up, 4 down, home; each leg passed once its lerp exceeds 1 in 0.2 steps
// (counted in tenths so float sums cannot add or drop a frame).
constexpr float kBounceHeight = 4;
constexpr int kBounceTenthsPerStep = 2;
// Zero-length falls land at once.
constexpr float kFallEpsilon = 1e-3f;

}  // namespace

// White, the default, leaves an effect's own colours unchanged when CreateEffect multiplies them
// by this tint.
eng::Color BlockBase::ElementColor(ElementType type) {
    switch (type) {
        case ElementType::Red: return eng::Color::Rgb(0xff5a5a);
        case ElementType::Blue: return eng::Color::Rgb(0x4f8dff);
        case ElementType::Yellow: return eng::Color::Rgb(0xffd64a);
        case ElementType::Green: return eng::Color::Rgb(0x4fd46e);
        case ElementType::Purple: return eng::Color::Rgb(0xb66bff);
        case ElementType::Orange: return eng::Color::Rgb(0xff9a3c);
        default: return eng::Color::White();
    }
}

void BlockBase::Init() {
    // A fresh hand-out: every reference to the previous one goes stale.
    ++generation_;
    orders.clear();
    fall_ = {};
    deleting_ = false;
    parentSlot.Reset();
    // -1 means no cell yet. SetSlot fills these in, and they keep the last cell even after
    // DoDelete clears parentSlot.
    lastX_ = lastY_ = -1;
    WaitCombine = nullptr;
    bossBlock.Reset();
    ResetPicture();
    // Effects are built under the front node, so any left from the previous use go here.
    if (eng::Object* front = frontTransform.Get())
        for (auto& child : front->children()) world().Destroy(child.get());
}

// SlotInAnim moves the picture to a cell layer for a while. This brings it home, also when the
// animation was cut short, and puts the front node last again so that effects draw over the
// picture.
void BlockBase::ResetPicture() {
    eng::Image* image = blockImage.Get();
    if (!image) return;
    eng::Object& picture = image->gameObject();
    if (picture.parent() != &gameObject()) {
        picture.SetParent(&gameObject());
        if (eng::Object* front = frontTransform.Get()) front->SetAsLastSibling();
    }
    picture.transform.position = {0, 0};
    picture.transform.scale = {1, 1};
    image->color = eng::Color::White();
}

bool BlockBase::IsBindBlock() const {
    int id = blockData.blockID;
    return id == BlockInfo::BOX_LV1_BLOCK_ID || id == BlockInfo::BOX_LV2_BLOCK_ID || id == BlockInfo::BOX_LV3_BLOCK_ID;
}

bool BlockBase::IsIgnoreBlock() const { return blockData.blockID == BlockInfo::STONE_BLOCK_ID; }

void BlockBase::SetBlockData(int _blockID, bool /*_isDown*/) {
    StopAllRoutines();
    // A bounce or slide cut short leaves no offset behind (a pulse keeps its scale).
    if (eng::Image* image = blockImage.Get(); image && image->gameObject().parent() == &gameObject())
        image->gameObject().transform.position = {0, 0};
    if (const ::BlockData* row = Block::GetBlockData(_blockID)) {
        blockData = *row;
    } else {
        // Callers check ids first; should one slip through, an inert block stands there.
        Loggeer::ErrorLog("BlockBase: no block row " + std::to_string(_blockID) + "; an inert block stands in");
        blockData = ::BlockData{};
        blockData.blockID = _blockID;
        blockData.blockName = "Block" + std::to_string(_blockID);
        blockData.elementType = ElementType::None;
        blockData.hitPoint = 1;
        blockData.downGradeID = -1;
    }
    // A down-graded block starts with the full hit points of its new row; damage beyond the old
    // row's does not carry over.
    blockHitPoint = blockData.hitPoint;
    if (eng::Image* image = blockImage.Get()) {
        // Boss cells show their whole picture until the boss blocks slice it per cell.
        image->sprite = blockData.fileName.empty() ? nullptr : eng::LoadSprite(kSpriteFolder + blockData.fileName);
        image->SetEnabled(true);
        eng::Object& picture = image->gameObject();
        if (auto controller = FindAnimation(blockData.fileName)) {
            // The animator is kept from row to row and only gets a new controller. A row without
            // an animation removes it, so the old one stops driving the picture.
            if (!animator) animator = eng::HandleOf(picture.AddComponent<eng::Animator>());
            animator->SetController(controller);
        } else if (eng::Animator* old = animator.Get()) {
            world().Destroy(old);
            animator.Reset();
        }
    }
    gameObject().SetName(blockData.blockName);
    if (IsBossBlock()) BossBoard::SetBossBlockData(this);
    // Comes last because the StopAllRoutines at the top would end a pulse started earlier.
    if (blockData.breakType == BreakType::Tap) StartRoutine(TapBlockAnim());
}

void BlockBase::SetSlot(BlockSlot* slot) {
    parentSlot = eng::HandleOf(slot);
    if (slot) {
        lastX_ = slot->fieldX;
        lastY_ = slot->fieldY;
    }
}

BlockSlot* BlockBase::GetSlot() const { return parentSlot.Get(); }

// Orders and falls use board units; SetPos and GetPos are where they are converted to and from the
// transform.
void BlockBase::SetPos(eng::Vec2 pos) { gameObject().transform.position = PuzzleLayout::ToTransform(pos); }

eng::Vec2 BlockBase::GetPos() const { return PuzzleLayout::FromTransform(gameObject().transform.position); }

void BlockBase::SetColor(eng::Color color) {
    if (eng::Image* image = blockImage.Get()) image->color = color;
}

// Leaves a Delete order in place. The block stays where it stands, so the next motion starts from
// there, even in mid-fall.
void BlockBase::DropMotionOrders() {
    std::erase_if(orders, [](const Order& o) { return o.type == OrderType::Swap || o.type == OrderType::Fall; });
    fall_.active = false;
}

// Blocks without a PuzzleMain still make sounds through the shared controller; FindBreakEffect
// falls back the same way.
void BlockBase::PlaySE(const std::string& name) const {
    if (PuzzleMain* main = puzzleMain.Get())
        main->PlaySE(name);
    else
        PuzzleEffectController::PlaySE(name);
}

TemplateRef BlockBase::FindBreakEffect(const std::string& name) const {
    PuzzleMain* main = puzzleMain.Get();
    return main ? main->FindBreakEffect(name) : PuzzleEffectController::FindBreakEffect(name);
}

bool BlockBase::IsInstant() const {
    PuzzleMain* main = puzzleMain.Get();
    return main && main->instant;
}

// Ignored once deletion has begun. The first step waits for Update, whereas AddOrderFall takes its
// first step at once.
void BlockBase::AddOrderSwap(eng::Vec2 pos) {
    if (deleting_) return;
    DropMotionOrders();
    if (IsInstant()) {
        SetPos(pos);
        return;
    }
    orders.push_back({OrderType::Swap, pos, 0});
}

void BlockBase::AddOrderFall(eng::Vec2 pos) {
    if (deleting_) return;
    DropMotionOrders();
    if (IsInstant()) {
        SetPos(pos);
        // An instant fall skips the steps that would uncover the block, so the colour follows from
        // where it lands: clear in the hidden rows, white below them.
        SetColor(pos.y < PuzzleLayout::kHiddenFromY ? eng::Color::White() : eng::Color::Clear());
        return;
    }
    orders.push_back({OrderType::Fall, pos, 0});
    DoFall();
}

void BlockBase::OnDisable() { ResetPicture(); }

void BlockBase::Update() {
    if (orders.empty()) return;
    switch (orders.front().type) {
        case OrderType::Swap: DoSwap(); break;
        case OrderType::Fall:
            // AddOrderFall has already taken the first step, so an Update later in that same frame
            // must not take a second one.
            if (!fall_.active)
                DoFall();
            else if (world().frameCount() != fall_.startFrame)
                StepFall();
            break;
        default: break;
    }
}

void BlockBase::DoSwap() {
    eng::Vec2 pos = GetPos();
    eng::Vec2 target = orders.front().pos;
    eng::Vec2 d = target - pos;
    float length = d.Length();
    // The last stretch, at most one step long, snaps to the target. A distance of zero goes that
    // way too, so the division never meets it.
    if (length > kSwapStep) {
        SetPos(pos + d * (kSwapStep / length));
        return;
    }
    SetPos(target);
    orders.pop_front();
}

void BlockBase::DoFall() {
    fall_ = {};
    if (orders.empty() || orders.front().type != OrderType::Fall) return;
    if (blockHitPoint <= 0) {
        // A block with no hit points does not move; dropping the order keeps the board from
        // waiting for it for ever.
        orders.pop_front();
        return;
    }
    eng::Vec2 start = GetPos();
    eng::Vec2 end = orders.front().pos;
    if (start.y >= PuzzleLayout::kHiddenFromY) SetColor(eng::Color::Clear());
    float d = (end - start).Length();
    if (d < kFallEpsilon) {
        SetPos(end);
        if (end.y < PuzzleLayout::kHiddenFromY) SetColor(eng::Color::White());
        orders.pop_front();
        return;
    }
    fall_.active = true;
    fall_.start = start;
    fall_.end = end;
    // After n steps lerp is c * n(n+1)/2, and c * d is 1.2 units whatever the length. A fall of 80
    // units has c 0.015 and reaches 1 at step 12 (78 * 0.015 = 1.17); one of 320 has c 0.00375 and
    // takes 23 steps.
    fall_.c = kFallScale / (d / kFallUnit);
    fall_.lerp = fall_.speed = fall_.c;
    fall_.startFrame = world().frameCount();
    eng::Vec2 p = Lerp(start, end, fall_.lerp);
    SetPos(p);
    if (p.y < PuzzleLayout::kHiddenFromY) SetColor(eng::Color::White());
}

// Phase 0 is the fall itself, phases 1 to 3 are the legs of the landing bounce. The order stays
// queued until the last leg ends, so the block counts as moving while it bounces.
void BlockBase::StepFall() {
    FallMotion& f = fall_;
    if (f.phase == 0) {
        f.speed += f.c;
        f.lerp += f.speed;
        eng::Vec2 p = f.lerp >= 1 ? f.end : Lerp(f.start, f.end, f.lerp);
        SetPos(p);
        if (p.y < PuzzleLayout::kHiddenFromY) SetColor(eng::Color::White());
        if (f.lerp >= 1) {
            f.phase = 1;
            f.step = 0;
        }
        return;
    }
    const eng::Vec2 legs[3] = {f.end + eng::Vec2{0, kBounceHeight}, f.end - eng::Vec2{0, kBounceHeight}, f.end};
    // The first leg leaves from the landing point, later ones from the previous leg's target:
    // phase 2 starts at legs[0].
    eng::Vec2 from = f.phase == 1 ? f.end : legs[f.phase - 2];
    eng::Vec2 to = legs[f.phase - 1];
    ++f.step;
    SetPos(Lerp(from, to, f.step * kBounceTenthsPerStep / 10.f));
    // Step 5 gives 10, which is not enough, so a leg takes 6 steps and the whole bounce 18 frames.
    if (f.step * kBounceTenthsPerStep > 10) {
        ++f.phase;
        f.step = 0;
        if (f.phase > 3) {
            SetPos(f.end);
            f.active = false;
            orders.pop_front();
        }
    }
}

// Returns 0 when the block survives, 1 when it was down-graded and -1 when it must be destroyed.
// With 2 hit points the first hit returns 0; the second returns 1 if the down-grade has a row,
// otherwise -1. A row that names itself as its down-grade counts as having none, or it could never
// be broken.
int BlockBase::CheckBreakBlock() {
    DecrementHP();
    if (blockHitPoint > 0) return 0;
    int down = blockData.downGradeID;
    if (down <= 0 || down == blockData.blockID) return -1;
    if (!Block::GetBlockData(down)) {
        Loggeer::ErrorLog("BlockBase: " + std::to_string(blockData.blockID) + " down-grades to " +
                          std::to_string(down) + ", which has no row; destroyed instead");
        return -1;
    }
    BlockDownGrade();
    return 1;
}

void BlockBase::DecrementHP() { blockHitPoint -= 1; }

void BlockBase::BlockDownGrade() { SetBlockData(blockData.downGradeID, true); }

// Takes one hit and returns true only when it destroys the block.
bool BlockBase::AddOrderDelete(bool callChunk) {
    int r = CheckBreakBlock();
    if (r >= 0) {
        // After a down-grade these are the new row's names.
        PlaySE(blockData.damageSEName);
        // Started after CheckBreakBlock, since a down-grade there stops every routine of the
        // block.
        StartRoutine(CreateEffect(FindBreakEffect(blockData.damageEffectName), ElementColor(blockData.elementType)));
        if (r == 0) StartRoutine(BossDamageAction());
        if (IsBossBlock()) BossBoard::BossHit(this, r, callChunk);
        return false;
    }
    // Told before DoDelete, while the block still has its slot.
    if (IsBossBlock()) BossBoard::BossHit(this, r, callChunk);
    // Destroyed while still moving (a tap during a swap-back): the motion is dropped where the
    // block stands, so no block is ever left on the board with no hit points.
    DropMotionOrders();
    // Update does nothing for this order; it keeps the queue from being empty until DeleteProcess
    // clears it.
    orders.push_back({OrderType::Delete, {}, 0});
    DoDelete();
    return true;
}

void BlockBase::DoDelete() {
    // From here on AddOrderSwap and AddOrderFall are refused, until Init clears the flag for the
    // next use.
    deleting_ = true;
    // The cell forgets the block only while it still holds it: a special block may have taken
    // the cell over already.
    if (BlockSlot* slot = GetSlot(); slot && slot->GetBlock() == this) slot->block.Reset();
    parentSlot.Reset();
    if (eng::Image* image = blockImage.Get()) image->SetEnabled(false);
    // Has to precede the StartRoutine below, or it would stop the deletion as well.
    StopAllRoutines();
    PlaySE(blockData.breakSEName);
    StartRoutine(DeleteProcess());
}

eng::Routine BlockBase::DeleteProcess() {
    TemplateRef effect = FindBreakEffect(blockData.breakEffectName);
    if (effect.IsSet())
        co_await CreateEffect(effect, ElementColor(blockData.elementType));
    else
        // At least one frame, so nothing in this frame's break pass gets this object handed out
        // again while the pass still reads it.
        co_await eng::NextFrame();
    orders.clear();
    fall_.active = false;
    // Removed before the object goes back to the pool: Init clears the boss handle but destroys
    // neither component.
    if (eng::Animator* a = animator.Get()) world().Destroy(a);
    animator.Reset();
    if (eng::Component* boss = bossBlock.Get()) world().Destroy(boss);
    bossBlock.Reset();
    StopAllRoutines();
    ReturnToPool();
}

// Builds the effect under the front node, tints its particles, waits until none is playing and
// then destroys it. An unset effect or a missing front node ends it at once.
eng::Routine BlockBase::CreateEffect(TemplateRef effect, eng::Color tint) {
    eng::Object* front = frontTransform.Get();
    if (!effect.IsSet() || !front) co_return;
    eng::Object* fx = effect.Build(world(), front);
    if (!fx) co_return;
    std::vector<eng::Handle<eng::ParticleSystem>> systems;
    for (eng::ParticleSystem* ps : fx->GetComponentsInChildren<eng::ParticleSystem>(true)) {
        ps->startColor = Multiply(ps->startColor, tint);
        ps->endColor = Multiply(ps->endColor, tint);
        systems.push_back(eng::HandleOf(ps));
    }
    // The effect can be destroyed during the wait, for instance by Init clearing the front node,
    // so it is reached through a handle after each frame.
    eng::Handle<eng::Object> handle = fx->handle();
    auto playing = [&systems] {
        return std::any_of(systems.begin(), systems.end(), [](auto& h) { return h && h->isPlaying(); });
    };
    while (handle && playing()) co_await eng::NextFrame();
    // An effect without particle systems skips the loop and lives for just this half second.
    co_await eng::WaitSeconds(0.5);
    if (eng::Object* o = handle.Get()) world().Destroy(o);
}

// Pulses between about 0.95 and 1.15 at 0.2 a second, so each way takes about one second. It goes
// on from the picture's current scale and runs until the routines are stopped or the picture is
// gone.
eng::Routine BlockBase::TapBlockAnim() {
    eng::Image* image = blockImage.Get();
    if (!image) co_return;
    eng::Handle<eng::Object> picture = image->gameObject().handle();
    bool growing = true;
    for (;;) {
        eng::Object* p = picture.Get();
        if (!p) co_return;
        float step = 0.2f * static_cast<float>(eng::World::deltaTime());
        float s = p->transform.scale.x + (growing ? step : -step);
        if (growing && s >= 1.15f) growing = false;
        if (!growing && s <= 0.95f) growing = true;
        p->transform.scale = {s, s};
        co_await eng::NextFrame();
    }
}

eng::Routine BlockBase::BossDamageAction() {
    eng::Image* image = blockImage.Get();
    if (!image) co_return;
    eng::Handle<eng::Object> picture = image->gameObject().handle();
    // The picture bounces, not the block: a fall starting meanwhile keeps its own path.
    const eng::Vec2 points[3] = {{0, 20}, {0, -20}, {0, 0}};
    for (eng::Vec2 target : points) {
        eng::Object* p = picture.Get();
        if (!p) co_return;
        eng::Vec2 from = PuzzleLayout::FromTransform(p->transform.position);
        // Each leg takes 4 frames (0.32, 0.64, 0.96, 1.28), the last clamped onto the target: 12
        // frames for up, down and home.
        for (float lerp = 0; lerp < 1;) {
            lerp += 0.32f;
            if (eng::Object* q = picture.Get())
                q->transform.position = PuzzleLayout::ToTransform(Lerp(from, target, lerp));
            co_await eng::NextFrame();
        }
    }
}

eng::Routine BlockBase::SlotInAnim() {
    eng::Image* image = blockImage.Get();
    BlockSlot* slot = GetSlot();
    // The cell layer is found through the slot's state image; without a slot or that image there
    // is no animation.
    eng::Object* layer = slot && slot->slotStateImage ? slot->slotStateImage->gameObject().parent() : nullptr;
    if (!image || !layer) co_return;
    eng::Handle<eng::Object> picture = image->gameObject().handle();
    // The cell layers share the board's origin, so the picture keeps the block's local place.
    image->gameObject().SetParent(layer);
    image->gameObject().transform.position = gameObject().transform.position;
    // 20 frames at 60 a second.
    const int frames = Config::FRAME_RATE / 3;
    for (int i = 1; i <= frames; ++i) {
        // Shrinks from double to normal size: 1.95 at the first of 20 frames, 1.5 at the tenth, 1
        // at the last.
        float s = 2.f + (1.f - 2.f) * static_cast<float>(i) / frames;
        if (eng::Object* p = picture.Get()) p->transform.scale = {s, s};
        co_await eng::NextFrame();
    }
    ResetPicture();
}

eng::Routine BlockBase::IncreaseAnim(Direction direction) {
    eng::Image* image = blockImage.Get();
    if (!image) co_return;
    eng::Handle<eng::Object> picture = image->gameObject().handle();
    // Starts one cell back toward the source.
    eng::Vec2 start{-StepX(direction) * PuzzleLayout::kBlockSize, -StepY(direction) * PuzzleLayout::kBlockSize};
    for (int i = 1;; ++i) {
        // Step 12 gives 0.96 and step 13 gives 1.04, which Lerp clamps, so the slide ends exactly
        // at home after 13 steps.
        float lerp = 0.08f * i;
        eng::Object* p = picture.Get();
        if (!p) co_return;
        p->transform.position = PuzzleLayout::ToTransform(Lerp(start, {0, 0}, lerp));
        if (lerp >= 1) break;
        co_await eng::NextFrame();
    }
}

eng::Routine BlockBase::DeleteSpiral(BlockBase* center, Direction direction) {
    // Either block may go back to the pool while the spiral runs. The references go stale when
    // Init hands the object out anew, and the loop then ends.
    BlockRef self(this), centre(center);
    BlockSlot* slot = GetSlot();
    if (eng::Object* layer = slot && slot->slotStateImage ? slot->slotStateImage->gameObject().parent() : nullptr) {
        // Read before the change of parent and set again after it, so the block keeps its board
        // position under the new layer.
        eng::Vec2 p = GetPos();
        gameObject().SetParent(layer);
        SetPos(p);
    }
    float a = 0;
    // An instant board completes the spiral at the next frame, after the swipe's own frame.
    const bool instant = IsInstant();
    if (instant) co_await eng::NextFrame();
    for (int step = instant ? 29 : 1;; ++step) {
        BlockBase* me = self.Get();
        BlockBase* c = centre.Get();
        if (!me || !c) co_return;
        a += 0.3f;
        // From the step count, so 29 steps always bring the radius to 10 or below.
        float r = 100.f - 3.2f * step;
        eng::Vec2 cp = c->GetPos();
        float s = r * std::sin(a), k = r * std::cos(a);
        eng::Vec2 p = cp;
        // While the angle is small k is close to r and s close to 0, so the block starts on the
        // side opposite the direction: below the centre for UP, to its right for LEFT.
        switch (direction) {
            case Direction::UP: p = {cp.x - s, cp.y - k}; break;
            case Direction::DOWN: p = {cp.x + s, cp.y + k}; break;
            case Direction::LEFT: p = {cp.x + k, cp.y - s}; break;
            case Direction::RIGHT: p = {cp.x - k, cp.y + s}; break;
            default: break;
        }
        me->SetPos(p);
        if (r <= 10) {
            // Taken out of the member before the call, so it runs once and may itself set a new
            // WaitCombine.
            auto done = std::move(me->WaitCombine);
            me->WaitCombine = nullptr;
            if (done) done();
            co_return;
        }
        co_await eng::NextFrame();
    }
}

// Passes the block to the board's ui; without a PuzzleMain nothing happens, and the same holds for
// LaunchDarma.
void BlockBase::Launch() {
    if (PuzzleMain* main = puzzleMain.Get()) main->ui.Launch(this);
}

void BlockBase::LaunchDarma() {
    if (PuzzleMain* main = puzzleMain.Get()) main->ui.LaunchDarma(this);
}
