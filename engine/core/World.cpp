/*
 * Owns the tree of objects and drives it one fixed step at a time: each Step sends pending Starts,
 * then Updates, then delayed calls and routines, then LateUpdates, and last frees what was
 * destroyed. Components reach the Start and update passes through three lists kept in creation
 * order, which Relist brings in line when a component's state changes. Destroying an object
 * normally only queues it, while a component gets its callbacks at once and its memory goes at the
 * end of the step. Templates are kept apart from any world, in a process-wide table.
 */
#include "core/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <utility>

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

// The pointer leads into the map and stays good while others register, as map nodes do not move;
// Clear makes it dangle.
const TemplateBuilder* Templates::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

void Templates::Clear() { Registry().clear(); }

World::World() {
    if (!gCurrent) gCurrent = this;
}

// The list is sorted by order_, which grows with creation. A new component is simply appended; one
// enabled again goes back to its old place, so the callback order does not depend on toggling.
void CallbackList::Add(Component* c) {
    ++edits_;
    if (items_.empty() || items_.back()->order_ < c->order_)
        items_.push_back(c);
    else
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(After(c->order_)), c);
}

void CallbackList::Remove(Component* c) {
    ++edits_;
    auto it = std::lower_bound(items_.begin(), items_.end(), c->order_,
                               [](const Component* e, uint64_t order) { return e->order_ < order; });
    if (it != items_.end() && *it == c) items_.erase(it);
}

size_t CallbackList::After(uint64_t order) const {
    auto it = std::upper_bound(items_.begin(), items_.end(), order,
                               [](uint64_t o, const Component* e) { return o < e->order_; });
    return static_cast<size_t>(it - items_.begin());
}

size_t World::NewTypeKey() {
    static std::atomic<size_t> next{0};
    return next++;
}

World::~World() {
    // Routine frames go first: they may point at objects.
    tasks_.clear();
    // Nothing is called back while the objects go.
    all_.clear();
    typeIndex_.clear();
    starts_.Clear();
    updates_.Clear();
    lateUpdates_.Clear();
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
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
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

// Queued as a handle, not a pointer: if the object is freed by DestroyImmediate before the flush,
// the entry reads null and is passed over.
void World::Destroy(Object* obj) {
    if (!obj || obj->destroyPending_) return;
    obj->destroyPending_ = true;
    MarkPending(obj);
    pendingDestroy_.push_back(obj->handle());
}

// destroyed_ is set first: it makes a second Destroy from inside OnDisable or OnDestroy a no-op,
// and it is what lets Relist take the component off the lists.
void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    c->destroyed_ = true;
    Relist(c);
    StopTasksOf(c);
    if (c->enableSent_) {
        c->enableSent_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    c->token_->alive = false;
    Unregister(c);
    // Its memory goes with the frame's destructions.
    stripped_.push_back(c->object_->handle());
}

void World::DestroyImmediate(Object* obj) {
    if (obj) DestroyTree(obj);
}

// Frees obj and the tree below it. The walk over the children runs backwards because each child
// erases itself from children_ on the way out, which leaves the lower indexes valid. OnDestroy
// reaches only components that were awoken, so one that stayed on an inactive object all its life
// goes without callbacks.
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
        Relist(c);
        if (active && c->enableSent_) {
            c->enableSent_ = false;
            c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
        c->token_->alive = false;
        Unregister(c);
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

// Depth first without recursion: roots and children are pushed in reverse so that the first is
// popped first. Roots A (children a1, a2) and B are tried as A, a1, a2, B; inactive objects count
// as well.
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
    c->slot_ = all_.size();
    all_.push_back(c);
    Relist(c);
}

// The slot is blanked, not erased, so that index loops over all_ and the slot_ of other components
// stay right; FlushDestroy closes the gaps.
void World::Unregister(Component* c) {
    if (c->slot_ < all_.size() && all_[c->slot_] == c) {
        all_[c->slot_] = nullptr;
        ++deadSlots_;
    }
}

// Must run after a change to destroyed_, enabled_, started_ or the object's hierarchy flag. The
// inStart_, inUpdate_ and inLate_ flags mirror membership, so calling it again changes nothing. A
// component with calls_ of 0 does not enter starts_, so RunStarts never marks it started.
void World::Relist(Component* c) {
    bool live = !c->destroyed_ && c->enabled_ && c->object_->activeInHierarchy_;
    auto set = [c](CallbackList& list, bool& listed, bool want) {
        if (want == listed) return;
        listed = want;
        if (want)
            list.Add(c);
        else
            list.Remove(c);
    };
    set(starts_, c->inStart_, live && !c->started_ && c->calls_ != 0);
    set(updates_, c->inUpdate_, live && (c->calls_ & Component::kCallsUpdate));
    set(lateUpdates_, c->inLate_, live && (c->calls_ & Component::kCallsLateUpdate));
}

// Runs the routine at once, up to its first wait, before returning. An invalid routine, or an
// owner that is inactive, destroyed or about to be, yields an empty handle, which reads as not
// running.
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
    // The promise needs its task before the first resume, since SetDue and SetReady do nothing
    // without one and the wait would be lost.
    task->root.promise().task = task.get();
    task->order = nextTaskOrder_++;
    task->owner = owner;
    task->world = this;
    tasks_.push_back(task);
    owner->routines_.push_back(task.get());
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

void World::StopTask(const std::shared_ptr<RoutineTask>& t) { StopTask(t.get()); }

void World::StopTask(RoutineTask* t) {
    if (!t || t->finished || t->stopped) return;
    t->stopped = true;
    t->ready = nullptr;
    // An ended routine is no longer its owner's.
    if (Component* owner = std::exchange(t->owner, nullptr)) std::erase(owner->routines_, t);
    // A routine that stops itself keeps its frame until it returns to the scheduler.
    if (!t->running && t->root) {
        t->root.destroy();
        t->root = {};
    }
}

void World::StopTasksOf(Component* owner) {
    // Indexes: a routine's frame going may start or stop others of the owner's; those stopped
    // that way leave the list ahead of this walk, never behind it.
    auto& mine = owner->routines_;
    for (size_t i = 0; i < mine.size(); ++i) {
        RoutineTask* t = mine[i];
        // With owner already null, StopTask does not erase t from the list being walked.
        t->owner = nullptr;
        StopTask(t);
    }
    mine.clear();
}

size_t World::RoutineCount() const {
    return std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->finished && !t->stopped; });
}

// A delay is turned into whole frames, at least one. The 1e-6 taken off keeps a product a hair
// above a whole number from costing an extra frame: 0.25 s gives 15 frames, 0.26 s (15.6) gives
// 16, and 0 s gives 1.
void World::CallLater(double seconds, std::function<void()> fn, std::shared_ptr<LifeToken> owner) {
    uint64_t frames = static_cast<uint64_t>(std::ceil(seconds * kFrameRate - 1e-6));
    if (frames < 1) frames = 1;
    delayed_.push_back({frame_ + frames, nextDelayedSeq_++, std::move(fn), owner, owner != nullptr});
}

void World::RunStarts() {
    // Components made during a Start wait for the next frame.
    starts_.Walk(nextComponentOrder_, [this](Component* c) {
        if (c->object_->destroyPending_) return;
        // Marked and relisted before the call, so that the component has left starts_ whatever
        // Start does, and cannot be started twice.
        c->started_ = true;
        Relist(c);
        c->Start();
    });
}

void World::RunRoutines() {
    // Delayed calls first, in the order they were made.
    if (std::any_of(delayed_.begin(), delayed_.end(), [this](const Delayed& d) { return d.dueFrame <= frame_; })) {
        // Due calls are moved out before any runs, because fn may use CallLater and grow delayed_
        // under the loop.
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
    // Tasks started meanwhile wait for the next frame; none leaves the list before ReapTasks.
    size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask* t = tasks_[i].get();
        if (t->finished || t->stopped) continue;
        if (frame_ < t->dueFrame) continue;
        if (t->owner && t->owner->object_->destroyPending_) continue;
        if (t->ready && !t->ready()) continue;
        if (t->finished || t->stopped) continue;  // the check itself may have stopped it
        // The old wait is cleared before the resume, not after: the coroutine sets its next
        // dueFrame and ready at the following co_await, and clearing later would wipe them.
        t->ready = nullptr;
        t->dueFrame = 0;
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
    std::erase_if(tasks_, [](const std::shared_ptr<RoutineTask>& t) {
        if (!(t->finished || t->stopped) || t->running) return false;
        // Only a routine that ended by itself still has an owner here; StopTask has already cut
        // the link for the others.
        if (Component* owner = t->owner) std::erase(owner->routines_, t.get());
        return true;
    });
}

void World::FlushDestroy() {
    for (size_t i = 0; i < pendingDestroy_.size(); ++i)
        if (Object* o = pendingDestroy_[i].Get()) DestroyTree(o);
    pendingDestroy_.clear();
    // Components destroyed on their own leave their objects now.
    for (size_t i = 0; i < stripped_.size(); ++i)
        if (Object* o = stripped_[i].Get())
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    stripped_.clear();
    // Compacts only when it pays: more than 32 blanks and more than half of the list. With 100
    // slots, 50 blanks stay and 51 trigger it, and each survivor gets its new slot_.
    if (deadSlots_ > 32 && deadSlots_ * 2 > all_.size()) {
        std::erase(all_, nullptr);
        for (size_t i = 0; i < all_.size(); ++i) all_[i]->slot_ = i;
        deadSlots_ = 0;
        typeIndex_.clear();
    }
}

void World::Step() {
    // Counted up first, so a one-frame wait set during frame 7 is due at 8 and passes in the next
    // Step.
    ++frame_;
    RunStarts();
    // The lists hold only live, enabled components of active objects; one made during the
    // frame is not started yet, so it waits for the next.
    updates_.Walk(nextComponentOrder_, [](Component* c) {
        if (c->started_ && !c->object_->destroyPending_) c->Update();
    });
    RunRoutines();
    lateUpdates_.Walk(nextComponentOrder_, [](Component* c) {
        if (c->started_ && !c->object_->destroyPending_) c->LateUpdate();
    });
    FlushDestroy();
}

void World::SendApplicationPause(bool paused) {
    // A callback may add components and grow all_, so the loop goes by index; blanked slots are
    // skipped.
    for (size_t i = 0; i < all_.size(); ++i)
        if (Component* c = all_[i]; c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void World::SendApplicationQuit() {
    for (size_t i = 0; i < all_.size(); ++i)
        if (Component* c = all_[i]; c && c->isActiveAndEnabled()) c->OnApplicationQuit();
}

}  // namespace eng
