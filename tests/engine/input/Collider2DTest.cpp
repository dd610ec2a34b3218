/*
 * Checks which box colliders a point query finds and in what order, and how a collider's world
 * rectangle is worked out. The tests build small object trees in a World of their own, then
 * compare hit names or rectangles with values computed by hand. Board supplies the stacked boxes
 * for the query tests, and HitNames turns a query's result into a list that can be compared in one
 * step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/World.h"
#include "input/Collider2D.h"

using namespace eng;

namespace {

// Keeps the order RaycastAll gives, so comparing the list checks the stacking as well as the set
// of hits.
std::vector<std::string> HitNames(World& world, Vec2 p) {
    std::vector<std::string> names;
    for (auto& hit : Physics2D::RaycastAll(world, p)) names.push_back(hit.collider->gameObject().name());
    return names;
}

BoxCollider2D* Box(World& world, const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
    Object* o = world.CreateObject(name, parent);
    o->transform.position = pos;
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = size;
    return box;
}

// A cell under its block, as on the board: both boxes hold the touch point.
struct Board {
    // Members are initialised top to bottom, so the world must stay first; making block after cell
    // also puts it above cell.
    World world;
    Object* root = world.CreateObject("board");
    BoxCollider2D* cell = Box(world, "cell", root, {540, 960}, {100, 100});
    BoxCollider2D* cellMark = Box(world, "mark", &cell->gameObject(), {0, 0}, {40, 40});
    BoxCollider2D* block = Box(world, "block", root, {540, 960}, {100, 100});
};

TEST(Engine_Physics2D, TopmostFirstInHierarchyOrder) {
    Board b;
    EXPECT_EQ(HitNames(b.world, {540, 960}), (std::vector<std::string>{"block", "mark", "cell"}));
    auto hit = Physics2D::Raycast(b.world, {500, 920});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, b.block);
    EXPECT_EQ(hit->point, (Vec2{500, 920}));
    // The point is 40 from the centre on both axes: within the half size of 50 of cell and block,
    // beyond the mark's 20.
    EXPECT_EQ(HitNames(b.world, {500, 920}), (std::vector<std::string>{"block", "cell"})) << "outside the mark";

    // Moving the block to the front of its siblings puts it below the cell.
    b.cell->gameObject().SetAsLastSibling();
    EXPECT_EQ(HitNames(b.world, {540, 960}), (std::vector<std::string>{"mark", "cell", "block"}));
    b.block->sortKey = 1;
    EXPECT_EQ(HitNames(b.world, {540, 960}).front(), "block") << "a higher sort key wins over hierarchy";
}

TEST(Engine_Physics2D, NothingOutsideAndNothingSwitchedOff) {
    Board b;
    // Cell and block span 490 to 590 and 910 to 1010, so x is just inside and y is 1 past the
    // edge.
    EXPECT_FALSE(Physics2D::Raycast(b.world, {589.9f, 1011}));
    EXPECT_TRUE(Physics2D::RaycastAll(b.world, {0, 0}).empty());
    EXPECT_EQ(HitNames(b.world, {590, 1010}).size(), 2u) << "edges count as inside";

    // The cell's collider is off while a block sits in it; an inactive object hides its subtree.
    b.block->SetEnabled(false);
    EXPECT_EQ(HitNames(b.world, {540, 960}), (std::vector<std::string>{"mark", "cell"}));
    b.cell->gameObject().SetActive(false);
    EXPECT_TRUE(HitNames(b.world, {540, 960}).empty());
    b.cell->gameObject().SetActive(true);
    b.world.Destroy(&b.cell->gameObject());
    EXPECT_TRUE(HitNames(b.world, {540, 960}).empty()) << "an object on its way out takes no touches";
}

TEST(Engine_Physics2D, WorldBoxFollowsScaleOffsetAndObjectSize) {
    World world;
    Object* parent = world.CreateObject("parent");
    parent->transform.position = {500, 500};
    parent->transform.scale = {2, 2};
    BoxCollider2D* box = Box(world, "child", parent, {10, 0}, {10, 10});
    box->offset = {5, 0};
    // Centre 500 + (10 + 5) * 2 = 530, half size 10.
    EXPECT_EQ(box->WorldBox(), (Rect{520, 490, 20, 20}));
    EXPECT_TRUE(box->OverlapPoint({539, 509}));
    EXPECT_FALSE(box->OverlapPoint({519, 500}));

    BoxCollider2D* sized = Box(world, "sized", nullptr, {100, 100}, {0, 0});
    sized->gameObject().transform.size = {60, 30};
    // With a zero size the extents come from 60 by 30: 100 - 30 = 70 and 100 - 15 = 85.
    EXPECT_EQ(sized->WorldBox(), (Rect{70, 85, 60, 30})) << "no size of its own: the object's box";
}

}  // namespace
