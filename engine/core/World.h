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
        for (auto& h : components_)
            if (auto* c = h.Get())
                if (auto* t = dynamic_cast<T*>(c); t && c->isActiveAndEnabled() && !c->gameObject().IsDestroyPending())
                    return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& h : components_)
            if (auto* c = h.Get())
                if (auto* t = dynamic_cast<T*>(c); t && (includeInactive || c->isActiveAndEnabled())) out.push_back(t);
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

    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Handle<Component>> components_;
    std::vector<std::shared_ptr<RoutineTask>> tasks_;
    std::vector<Handle<Object>> pendingDestroy_;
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
    bool componentsDirty_ = false;
    std::string sceneName_ = "Main";
};

}  // namespace eng
