#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/World.h"

using namespace eng;

namespace {

struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void Say(const char* what) { log->push_back(id + ":" + what); }
    void Awake() override { Say("awake"); }
    void OnEnable() override { Say("enable"); }
    void Start() override { Say("start"); }
    void Update() override { Say("update"); }
    void LateUpdate() override { Say("late"); }
    void OnDisable() override { Say("disable"); }
    void OnDestroy() override { Say("destroy"); }
};

TEST(Engine_World, CallbacksRunInTheirFixedOrder) {
    World world;
    std::vector<std::string> log;
    Object* o = world.CreateObject("o");
    o->AddComponent<Recorder>(&log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable"}));
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:late"}));
    log.clear();
    world.Destroy(o);
    EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:destroy"})) << "no update once destruction is pending";
}

TEST(Engine_World, UpdatesRunInCreationOrder) {
    World world;
    std::vector<std::string> log;
    world.CreateObject("second-parent");
    Object* late = world.CreateObject("x");
    Object* early = world.CreateObject("y");
    early->AddComponent<Recorder>(&log, "1");
    late->AddComponent<Recorder>(&log, "2");
    world.Step();
    log.erase(std::remove_if(log.begin(), log.end(), [](auto& s) { return s.find("update") == std::string::npos; }),
              log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"1:update", "2:update"}));
}

TEST(Engine_World, InactiveObjectsWakeOnFirstActivation) {
    World world;
    std::vector<std::string> log;
    Object* parent = world.CreateObject("p");
    parent->SetActive(false);
    Object* child = world.CreateObject("c", parent);
    child->AddComponent<Recorder>(&log, "c");
    world.Step();
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:awake", "c:enable"}));
    parent->SetActive(false);
    EXPECT_EQ(log.back(), "c:disable");
}

TEST(Engine_World, HandlesReadNullAfterDestruction) {
    World world;
    Object* o = world.CreateObject("o");
    Object* child = world.CreateObject("child", o);
    std::vector<std::string> log;
    auto* r = child->AddComponent<Recorder>(&log, "r");
    Handle<Object> ho = o->handle();
    Handle<Object> hc = child->handle();
    Handle<Recorder> hr = HandleOf(r);
    world.Destroy(o);
    EXPECT_TRUE(ho && hc && hr) << "still there until the frame ends";
    EXPECT_TRUE(o->IsDestroyPending());
    world.Step();
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.Get(), nullptr);
    EXPECT_TRUE(world.roots().empty());
}

TEST(Engine_World, FindFirstSkipsInactiveAndDestroyed) {
    World world;
    std::vector<std::string> log;
    Object* a = world.CreateObject("a");
    auto* ra = a->AddComponent<Recorder>(&log, "a");
    Object* b = world.CreateObject("b");
    auto* rb = b->AddComponent<Recorder>(&log, "b");
    EXPECT_EQ(world.FindFirst<Recorder>(), ra);
    a->SetActive(false);
    EXPECT_EQ(world.FindFirst<Recorder>(), rb);
    world.Destroy(b);
    EXPECT_EQ(world.FindFirst<Recorder>(), nullptr);
}

TEST(Engine_World, TransformsComposeThroughParents) {
    World world;
    Object* p = world.CreateObject("p");
    p->transform.position = {100, 200};
    p->transform.scale = {2, 2};
    Object* c = world.CreateObject("c", p);
    c->transform.position = {10, -5};
    c->transform.size = {50, 20};
    EXPECT_EQ(c->WorldPosition(), (Vec2{120, 190}));
    EXPECT_EQ(c->WorldRect(), (Rect{70, 170, 100, 40}));
    c->SetWorldPosition({0, 0});
    EXPECT_EQ(c->transform.position, (Vec2{-50, -100}));
    EXPECT_EQ(p->Find("c"), c);
}

TEST(Engine_World, SiblingMovesKeepTheOthersInOrder) {
    World world;
    Object* p = world.CreateObject("p");
    Object* a = world.CreateObject("a", p);
    Object* b = world.CreateObject("b", p);
    Object* c = world.CreateObject("c", p);
    c->SetAsFirstSibling();
    EXPECT_EQ(c->SiblingIndex(), 0);
    EXPECT_EQ(a->SiblingIndex(), 1);
    EXPECT_EQ(b->SiblingIndex(), 2);
    c->SetAsLastSibling();
    a->SetAsFirstSibling();
    EXPECT_EQ(a->SiblingIndex(), 0);
    EXPECT_EQ(b->SiblingIndex(), 1);
    EXPECT_EQ(c->SiblingIndex(), 2);
}

TEST(Engine_World, TemplatesBuildRegisteredTrees) {
    Templates::Register("test/pair", [](World& w, Object* parent) {
        Object* root = w.CreateObject("pair", parent);
        w.CreateObject("left", root);
        w.CreateObject("right", root);
        return root;
    });
    World world;
    Object* holder = world.CreateObject("holder");
    Object* made = world.Instantiate("test/pair", holder);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), holder);
    EXPECT_NE(made->Find("right"), nullptr);
    EXPECT_EQ(world.Instantiate("test/missing"), nullptr);
}

TEST(Engine_World, CallLaterWaitsItsFramesAndItsOwner) {
    World world;
    Object* o = world.CreateObject("o");
    int calls = 0, orphan = 0;
    world.CallLater(0.05, [&] { ++calls; });
    world.CallLater(
        0.05, [&] { ++orphan; }, o->Token());
    world.Destroy(o);
    world.Step();
    world.Step();
    EXPECT_EQ(calls, 0);
    world.Step();
    EXPECT_EQ(calls, 1) << "0.05 s is 3 frames";
    EXPECT_EQ(orphan, 0);
}

}  // namespace
