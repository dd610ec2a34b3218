#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Routine.h"
#include "puzzle/board/BlockBase.h"
#include "puzzle/screen/BossBlockUI.h"
#include "render/Sprite.h"

// The boss part of one boss cell. A boss covers a rectangle of cells; each holds an ordinary
// block of the boss id with one of these on it. Together they show one picture cut in pieces,
// keep equal hit points (every hit is applied to all of them) and show one badge.
//
// Pieces are counted from 1: chunkX from the left, chunkY from the bottom.
class BossBlock : public eng::Component {
public:
    // The boss pictures; a picture that is not in it comes from the block pictures.
    static constexpr const char* kBossAtlas = "PuzzleImage/PuzzleBlockBossAtlas";

    std::string blockBossSpriteAtlas;
    // Hit this turn and not acted yet.
    bool IsDamaged = false;
    // The other cells of this boss; handles, so a cell gone back to the pool reads as null.
    std::vector<BlockRef> bodyBlockList;
    BlockRef parent;
    int chunkX = -1;
    int chunkY = -1;
    int chunkWidth = 1;
    int chunkHeight = 1;
    eng::Handle<BossBlockUI> bossUI;
    // Big obstacles that share hit points but show no badge.
    static const std::vector<int> exceptionIDList;

    // The boss part of a block, or null.
    static BossBlock* Of(const BlockBase* block);
    // The block's boss part, made (or taken over from an earlier hand-out) when it has none.
    static BossBlock* Ensure(BlockBase* block);

    void SetParent(BlockBase* block);
    void AddChunkBlock(BlockBase* _block);
    // This cell and its body, by column, then row, ascending.
    std::vector<BlockBase*> GetBossBlockList() const;
    void CreateChunkFormation();
    void SetChunkFormation(int _chunkX, int _chunkY, int _chunkWidth, int _chunkHeight);
    bool IsFormed() const { return chunkX != -1 && chunkY != -1; }
    void SetBigBlockImage(bool cut);
    void CreateBossUI();
    void UpdateUI();
    // The shake before an action; with _first the body cells shake alongside and their marks
    // are cleared too. Shakes the picture, so the cell's own place never moves.
    eng::Routine BossActionAnim(bool _first);

    // The picture of a boss row, from the atlas or the block pictures.
    static eng::SpritePtr FindBossSprite(const std::string& fileName);
    // Piece (chunkX, chunkY) of a picture cut in chunkWidth x chunkHeight; row 1 is the bottom.
    static eng::Rect PieceRect(eng::Vec2 pictureSize, int chunkX, int chunkY, int chunkWidth, int chunkHeight);

    void Update() override;
    void OnDestroy() override;

private:
    // Forgets the previous boss (a pooled object handed out again).
    void Clear();
};
