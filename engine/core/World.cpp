#include "core/World.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/Log.h"

namespace eng {

namespace {
World* gCurrent = nullptr;

std::map<std::string, TemplateBuilder>& Registry() {
    static std::map<std::string, TemplateBuilder> r;
    return r;
}
}  // namespace

void Templates::Register(const std::string& name, TemplateBuilder builder) { Registry()[name] = std::move(builder); }
bool Templates::Has(const std::string& name) { return Registry().count(name) > 0; }
std::vector<std::string> Templates::Names() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : Registry()) names.push_back(name);
    return names;
}

const TemplateBuilder* Templates::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

void Templates::Clear() { Registry().clear(); }

World::World() {
    if (!gCurrent) gCurrent = this;
}

World::~World() {
    // Routine frames go first: they may point at objects.
    tasks_.clear();
    roots_.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

World* World::Current() { return gCurrent; }
void World::SetCurrent(World* w) { gCurrent = w; }

Object* World::CreateObject(const std::string& name, Object* parent) {
    auto obj = std::unique_ptr<Object>(new Object(*this, name, nextObjectId_++));
    Object* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    return raw;
}

Object* World::Instantiate(const std::string& templateName, Object* parent) {
    const TemplateBuilder* b = Templates::Find(templateName);
    if (!b) {
        Log::Error("no template named \"" + templateName + "\"");
        return nullptr;
    }
    return (*b)(*this, parent);
}

namespace {
void MarkPending(Object* o) {
    if (!o) return;
    for (auto& ch : o->children()) MarkPending(ch.get());
}
}  // namespace

void World::Destroy(Object* obj) {
    if (!obj || obj->destroyPending_) return;
    obj->destroyPending_ = true;
    MarkPending(obj);
    pendingDestroy_.push_back(obj->handle());
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    c->destroyed_ = true;
    StopTasksOf(c);
    if (c->enableSent_) {
        c->enableSent_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    c->token_->alive = false;
    // Its memory goes with the frame's destructions.
    componentsDirty_ = true;
}

void World::DestroyImmediate(Object* obj) {
    if (obj) DestroyTree(obj);
}

void World::DestroyTree(Object* obj) {
    if (!obj->token_->alive) return;
    // Children first, as their own callbacks may still look at their parent.
    for (size_t i = obj->children_.size(); i-- > 0;) DestroyTree(obj->children_[i].get());
    bool active = obj->activeInHierarchy();
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        StopTasksOf(c);
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        if (active && c->enableSent_) {
            c->enableSent_ = false;
            c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
        c->token_->alive = false;
    }
    obj->token_->alive = false;
    // Callbacks above may have added children; they go too.
    for (auto& ch : obj->children_) DestroyTree(ch.get());
    if (obj->parent_) {
        auto& sib = obj->parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [obj](auto& u) { return u.get() == obj; });
        if (it != sib.end()) sib.erase(it);
    } else {
        auto it = std::find_if(roots_.begin(), roots_.end(), [obj](auto& u) { return u.get() == obj; });
        if (it != roots_.end()) roots_.erase(it);
    }
}

std::unique_ptr<Object> World::DetachRoot(Object* o) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [o](auto& u) { return u.get() == o; });
    auto self = std::move(*it);
    roots_.erase(it);
    return self;
}

void World::AdoptRoot(std::unique_ptr<Object> o) { roots_.push_back(std::move(o)); }

Object* World::FindObject(const std::string& name) const {
    std::vector<Object*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (o->name() == name && !o->IsDestroyPending()) return o;
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

void World::RegisterComponent(Component* c) {
    c->order_ = nextComponentOrder_++;
    components_.push_back(c->HandleAs<Component>());
}

RoutineHandle World::StartTask(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner || owner->destroyed_ || !owner->gameObject().activeInHierarchy() ||
        owner->gameObject().IsDestroyPending()) {
        Log::Warning("a routine cannot start on an inactive object" +
                     (owner ? " (\"" + owner->gameObject().name() + "\")" : std::string()));
        return {};
    }
    auto task = std::make_shared<RoutineTask>();
    task->root = task->leaf = routine.Release();
    task->root.promise().task = task.get();
    task->order = nextTaskOrder_++;
    task->owner = owner;
    task->world = this;
    tasks_.push_back(task);
    RoutineHandle handle(task);
    task->running = true;
    task->leaf.resume();
    task->running = false;
    if ((task->finished || task->stopped) && task->root) {
        task->root.destroy();
        task->root = {};
    }
    return handle;
}

void World::StopTask(const std::shared_ptr<RoutineTask>& t) {
    if (!t || t->finished || t->stopped) return;
    t->stopped = true;
    t->ready = nullptr;
    // A routine that stops itself keeps its frame until it returns to the scheduler.
    if (!t->running && t->root) {
        t->root.destroy();
        t->root = {};
    }
}

void World::StopTasksOf(Component* owner) {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        auto t = tasks_[i];
        if (t->owner == owner) StopTask(t);
    }
}

size_t World::RoutineCount() const {
    return std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->finished && !t->stopped; });
}

void World::CallLater(double seconds, std::function<void()> fn, std::shared_ptr<LifeToken> owner) {
    uint64_t frames = static_cast<uint64_t>(std::ceil(seconds * kFrameRate - 1e-6));
    if (frames < 1) frames = 1;
    delayed_.push_back({frame_ + frames, nextDelayedSeq_++, std::move(fn), owner, owner != nullptr});
}

void World::RunStarts() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i].Get();
        if (!c || c->started_ || !c->isActiveAndEnabled() || c->gameObject().IsDestroyPending()) continue;
        c->started_ = true;
        c->Start();
    }
}

void World::RunRoutines() {
    // Delayed calls first, in the order they were made.
    if (!delayed_.empty()) {
        std::vector<Delayed> due;
        for (auto it = delayed_.begin(); it != delayed_.end();) {
            if (it->dueFrame <= frame_) {
                due.push_back(std::move(*it));
                it = delayed_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& d : due) {
            if (d.hasOwner) {
                auto alive = d.owner.lock();
                if (!alive || !alive->alive) continue;
            }
            d.fn();
        }
    }
    size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        auto t = tasks_[i];
        if (t->finished || t->stopped) continue;
        if (t->owner && t->owner->gameObject().IsDestroyPending()) continue;
        if (t->ready && !t->ready()) continue;
        if (t->finished || t->stopped) continue;  // the check itself may have stopped it
        t->ready = nullptr;
        t->running = true;
        t->leaf.resume();
        t->running = false;
        if ((t->finished || t->stopped) && t->root) {
            t->root.destroy();
            t->root = {};
        }
    }
    ReapTasks();
}

void World::ReapTasks() {
    std::erase_if(tasks_,
                  [](const std::shared_ptr<RoutineTask>& t) { return (t->finished || t->stopped) && !t->running; });
}

void World::FlushDestroy() {
    for (size_t i = 0; i < pendingDestroy_.size(); ++i)
        if (Object* o = pendingDestroy_[i].Get()) DestroyTree(o);
    pendingDestroy_.clear();
    // Components destroyed on their own leave their objects now.
    if (componentsDirty_)
        for (auto& root : roots_) {
            std::vector<Object*> stack{root.get()};
            while (!stack.empty()) {
                Object* o = stack.back();
                stack.pop_back();
                std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
                for (auto& ch : o->children_) stack.push_back(ch.get());
            }
        }
    componentsDirty_ = false;
    if (components_.size() > 64) {
        size_t dead = std::count_if(components_.begin(), components_.end(), [](auto& h) { return !h; });
        if (dead * 2 > components_.size()) std::erase_if(components_, [](auto& h) { return !h; });
    }
}

void World::Step() {
    ++frame_;
    RunStarts();
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i].Get();
        if (c && c->started_ && c->isActiveAndEnabled() && !c->gameObject().IsDestroyPending()) c->Update();
    }
    RunRoutines();
    n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i].Get();
        if (c && c->started_ && c->isActiveAndEnabled() && !c->gameObject().IsDestroyPending()) c->LateUpdate();
    }
    FlushDestroy();
}

void World::SendApplicationPause(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i].Get(); c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void World::SendApplicationQuit() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i].Get(); c && c->isActiveAndEnabled()) c->OnApplicationQuit();
}

}  // namespace eng
