/*
 * Pins down the object world's rules: callback order, delayed destruction, active state, lookup,
 * transforms, sibling order, templates and delayed calls. Many tests attach a recorder that writes
 * each callback to a shared log, step the world and compare the log with the exact sequence
 * expected. Waking, enabling and disabling happen within the call that causes them. Start, update
 * and late update belong to `World::Step`, which carries out pending destruction at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/World.h"

using namespace eng;

namespace {

// Logs each callback as "id:callback", so one log shows the order across several components. The
// log belongs to the test; the component just points at it.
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
    // Adding a component to an active object wakes and enables it inside `AddComponent`, while
    // `Start` waits for the next step.
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable"}));
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:late"}));
    log.clear();
    // Only marks the object. The following step skips its update and then runs disable before
    // destroy.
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
    // The component on `y` is added first although `x` is the older object, so the expected order
    // shows that updates follow the creation of components, not of objects.
    early->AddComponent<Recorder>(&log, "1");
    late->AddComponent<Recorder>(&log, "2");
    world.Step();
    // Drops start, late and the other lines, so that the comparison is about updates alone.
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
    // Even a whole frame brings no `Awake` for a component added under an inactive parent. The
    // first activation then runs awake and enable at once, without another step.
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
    // Destroying the parent takes the child and its component along. All three handles stay
    // readable until the step is over and read null afterwards, so code may hold them across
    // frames and test them.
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
    // The destroyed object is left out of searches at once, without a step, although a handle to
    // it would still be set at this point.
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
    // The parent's scale applies to the child's offset before the parent's position is added: 100
    // + 2 * 10 = 120 and 200 + 2 * -5 = 190.
    EXPECT_EQ(c->WorldPosition(), (Vec2{120, 190}));
    // The rectangle is centred on the position and scaled with it: 50 by 20 becomes 100 by 40, so
    // its corner is at 120 - 50 = 70 and 190 - 20 = 170.
    EXPECT_EQ(c->WorldRect(), (Rect{70, 170, 100, 40}));
    c->SetWorldPosition({0, 0});
    // Setting a world position inverts the same sum: (0 - 100) / 2 = -50 and (0 - 200) / 2 = -100.
    EXPECT_EQ(c->transform.position, (Vec2{-50, -100}));
    EXPECT_EQ(p->Find("c"), c);
}

TEST(Engine_World, SiblingMovesKeepTheOthersInOrder) {
    World world;
    Object* p = world.CreateObject("p");
    Object* a = world.CreateObject("a", p);
    Object* b = world.CreateObject("b", p);
    Object* c = world.CreateObject("c", p);
    // The order becomes c, a, b. Sending c to the end restores a, b, c, and making a the first
    // when it already is must change nothing.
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
    // Templates are registered by name apart from any world, here even before the world exists.
    // The builder has to return the root of its tree, which `Instantiate` passes on; an unknown
    // name gives null.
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
    // The owner's token ties this call to `o`. The object is gone at the end of the first step, so
    // the call is dropped although its three frames still pass.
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

namespace {

// The active state every object keeps must follow enabling, disabling and re-parenting anywhere
// above it, and the callbacks must see it already settled.
TEST(Engine_World, ActiveStateFollowsParentsAndReparenting) {
    World world;
    std::vector<std::string> log;
    Object* a = world.CreateObject("a");
    Object* b = world.CreateObject("b", a);
    Object* c = world.CreateObject("c", b);
    Object* off = world.CreateObject("off", b);
    off->SetActive(false);
    c->AddComponent<Recorder>(&log, "c");
    off->AddComponent<Recorder>(&log, "off");
    Object* elsewhere = world.CreateObject("elsewhere");
    elsewhere->SetActive(false);
    // Removes the awake and enable lines that c logged when its recorder was added. The one on
    // `off` has logged nothing yet.
    log.clear();

    a->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"c:disable"}));
    a->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_FALSE(off->activeInHierarchy()) << "an object off by itself stays off";
    // Moving b under an inactive object turns off everything below it, so c gets its disable from
    // a change two levels up. Moving c back under a enables it again.
    b->SetParent(elsewhere);
    EXPECT_FALSE(c->activeInHierarchy());
    c->SetParent(a);
    EXPECT_TRUE(c->activeInHierarchy());
    Object* fresh = world.CreateObject("fresh", off);
    EXPECT_FALSE(fresh->activeInHierarchy()) << "made under an inactive parent";
    // As a root, `off` has no inactive parent any more, but its own flag is still off, and that is
    // enough to keep it inactive.
    off->SetParent(nullptr);
    EXPECT_FALSE(off->activeInHierarchy());
    off->SetActive(true);
    EXPECT_TRUE(fresh->activeInHierarchy());
    // `off` is missing from the first four entries because it was inactive all along. Its first
    // activation comes last and therefore brings an awake before the enable.
    EXPECT_EQ(log,
              (std::vector<std::string>{"c:disable", "c:enable", "c:disable", "c:enable", "off:awake", "off:enable"}));
    world.Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:update"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "off:update"), 1);
}

// What one component's Update does to another's: a walk over the frame's updates sees every change
// ahead of it and none behind it.
struct Toggler : Component {
    std::function<void()> onUpdate;
    void Update() override {
        // Calling an empty `std::function` throws, and the first step of the test runs before an
        // action is set.
        if (onUpdate) onUpdate();
    }
};

TEST(Engine_World, ChangesDuringUpdatesReachComponentsAheadOnly) {
    struct Case {
        const char* what;
        bool earlierStartsOff;
        bool laterStartsOff;
        // What the middle component's Update does: 0 nothing, else to `earlier` or `later`.
        std::function<void(Object* earlier, Object* later)> act;
        int earlierUpdates, laterUpdates;
    };
    // The components update in the order earlier, middle, later. A change to the later one is
    // therefore seen in the same frame, while an earlier one switched on has already been passed
    // and gets 0 updates.
    const Case cases[] = {
        {"a later one switched on runs this frame", false, true, [](Object*, Object* later) { later->SetActive(true); },
         1, 1},
        {"a later one switched off does not", false, false, [](Object*, Object* later) { later->SetActive(false); }, 1,
         0},
        {"an earlier one switched on waits for the next frame", true, false,
         [](Object* earlier, Object*) { earlier->SetActive(true); }, 0, 1},
        {"a later component disabled does not run", false, false,
         [](Object*, Object* later) { later->GetComponent<Recorder>()->SetEnabled(false); }, 1, 0},
    };
    for (const auto& c : cases) {
        World world;
        std::vector<std::string> log;
        Object* earlier = world.CreateObject("earlier");
        earlier->AddComponent<Recorder>(&log, "e");
        Object* middle = world.CreateObject("middle");
        auto* toggler = middle->AddComponent<Toggler>();
        Object* later = world.CreateObject("later");
        later->AddComponent<Recorder>(&log, "l");
        // Gets every `Start` out of the way while all are active, so that the measured frame
        // differs in the active state alone.
        world.Step();  // all started
        earlier->SetActive(!c.earlierStartsOff);
        later->SetActive(!c.laterStartsOff);
        toggler->onUpdate = [&] { c.act(earlier, later); };
        log.clear();
        world.Step();
        EXPECT_EQ(std::count(log.begin(), log.end(), "e:update"), c.earlierUpdates) << c.what;
        EXPECT_EQ(std::count(log.begin(), log.end(), "l:update"), c.laterUpdates) << c.what;
    }
}

TEST(Engine_World, ComponentsMadeDuringStartOrUpdateStartNextFrame) {
    struct Maker : Component {
        std::vector<std::string>* log;
        bool inStart;
        explicit Maker(std::vector<std::string>* l, bool s) : log(l), inStart(s) {}
        // Adding from inside a callback wakes and enables the new recorder at once; its `Start`
        // waits for the following frame, whichever phase made it.
        void Make() { gameObject().AddComponent<Recorder>(log, inStart ? "fromStart" : "fromUpdate"); }
        void Start() override {
            if (inStart) Make();
        }
        void Update() override {
            // Without `made` a new recorder would be added in each frame and the second log would
            // not match.
            if (!inStart && !made) Make();
            made = true;
        }
        bool made = false;
    };
    World world;
    std::vector<std::string> log;
    world.CreateObject("s")->AddComponent<Maker>(&log, true);
    world.CreateObject("u")->AddComponent<Maker>(&log, false);
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"fromStart:awake", "fromStart:enable", "fromUpdate:awake",
                                             "fromUpdate:enable"}));
    log.clear();
    world.Step();
    // The phases run one after another for the whole world: both starts, then both updates, then
    // both late updates, rather than one component's full sequence at a time.
    EXPECT_EQ(log, (std::vector<std::string>{"fromStart:start", "fromUpdate:start", "fromStart:update",
                                             "fromUpdate:update", "fromStart:late", "fromUpdate:late"}));
}

// The world lists only the callbacks a type overrides; an override it cannot name (private, or
// in a base between) still runs.
class Hidden : public Component {
public:
    // Public counters, since the overrides that raise them are private and the test cannot call or
    // name them.
    int updates = 0, lates = 0, starts = 0;

private:
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};
// Declares nothing itself; its callbacks come from a base that keeps them private.
class BelowHidden : public Hidden {};
struct NoCallbacks : Component {};

TEST(Engine_World, OverridesAreFoundWhereverTheyAreDeclared) {
    World world;
    Object* o = world.CreateObject("o");
    auto* hidden = o->AddComponent<Hidden>();
    auto* below = o->AddComponent<BelowHidden>();
    auto* plain = o->AddComponent<NoCallbacks>();
    world.Step();
    world.Step();
    for (Hidden* h : {hidden, static_cast<Hidden*>(below)}) {
        // Two steps have run, so one start and two updates show that each callback is neither
        // missed nor listed twice.
        EXPECT_EQ(h->starts, 1);
        EXPECT_EQ(h->updates, 2);
        EXPECT_EQ(h->lates, 2);
    }
    EXPECT_TRUE(plain->isActiveAndEnabled());
    // A type without callbacks has nothing to run in a frame, but searches must still find it.
    EXPECT_EQ(world.FindFirst<NoCallbacks>(), plain);
}

TEST(Engine_World, FindFirstFollowsComponentsThatComeAndGo) {
    World world;
    std::vector<std::string> log;
    // Searching before any recorder exists must not fix the answer: the same search has to succeed
    // once some are added.
    EXPECT_EQ(world.FindFirst<Recorder>(), nullptr) << "a miss before any exists";
    std::vector<Object*> objects;
    for (int i = 0; i < 100; ++i) {
        objects.push_back(world.CreateObject("o" + std::to_string(i)));
        objects.back()->AddComponent<Recorder>(&log, std::to_string(i));
    }
    objects[0]->AddComponent<NoCallbacks>();
    EXPECT_EQ(world.FindFirst<Recorder>()->id, "0");
    // Leaves objects 80 to 99. With 85 inactive, the plain search finds 19, and passing `true`
    // counts the inactive one as well, 20.
    for (int i = 0; i < 80; ++i) world.Destroy(objects[i]);
    objects[85]->SetActive(false);
    world.Step();  // destroys and compacts
    EXPECT_EQ(world.FindFirst<Recorder>()->id, "80");
    // The single `NoCallbacks` sat on object 0 and went with it. The one added further down must
    // then be found in spite of this miss.
    EXPECT_EQ(world.FindFirst<NoCallbacks>(), nullptr);
    EXPECT_EQ(world.FindAll<Recorder>().size(), 19u);
    EXPECT_EQ(world.FindAll<Recorder>(true).size(), 20u);
    // Destroys the component alone. The search moves on to 81 right away, while the component
    // leaves its object's list at the end of the next step.
    world.Destroy(objects[80]->GetComponent<Recorder>());
    EXPECT_EQ(world.FindFirst<Recorder>()->id, "81");
    Object* late = world.CreateObject("late");
    late->AddComponent<NoCallbacks>();
    EXPECT_EQ(world.FindFirst<NoCallbacks>(), late->GetComponent<NoCallbacks>());
    world.Step();
    EXPECT_TRUE(objects[80]->components().empty()) << "a component destroyed alone leaves its object";
    EXPECT_EQ(world.FindFirst<Recorder>()->id, "81");
}

}  // namespace
