/*
 * Makes separate blocks of one boss id look and act as a single figure. Ensure attaches a part to
 * a block and AddChunkBlock gathers its fellow cells; CreateChunkFormation then numbers the cells
 * and hands each part its place, from which the part cuts its piece of the picture and decides
 * whether it carries the badge. A part counts as formed once its chunk position is no longer -1,
 * and forming it again does nothing. Blocks are pooled, so parts refer to them by handle and are
 * cleared or destroyed when their block has moved on.
 */
#include "puzzle/board/BossBlock.h"

#include <algorithm>

#include "core/World.h"
#include "foundation/support/Config.h"
#include "foundation/tables/Block.h"
#include "platform/Resources.h"
#include "puzzle/board/BlockSlot.h"

namespace {

// The shake: legs of 5 frames (lerp 0.2 a frame), 4 units out, then 8 each way, for a little
// more than 0.75 s (45 frames at 60 a second).
constexpr int kShakeLegFrames = 5;
constexpr float kShakeFirstWidth = 4;
constexpr float kShakeWidth = 8;
constexpr int kShakeFrames = Config::FRAME_RATE * 3 / 4;

// Falls back to the last known column, so a block without a slot can still be sorted.
int FieldX(const BlockBase* b) {
    const BlockSlot* s = b->GetSlot();
    return s ? s->fieldX : b->lastX();
}

int FieldY(const BlockBase* b) {
    const BlockSlot* s = b->GetSlot();
    return s ? s->fieldY : b->lastY();
}

}  // namespace

const std::vector<int> BossBlock::exceptionIDList{850, 860, 861, 862, 865, 866, 867};

// Follows the handle stored on the block and does not search the object. A part left over from an
// earlier use therefore stays unseen until Ensure takes it over.
BossBlock* BossBlock::Of(const BlockBase* block) {
    return block ? dynamic_cast<BossBlock*>(block->bossBlock.Get()) : nullptr;
}

BossBlock* BossBlock::Ensure(BlockBase* block) {
    if (!block) return nullptr;
    if (BossBlock* b = Of(block)) return b;
    // A pooled object may still carry the part of the boss it was before.
    BossBlock* part = block->gameObject().GetComponent<BossBlock>();
    if (part)
        part->Clear();
    else
        part = block->gameObject().AddComponent<BossBlock>();
    // Without this handle Of would not find the part. The parent is set after Clear, which resets
    // it.
    block->bossBlock = eng::HandleOf(static_cast<eng::Component*>(part));
    part->SetParent(block);
    return part;
}

void BossBlock::Clear() {
    IsDamaged = false;
    bodyBlockList.clear();
    parent.Reset();
    // Back to -1, so IsFormed is false and the part can be given a place in a new boss.
    chunkX = chunkY = -1;
    chunkWidth = chunkHeight = 1;
    if (BossBlockUI* ui = bossUI.Get()) world().Destroy(&ui->gameObject());
    bossUI.Reset();
}

void BossBlock::SetParent(BlockBase* block) {
    parent = BlockRef(block);
    if (blockBossSpriteAtlas.empty()) blockBossSpriteAtlas = kBossAtlas;
}

// Ignores null, the cell itself, blocks of another id and cells already listed. The own cell is
// left out because GetBossBlockList adds it, and would otherwise return it twice.
void BossBlock::AddChunkBlock(BlockBase* _block) {
    BlockBase* self = parent.Get();
    if (!_block || _block == self || !self || !_block->CheckSameBlock(self->GetBlockID())) return;
    for (const BlockRef& r : bodyBlockList)
        if (r == _block) return;
    bodyBlockList.emplace_back(_block);
}

std::vector<BlockBase*> BossBlock::GetBossBlockList() const {
    std::vector<BlockBase*> list;
    // Handles whose block is gone are skipped, so the list can be shorter than the boss once was.
    for (const BlockRef& r : bodyBlockList)
        if (BlockBase* b = r.Get()) list.push_back(b);
    if (BlockBase* self = parent.Get()) list.push_back(self);
    std::stable_sort(list.begin(), list.end(), [](const BlockBase* a, const BlockBase* b) {
        return FieldX(a) != FieldX(b) ? FieldX(a) < FieldX(b) : FieldY(a) < FieldY(b);
    });
    return list;
}

// Forms the whole boss from whichever cell is asked first; calls on its other cells then return at
// once. For a 2 x 2 boss at (3, 4) the list runs (3, 4), (3, 5), (4, 4), (4, 5), which gives rows
// 4 and 5 with two cells each, and (4, 5) becomes piece (2, 2).
void BossBlock::CreateChunkFormation() {
    if (IsFormed()) return;
    std::vector<BlockBase*> list = GetBossBlockList();
    // Rows in the order they first appear (bottom first), cells left to right within a row.
    std::vector<std::pair<int, std::vector<BlockBase*>>> rows;
    for (BlockBase* b : list) {
        int y = FieldY(b);
        auto it = std::find_if(rows.begin(), rows.end(), [y](auto& r) { return r.first == y; });
        if (it == rows.end())
            rows.push_back({y, {b}});
        else
            it->second.push_back(b);
    }
    int rowCount = static_cast<int>(rows.size());
    for (int r = 0; r < rowCount; ++r) {
        auto& cells = rows[static_cast<size_t>(r)].second;
        // The width is counted per row, while the row count is shared by all cells.
        int width = static_cast<int>(cells.size());
        for (int c = 0; c < width; ++c)
            if (BossBlock* part = Ensure(cells[static_cast<size_t>(c)]))
                part->SetChunkFormation(c + 1, r + 1, width, rowCount);
    }
}

// The place must be stored before the last two calls, since the picture is cut from these fields.
// Sizes are held at 1 or more.
void BossBlock::SetChunkFormation(int _chunkX, int _chunkY, int _chunkWidth, int _chunkHeight) {
    if (IsFormed()) return;
    chunkX = _chunkX;
    chunkY = _chunkY;
    chunkWidth = std::max(1, _chunkWidth);
    chunkHeight = std::max(1, _chunkHeight);
    SetBigBlockImage(true);
    CreateBossUI();
}

// The atlas is tried first, and the block picture folder only when the atlas has no such resource.
// An empty name gives null.
eng::SpritePtr BossBlock::FindBossSprite(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    std::string inAtlas = std::string(kBossAtlas) + "/" + fileName;
    if (eng::ResolveResource(inAtlas)) return eng::LoadSprite(inAtlas);
    return eng::LoadSprite(BlockBase::kSpriteFolder + fileName);
}

// A 200 x 100 picture cut 2 x 2 has pieces of 100 x 50, and piece (2, 1) starts at x 100, y 100 -
// 50 = 50, the lower right quarter. Division is whole-number, so leftover pixels are lost at the
// right and top edges.
eng::Rect BossBlock::PieceRect(eng::Vec2 pictureSize, int chunkX, int chunkY, int chunkWidth, int chunkHeight) {
    int width = static_cast<int>(pictureSize.x), height = static_cast<int>(pictureSize.y);
    int w = width / std::max(1, chunkWidth);
    int h = height / std::max(1, chunkHeight);
    // Pictures count rows from the top; pieces count them from the bottom.
    int x = (chunkX - 1) * w;
    int y = height - chunkY * h;
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

// Without an image or a picture nothing changes, which is the normal case on a board that draws
// nothing. With cut false the whole picture is shown.
void BossBlock::SetBigBlockImage(bool cut) {
    BlockBase* block = parent.Get();
    eng::Image* image = block ? block->blockImage.Get() : nullptr;
    if (!image) return;
    eng::SpritePtr picture = FindBossSprite(block->blockData.fileName);
    if (!picture) return;
    if (!cut) {
        image->sprite = picture;
        return;
    }
    eng::Rect piece = PieceRect(picture->size, chunkX, chunkY, chunkWidth, chunkHeight);
    // The piece position is part of the name, so pieces of one picture get different names. If
    // cutting fails, the image keeps the sprite it had.
    if (eng::SpritePtr s =
            eng::CutSprite(picture, piece, picture->name + "_" + std::to_string(chunkX) + "_" + std::to_string(chunkY)))
        image->sprite = s;
}

void BossBlock::CreateBossUI() {
    BlockBase* block = parent.Get();
    // The badge belongs to the boss's picture: a block drawn by nothing (headless) has none.
    if (!block || bossUI || !block->blockImage) return;
    const auto& except = exceptionIDList;
    if (std::find(except.begin(), except.end(), block->GetBlockID()) != except.end()) return;
    // The badge goes on the cell that comes first by column descending, then row ascending.
    std::vector<BlockBase*> list = GetBossBlockList();
    std::stable_sort(list.begin(), list.end(), [](const BlockBase* a, const BlockBase* b) {
        return FieldX(a) != FieldX(b) ? FieldX(a) > FieldX(b) : FieldY(a) < FieldY(b);
    });
    // Each part of the boss gets here, but just one passes. For a 2 x 2 boss at (3, 4) that is (4,
    // 4), the bottom-right cell.
    if (list.empty() || list.front() != block) return;
    // A registered template is preferred; otherwise the badge is built in code. Either way it
    // hangs under the block's object.
    eng::Object* badge = eng::Templates::Has(BossBlockUI::kTemplateName)
                             ? world().Instantiate(BossBlockUI::kTemplateName, &block->gameObject())
                             : BuildBossBlockHP(world(), &block->gameObject());
    BossBlockUI* ui = badge ? badge->GetComponent<BossBlockUI>() : nullptr;
    if (!ui) return;
    bossUI = eng::HandleOf(ui);
    UpdateUI();
}

void BossBlock::UpdateUI() {
    BossBlockUI* ui = bossUI.Get();
    BlockBase* block = parent.Get();
    // Parts that carry no badge return here, so callers can update each cell without asking which
    // one has it.
    if (!ui || !block) return;
    ui->hpMax = block->blockData.hitPoint;
    ui->hp = block->blockHitPoint;
    ui->UpdateUI();
}

eng::Routine BossBlock::BossActionAnim(bool _first) {
    eng::Handle<BossBlock> self = HandleAs<BossBlock>();
    // Cleared before any wait, so the boss is not picked again for the same hit even if the shake
    // ends early.
    IsDamaged = false;
    BlockBase* block = parent.Get();
    if (_first)
        for (const BlockRef& r : bodyBlockList)
            if (BossBlock* body = Of(r.Get())) {
                // Body cells are started with false, which keeps them from starting their own
                // bodies in turn.
                body->IsDamaged = false;
                // The body shakes on the acting cell's block, alongside this one.
                if (block) block->StartRoutine(body->BossActionAnim(false));
            }
    eng::Image* image = block ? block->blockImage.Get() : nullptr;
    // Nothing to shake, or an instant board: the marks are cleared, the shake is not waited for.
    if (!image || block->IsInstant()) co_return;
    eng::Handle<eng::Object> picture = image->gameObject().handle();
    // The resting place is remembered so that the picture can be put back exactly, whatever the
    // legs add up to.
    const eng::Vec2 home = picture->transform.position;
    eng::Vec2 from = home;
    float width = kShakeFirstWidth;
    int leg = 0;
    for (int frame = 1;; ++frame) {
        // Looked up anew each frame, as the picture or this part may have been destroyed during
        // the wait.
        eng::Object* p = picture.Get();
        if (!p || !self) co_return;
        ++leg;
        float t = static_cast<float>(leg) / kShakeLegFrames;
        p->transform.position = {from.x + width * t, from.y};
        // A leg ends every 5 frames and the next starts where it stopped. The first moves 0.8
        // units a frame to home + 4, the next goes 8 back to home - 4, then 8 forward to home + 4,
        // and so on.
        if (leg >= kShakeLegFrames) {
            leg = 0;
            from = p->transform.position;
            width = width > 0 ? -kShakeWidth : kShakeWidth;
        }
        // With 45 shake frames this is reached in frame 46, which shows the picture at rest for
        // one frame before the routine ends.
        if (frame > kShakeFrames) {
            p->transform.position = home;
            co_await eng::NextFrame();
            co_return;
        }
        co_await eng::NextFrame();
    }
}

void BossBlock::Update() {
    // The block went back to the pool and came out as something else: this part is stale.
    if (!parent) world().Destroy(this);
}

// The badge is an object of its own under the block, so it has to be removed along with the part
// or it would stay on a reused block.
void BossBlock::OnDestroy() {
    if (BossBlockUI* ui = bossUI.Get()) world().Destroy(&ui->gameObject());
    bossUI.Reset();
}
