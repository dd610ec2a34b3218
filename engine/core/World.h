#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/Routine.h"
#include "core/Time.h"

namespace eng {

// Builds an object tree for a template and wires its fields; returns the root.
using TemplateBuilder = std::function<Object*(World&, Object* parent)>;

// Templates registered by name (screens, dialogs, cells, blocks, effects).
class Templates {
public:
    static void Register(const std::string& name, TemplateBuilder builder);
    static bool Has(const std::string& name);
    static const TemplateBuilder* Find(const std::string& name);
    // Every registered name, sorted.
    static std::vector<std::string> Names();
    // Forgets every template (a new run, a test).
    static void Clear();
};

// Components due one per-frame callback, in creation order. A walk visits what a walk over
// every component would: each entry listed when the walk reaches its place, so an entry added
// ahead of the walk during it is visited and one removed ahead of it is not.
class CallbackList {
public:
    void Add(Component* c);
    void Remove(Component* c);
    void Clear() { items_.clear(); }
    size_t size() const { return items_.size(); }
    // Calls fn(c) for each entry created before `limit` (a creation order number).
    template <typename Fn>
    void Walk(uint64_t limit, Fn&& fn) {
        uint64_t edits = edits_;
        uint64_t last = 0;
        for (size_t i = 0;;) {
            if (edits != edits_) {
                i = After(last);
                edits = edits_;
            }
            if (i >= items_.size()) return;
            Component* c = items_[i++];
            if (c->order_ >= limit) return;
            last = c->order_;
            fn(c);
        }
    }

private:
    // The index of the first entry created after `order`.
    size_t After(uint64_t order) const;
    std::vector<Component*> items_;
    uint64_t edits_ = 0;
};

// The live scene: every object, the frame phases, routines and deferred destruction.
// One frame: Step() runs updates (creation order), routines (start order), late updates,
// then the destructions requested during the frame. Input and drawing wrap it (Engine).
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code reaches through statics (singletons, Instance lookups).
    static World* Current();
    static void SetCurrent(World* w);

    Object* CreateObject(const std::string& name, Object* parent = nullptr);
    // Calls the template's builder; null (and an error log) when no such template.
    Object* Instantiate(const std::string& templateName, Object* parent = nullptr);
    // Destroys at the end of the frame; the object stays usable until then.
    void Destroy(Object* obj);
    void Destroy(Component* c);
    void DestroyImmediate(Object* obj);

    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

    // First active-and-enabled component of type T among live objects, in creation order.
    template <typename T>
    T* FindFirst() const {
        for (size_t slot : SlotsOf<T>())
            if (Component* c = all_[slot]; c && c->isActiveAndEnabled() && !c->gameObject().IsDestroyPending())
                return dynamic_cast<T*>(c);
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (size_t slot : SlotsOf<T>())
            if (Component* c = all_[slot]; c && (includeInactive || c->isActiveAndEnabled()))
                out.push_back(dynamic_cast<T*>(c));
        return out;
    }
    Object* FindObject(const std::string& name) const;

    void Step();
    uint64_t frameCount() const { return frame_; }
    // Seconds of game time: frames times the fixed step.
    double time() const { return frame_ * kFrameSeconds; }
    static constexpr double deltaTime() { return kFrameSeconds; }

    // Calls fn after `seconds` of game time (0 = next frame), unless `owner` is gone by then.
    void CallLater(double seconds, std::function<void()> fn, std::shared_ptr<LifeToken> owner = {});

    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // The name of the active engine scene (the stage editor runs in one of its own).
    const std::string& activeSceneName() const { return sceneName_; }
    void SetActiveSceneName(std::string n) { sceneName_ = std::move(n); }

    // Internal: used by Object, Component and routines.
    void RegisterComponent(Component* c);
    // Puts a component on or off the start, update and late-update lists after its enabled,
    // destroyed or active-in-hierarchy state changed.
    void Relist(Component* c);
    RoutineHandle StartTask(Component* owner, Routine routine);
    void StopTasksOf(Component* owner);
    void StopTask(const std::shared_ptr<RoutineTask>& t);
    std::unique_ptr<Object> DetachRoot(Object* o);
    void AdoptRoot(std::unique_ptr<Object> o);
    size_t RoutineCount() const;

private:
    void RunStarts();
    void RunRoutines();
    void FlushDestroy();
    void ReapTasks();
    void DestroyTree(Object* obj);
    void StopTask(RoutineTask* t);
    // The component's token is dead: it leaves the list of live components.
    void Unregister(Component* c);

    // The slots of `all_` that hold a T, in creation order (some may have died since). Kept per
    // type and brought up to date on each look-up, so a look-up casts only what was added since.
    struct TypeIndex {
        std::vector<size_t> slots;
        size_t scanned = 0;
    };
    static size_t NewTypeKey();
    template <typename T>
    static size_t TypeKey() {
        static const size_t key = NewTypeKey();
        return key;
    }
    template <typename T>
    const std::vector<size_t>& SlotsOf() const {
        size_t key = TypeKey<T>();
        if (key >= typeIndex_.size()) typeIndex_.resize(key + 1);
        TypeIndex& index = typeIndex_[key];
        for (; index.scanned < all_.size(); ++index.scanned)
            if (Component* c = all_[index.scanned]; c && dynamic_cast<T*>(c)) index.slots.push_back(index.scanned);
        return index.slots;
    }

    std::vector<std::unique_ptr<Object>> roots_;
    // Every live component in creation order; a destroyed one leaves a null slot until the
    // list is compacted at the end of a frame.
    std::vector<Component*> all_;
    size_t deadSlots_ = 0;
    mutable std::vector<TypeIndex> typeIndex_;
    CallbackList starts_;
    CallbackList updates_;
    CallbackList lateUpdates_;
    std::vector<std::shared_ptr<RoutineTask>> tasks_;
    std::vector<Handle<Object>> pendingDestroy_;
    // Objects that lost a component on its own; it leaves them at the end of the frame.
    std::vector<Handle<Object>> stripped_;
    struct Delayed {
        uint64_t dueFrame;
        uint64_t seq;
        std::function<void()> fn;
        std::weak_ptr<LifeToken> owner;
        bool hasOwner;
    };
    std::vector<Delayed> delayed_;
    uint64_t frame_ = 0;
    uint64_t nextObjectId_ = 1;
    uint64_t nextComponentOrder_ = 1;
    uint64_t nextTaskOrder_ = 1;
    uint64_t nextDelayedSeq_ = 1;
    std::string sceneName_ = "Main";
};

}  // namespace eng
