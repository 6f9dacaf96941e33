/*
 * Owns the scene objects and takes them through their lifecycle, scene loads, timed sequences and
 * the frame loop. A new component on an active object is awoken at once or, while a BuildScope is
 * open, through pendingAwake_ when the outermost scope closes. Enabled components then wait in
 * startQueue_ and phaseAdds_ until the next frame merges them into the list of each pass.
 * Destroyed objects and components keep their memory until the end of the frame, so that code
 * still on the stack can read their flags. Scenes are built ahead under an id of their own and
 * awoken on activation.
 */
#include "Engine/Core/Runtime.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
Runtime* gCurrent = nullptr;
} // namespace

Runtime::Runtime() {
    if (gCurrent) {
        Log::warning("A second engine runtime was created; it replaces the current one");
    }
    gCurrent = this;
}

Runtime::~Runtime() {
    shutdown();
    for (auto& e : routines_) {
        if (e.handle) {
            e.handle.destroy();
        }
    }
    routines_.clear();
    systems_.clear();
    // A newer runtime may have taken over in the meantime; its registration must outlive this one.
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

void Runtime::shutdown() {
    // Leave every scene the way a quit does: disable and destroy everything.
    loads_.clear();
    // The roots are collected first because destroyImmediateInternal swaps and pops entries of
    // objects_, which would upset a loop over it.
    std::vector<SceneObject*> roots;
    for (const auto& o : objects_) {
        if (!o->isDestroyed() && !o->transform().parent()) {
            roots.push_back(o.get());
        }
    }
    for (SceneObject* r : roots) {
        destroyImmediateInternal(*r);
    }
    // Sequences go before the graveyards: destroying a coroutine frame runs the destructors of its
    // locals, which may still refer to the component.
    cleanupRoutines();
    graveyard_.clear();
    componentGraveyard_.clear();
    for (PhaseList& list : phases_) {
        list.items.clear();
        list.holes = false;
    }
    phaseAdds_.clear();
    startQueue_.clear();
    pendingAwake_.clear();
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    prototypes_.clear();
}

Runtime& Runtime::current() {
    assert(gCurrent && "no engine runtime");
    return *gCurrent;
}

bool Runtime::hasCurrent() {
    return gCurrent != nullptr;
}

// ---------------------------------------------------------------- objects

SceneId Runtime::targetScene() const {
    // instantiate opens a BuildScope without setting buildingScene_, so its objects land in the
    // active scene unless a scene or prototype build surrounds it.
    return buildDepth_ > 0 && buildingScene_ != 0 ? buildingScene_ : activeScene_;
}

SceneObject* Runtime::createObject(std::string name, Transform* parent) {
    const SceneId scene = parent ? parent->sceneObject().scene() : targetScene();
    auto owned = std::make_unique<SceneObject>(*this, std::move(name), scene);
    SceneObject* o = owned.get();
    // Remembers the position in objects_, so that removal needs no search.
    o->storeIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        o->transform_.parent_ = parent;
        parent->children_.push_back(&o->transform_);
        o->transform_.markDirtyFromParent();
        // Under an inactive parent the object starts out inactive too, so components added to it
        // are not awoken yet.
        o->activeInHierarchy_ = parent->sceneObject().activeInHierarchy_;
    }
    return o;
}

void Runtime::destroy(SceneObject* object) {
    if (!object || object->destroyed_ || object->destroyPending_) {
        return;
    }
    // The object stays usable until endOfFrame; the flag keeps a second call from queuing it
    // again.
    object->destroyPending_ = true;
    pendingDestroy_.emplace_back(object);
}

void Runtime::destroy(Component* component) {
    if (!component || component->gone_) {
        return;
    }
    // The same component may be queued twice, which is harmless: destroyComponentImmediate returns
    // at once when gone_ is set.
    pendingComponentDestroy_.emplace_back(component);
}

void Runtime::destroyImmediate(SceneObject* object) {
    if (object && !object->destroyed_) {
        destroyImmediateInternal(*object);
    }
}

void Runtime::dontDestroyOnLoad(SceneObject* object) {
    if (!object) {
        return;
    }
    Transform* root = object->transform().root();
    // The root's id decides for its whole subtree, because unloadScene picks roots by scene and
    // destroys what hangs below them.
    root->sceneObject().scene_ = kPersistentScene;
}

std::vector<SceneObject*> Runtime::rootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_) {
        if (!o->isDestroyed() && !o->transform().parent() && o->scene() != kPrototypeScene &&
            (o->scene() == activeScene_ || o->scene() == kPersistentScene)) {
            out.push_back(o.get());
        }
    }
    return out;
}

SceneObject* Runtime::findObject(std::string_view name) const {
    // Returns the first match in objects_ order. Removals move the last object into the gap, so
    // with duplicate names the order of creation doesn't tell which one is found.
    for (const auto& o : objects_) {
        if (!o->isDestroyed() && o->name() == name && o->activeInHierarchy() &&
            (o->scene() == activeScene_ || o->scene() == kPersistentScene)) {
            return o.get();
        }
    }
    return nullptr;
}

SceneObject* Runtime::findByPath(std::string_view path) const {
    const size_t slash = path.find('/');
    // For "A/B/C" the root name is "A" and "B/C" goes to Transform::find. If several roots share
    // the name, the search goes on to the next one when the rest of the path is missing. Inactive
    // roots are searched too, unlike in findObject.
    const std::string_view rootName = path.substr(0, slash);
    for (SceneObject* r : rootObjects()) {
        if (r->name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return r;
        }
        if (Transform* t = r->transform().find(path.substr(slash + 1))) {
            return &t->sceneObject();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void Runtime::registerComponent(Component& c) {
    const SceneId scene = c.owner_->scene();
    if (scene == kPrototypeScene) {
        return; // prototypes are read, never run
    }
    // During a build the object may still lack its parent, position or other components, so awake
    // waits for the outermost scope to close.
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(&c);
        return;
    }
    // A component on an inactive object isn't queued anywhere; syncActivation awakes it once the
    // object becomes active.
    if (c.owner_->activeInHierarchy()) {
        awakeAndEnable(c);
    }
}

void Runtime::awakeAndEnable(Component& c) {
    if (c.awoken_ || c.gone_) {
        return;
    }
    // Set before awake() so that a callback which leads back here can't awake the component twice.
    c.awoken_ = true;
    c.order_ = nextAwakeOrder_++;
    c.awake();
    // Read again because awake() may have disabled or destroyed the component or deactivated its
    // object.
    if (!c.gone_ && c.enabled_ && c.owner_->activeInHierarchy()) {
        callEnable(c);
    }
}

void Runtime::callEnable(Component& c) {
    if (!c.enabledCalled_ && !c.gone_) {
        // enabledCalled_ keeps onEnable and onDisable in strict alternation. It changes before the
        // callback runs, so onEnable may disable its own component and still get the matching
        // onDisable.
        c.enabledCalled_ = true;
        joinPhases(c);
        c.onEnable();
    }
}

void Runtime::callDisable(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        leavePhases(c);
        c.onDisable();
    }
}

void Runtime::joinPhases(Component& c) {
    if (!c.frameCalls_) {
        return;
    }
    // This method only queues; the lists change in mergePhaseLists. The two queued flags keep a
    // component that is toggled several times in a frame from being entered twice, and started_
    // limits start to one call per lifetime.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
    if (!c.phaseAddQueued_) {
        c.phaseAddQueued_ = true;
        phaseAdds_.push_back(&c);
    }
}

void Runtime::leavePhases(Component& c) {
    for (int p = 0; p < kPhaseCount; ++p) {
        if (c.phaseSlot_[p] != Component::kNoSlot) {
            // Leaves a hole instead of erasing: callPhase may be walking this list by index, and
            // the phaseSlot_ of the other members must stay right. mergePhaseLists closes the
            // holes.
            phases_[p].items[c.phaseSlot_[p]] = nullptr;
            phases_[p].holes = true;
            c.phaseSlot_[p] = Component::kNoSlot;
        }
    }
}

// Brings the components of an object and its subtree in line with activeInHierarchy, so the active
// flags must be refreshed before the call. Components that are already in the right state get no
// callback, because callEnable and callDisable check enabledCalled_.
void Runtime::syncActivation(SceneObject& o) {
    if (o.destroyed_) {
        return;
    }
    const bool active = o.activeInHierarchy();
    const SceneId scene = o.scene();
    // Inert objects don't get awake here: prototypes never run, and components under construction
    // or in a staged scene are awoken later by runPendingAwakes or activateStaged.
    const bool inert =
        scene == kPrototypeScene || buildDepth_ > 0 || (buildingStaged_ && scene == buildingScene_);
    // Index loop: callbacks may add components to this object.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.gone_) {
            continue;
        }
        if (!c.awoken_) {
            if (active && !inert) {
                awakeAndEnable(c);
            }
            continue;
        }
        if (active && c.enabled_) {
            callEnable(c);
        } else {
            if (c.enabledCalled_) {
                callDisable(c);
            }
            // Sequences stop when the object is deactivated, not when only the component's own
            // enabled flag is cleared.
            if (!active) {
                stopRoutines(c);
            }
        }
        // A callback may have destroyed the object. The flag can still be read because the memory
        // is held in graveyard_, but the walk must not go on to its components and children.
        if (o.destroyed_) {
            return;
        }
    }
    // Children may be re-parented by callbacks; iterate a copy. The copy goes on top of the
    // shared snapshot stack (nested walks push above it and pop back down), so it is read by
    // index: the stack may grow while children are visited.
    const size_t first = activationChildren_.size();
    const std::vector<Transform*>& children = o.transform_.children();
    activationChildren_.insert(activationChildren_.end(), children.begin(), children.end());
    const size_t last = activationChildren_.size();
    for (size_t i = first; i < last; ++i) {
        Transform* child = activationChildren_[i];
        // Skips a child that a callback for an earlier sibling has moved to another parent.
        if (child->parent_ == &o.transform_) {
            syncActivation(child->sceneObject());
        }
    }
    activationChildren_.resize(first);
}

Runtime::BuildScope::BuildScope(Runtime& r) : runtime_(r) {
    ++runtime_.buildDepth_;
}

Runtime::BuildScope::~BuildScope() {
    // A template instantiated inside a scene builder closes its own scope without awaking
    // anything; its components wait for the whole scene.
    if (--runtime_.buildDepth_ == 0) {
        runtime_.runPendingAwakes();
    }
}

void Runtime::runPendingAwakes() {
    std::vector<Component*> pending;
    // Swapped out first because an awake() may instantiate a template, and the end of that scope
    // runs this method again on the member list.
    pending.swap(pendingAwake_);
    for (Component* c : pending) {
        if (c->gone_ || c->awoken_) {
            continue;
        }
        const SceneId scene = c->owner_->scene();
        if (scene == kPrototypeScene) {
            continue;
        }
        if (buildingStaged_ && scene == buildingScene_) {
            pendingAwake_.push_back(c); // kept for the scene's activation
            continue;
        }
        if (c->owner_->activeInHierarchy()) {
            awakeAndEnable(*c);
        }
    }
}

void Runtime::destroyComponentImmediate(Component& c) {
    if (c.gone_) {
        return;
    }
    // A component that was never awoken gets no callbacks. For the others, onDisable and onDestroy
    // run while gone_ is still false and the life token valid, so weak references keep working
    // inside them.
    if (c.awoken_) {
        callDisable(c);
        stopRoutines(c);
        c.onDestroy();
    }
    c.gone_ = true;
    componentsDestroyed_ = true;
    c.token_.reset();
    leavePhases(c);
    // Its memory goes at the end of the frame: no queue may keep pointing at it.
    if (c.phaseAddQueued_) {
        c.phaseAddQueued_ = false;
        std::replace(phaseAdds_.begin(), phaseAdds_.end(), &c, static_cast<Component*>(nullptr));
    }
    if (c.startQueued_) {
        c.startQueued_ = false;
        // Replaced by null rather than erased, because runStarts may be walking this queue by
        // index; the readers of both queues skip nulls.
        std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
    }
}

void Runtime::destroyImmediateInternal(SceneObject& o) {
    if (o.destroyed_) {
        return;
    }
    // Disable the whole subtree first, then destroy children before parents.
    std::vector<SceneObject*> subtree;
    // The walk lists each parent before its children, and the reversed loop below relies on that.
    // For A with children B and C the list is A, C, B, so destruction runs B, C, A.
    std::vector<SceneObject*> stack{&o};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        subtree.push_back(s);
        for (Transform* c : s->transform_.children()) {
            stack.push_back(&c->sceneObject());
        }
    }
    for (SceneObject* s : subtree) {
        for (auto& c : s->components_) {
            if (!c->gone_ && c->awoken_) {
                callDisable(*c);
                stopRoutines(*c);
            }
        }
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* s = *it;
        for (auto& c : s->components_) {
            destroyComponentImmediate(*c);
        }
        s->destroyed_ = true;
        s->token_.reset();
    }
    // Only the top object is unlinked; the links inside the subtree go together with it.
    o.transform_.detachFromParent();
    for (SceneObject* s : subtree) {
        const size_t idx = s->storeIndex_;
        // Fails when a callback has already destroyed and removed this object. Otherwise the last
        // object fills the gap and takes over its index: removing slot 1 of 4 moves the object
        // from slot 3 to slot 1. The removed object moves to the graveyard because callers may
        // still be using it.
        if (idx < objects_.size() && objects_[idx].get() == s) {
            graveyard_.push_back(std::move(objects_[idx]));
            if (idx != objects_.size() - 1) {
                objects_[idx] = std::move(objects_.back());
                objects_[idx]->storeIndex_ = idx;
            }
            objects_.pop_back();
        }
    }
}

// ---------------------------------------------------------------- templates

void Runtime::registerTemplate(const std::string& name, TemplateFactory factory) {
    // A second registration replaces the factory, but a prototype already built from the old one
    // stays cached.
    templates_[name] = std::move(factory);
}

bool Runtime::hasTemplate(const std::string& name) const {
    return templates_.count(name) != 0;
}

std::vector<std::string> Runtime::templateNames() const {
    std::vector<std::string> names;
    for (const auto& [n, f] : templates_) {
        names.push_back(n);
    }
    return names;
}

SceneObject* Runtime::instantiate(const std::string& name, Transform* parent) {
    return instantiateWith(name, parent, nullptr, nullptr);
}

SceneObject* Runtime::instantiate(const std::string& name, const glm::vec3& position,
                                  const glm::quat& rotation, Transform* parent) {
    return instantiateWith(name, parent, &position, &rotation);
}

SceneObject* Runtime::instantiateWith(const std::string& name, Transform* parent, const glm::vec3* position,
                                      const glm::quat* rotation) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        Log::error("Template '" + name + "' is not registered");
        return nullptr;
    }
    SceneObject* root = nullptr;
    {
        BuildScope scope(*this); // the copy is awoken once it is fully built and placed
        root = it->second(*this);
        if (root) {
            root->setName(name);
            // Placement follows parenting, so that nothing setParent does to the transform can
            // override the requested position and rotation. Without them the root keeps what the
            // factory and the parenting gave it.
            if (parent) {
                root->transform().setParent(parent, false);
            }
            if (position) {
                root->transform().setPosition(*position);
            }
            if (rotation) {
                root->transform().setRotation(*rotation);
            }
        }
    }
    // The scope has closed by now: unless an outer build is open, awake and onEnable have already
    // run for the active parts of the copy.
    return root;
}

SceneObject* Runtime::prototype(const std::string& name) {
    if (auto it = prototypes_.find(name); it != prototypes_.end() && !it->second->isDestroyed()) {
        return it->second;
    }
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        Log::error("Template '" + name + "' is not registered");
        return nullptr;
    }
    const SceneId savedBuilding = buildingScene_;
    SceneObject* root = nullptr;
    {
        BuildScope scope(*this);
        // Sends the factory's objects to the prototype scene, where registerComponent passes over
        // their components.
        buildingScene_ = kPrototypeScene;
        root = it->second(*this);
        buildingScene_ = savedBuilding;
        if (root) {
            root->setName(name);
            root->scene_ = kPrototypeScene;
            // An inactive root in the prototype scene is left out by findObject and rootObjects,
            // and syncActivation won't awake its components.
            root->activeSelf_ = false;
            root->refreshActiveFlags();
        }
    }
    prototypes_[name] = root;
    return root;
}

// ---------------------------------------------------------------- scenes

void Runtime::registerScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

bool Runtime::hasScene(const std::string& name) const {
    return scenes_.count(name) != 0;
}

std::vector<std::string> Runtime::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& [n, b] : scenes_) {
        names.push_back(n);
    }
    return names;
}

SceneId Runtime::buildStaged(const std::string& name) {
    const SceneId id = nextSceneId_++;
    const SceneId savedBuilding = buildingScene_;
    const bool savedStaged = buildingStaged_;
    buildingScene_ = id;
    buildingStaged_ = true;
    {
        BuildScope scope(*this);
        // at() throws for an unknown name; loadSceneAsync checks the name before it calls this
        // method.
        scenes_.at(name)(*this);
    }
    // Restored only after the scope has closed, since its runPendingAwakes needs both values to
    // hold this scene's components back. Saving the old ones lets a build start inside another.
    buildingScene_ = savedBuilding;
    buildingStaged_ = savedStaged;
    return id;
}

void Runtime::unloadScene(SceneId scene) {
    // Systems are told while the scene's objects still exist.
    for (auto& s : systems_) {
        s->sceneUnloading(*this, scene);
    }
    std::vector<SceneObject*> roots;
    for (const auto& o : objects_) {
        if (!o->isDestroyed() && !o->transform().parent() && o->scene_ == scene) {
            roots.push_back(o.get());
        }
    }
    // Disable everything first so that no component sees a half-destroyed scene.
    for (SceneObject* r : roots) {
        // A callback for an earlier root may have destroyed this one.
        if (!r->destroyed_ && r->activeInHierarchy()) {
            const bool saved = r->activeSelf_;
            // Switching the root off takes its subtree through the normal deactivation, with
            // onDisable and stopped sequences. The root's own flag is put back afterwards without
            // a refresh, so nothing is enabled again.
            r->activeSelf_ = false;
            r->refreshActiveFlags();
            syncActivation(*r);
            r->activeSelf_ = saved;
        }
    }
    for (SceneObject* r : roots) {
        destroyImmediateInternal(*r);
    }
}

void Runtime::activateStaged(SceneLoad& load) {
    // The old scene is gone before the new one awakes, so the two never run side by side. An id of
    // 0 stands for no active scene.
    if (activeScene_ != 0) {
        unloadScene(activeScene_);
    }
    // Set before the awakes, so that findObject and createObject called from them already work on
    // the new scene.
    activeScene_ = load.staged_;
    activeSceneName_ = load.sceneName_;
    std::vector<Component*> pending;
    std::vector<Component*> keep;
    // Components of other staged scenes stay queued for their own activation.
    for (Component* c : pendingAwake_) {
        (c->owner_->scene() == load.staged_ ? pending : keep).push_back(c);
    }
    pendingAwake_ = std::move(keep);
    for (Component* c : pending) {
        // A component on an inactive object is dropped from the queue here; syncActivation awakes
        // it when the object is first activated.
        if (!c->gone_ && !c->awoken_ && c->owner_->activeInHierarchy()) {
            awakeAndEnable(*c);
        }
    }
    load.progress_ = 1.0f;
    load.done_ = true;
    ++sceneLoads_;
    // Runs after the new scene's awake and onEnable calls but before its start calls, which wait
    // for the next frame.
    if (onSceneLoaded) {
        onSceneLoaded(*this, load.sceneName_);
    }
}

std::shared_ptr<SceneLoad> Runtime::loadSceneAsync(const std::string& name) {
    if (!hasScene(name)) {
        Log::error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    load->sceneName_ = name;
    // The scene is built in full within this call; only its activation is put off to a later
    // endOfFrame.
    load->staged_ = buildStaged(name);
    loads_.push_back(load);
    return load;
}

bool Runtime::loadScene(const std::string& name) {
    auto load = loadSceneAsync(name);
    if (!load) {
        return false;
    }
    // Zero frames give a ratio of 1, so the load needs no waiting frames.
    load->framesNeeded_ = 0;
    // Inside a frame the old scene's objects may be on the call stack, so the switch is left to
    // endOfFrame. Outside one, the new scene is active when this returns.
    if (!inFrame_) {
        loads_.erase(std::remove(loads_.begin(), loads_.end(), load), loads_.end());
        activateStaged(*load);
    }
    return true;
}

// ---------------------------------------------------------------- frame loop

void Runtime::sortSystems() {
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

void Runtime::mergePhaseLists() {
    // Components still enabled, in awake order (one may have left again or been destroyed).
    size_t kept = 0;
    for (Component* c : phaseAdds_) {
        if (c) {
            c->phaseAddQueued_ = false;
            if (c->enabledCalled_ && !c->gone_) {
                phaseAdds_[kept++] = c;
            }
        }
    }
    phaseAdds_.resize(kept);
    // Sorting by awake order puts a component that was disabled and enabled again back in its old
    // place rather than at the end.
    std::sort(phaseAdds_.begin(), phaseAdds_.end(),
              [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    for (int p = 0; p < kPhaseCount; ++p) {
        PhaseList& list = phases_[p];
        const uint8_t bit = static_cast<uint8_t>(1u << p);
        const auto joins = [&](const Component* c) {
            return !(c->emptyPhases_ & bit) && c->phaseSlot_[p] == Component::kNoSlot;
        };
        // A pass with no holes and no newcomers is left as it is. Components known to have an
        // empty call in this pass don't count as newcomers.
        if (!list.holes && std::none_of(phaseAdds_.begin(), phaseAdds_.end(), joins)) {
            continue;
        }
        // Merge the list (without its holes) with the new members, both in awake order.
        phaseScratch_.clear();
        size_t a = 0;
        const auto takeAddsBefore = [&](uint64_t order) {
            for (; a < phaseAdds_.size() && phaseAdds_[a]->order_ < order; ++a) {
                if (joins(phaseAdds_[a])) {
                    phaseScratch_.push_back(phaseAdds_[a]);
                }
            }
        };
        // Example by awake order: a list of 2, hole, 7 and newcomers 5 and 9 become 2, 5, 7, 9.
        // The holes vanish, and the slots are renumbered below because leavePhases and callPhase
        // rely on them.
        for (Component* c : list.items) {
            if (c) {
                takeAddsBefore(c->order_);
                phaseScratch_.push_back(c);
            }
        }
        takeAddsBefore(UINT64_MAX);
        list.items.swap(phaseScratch_);
        list.holes = false;
        for (size_t i = 0; i < list.items.size(); ++i) {
            list.items[i]->phaseSlot_[p] = static_cast<uint32_t>(i);
        }
    }
    phaseAdds_.clear();
}

Runtime::PassSizes Runtime::passSizes() const {
    const auto members = [](const PhaseList& list) {
        return static_cast<size_t>(std::count_if(list.items.begin(), list.items.end(),
                                                 [](const Component* c) { return c != nullptr; }));
    };
    return {members(phases_[0]), members(phases_[1]), members(phases_[2])};
}

void Runtime::runStarts() {
    // Components queued by these starts wait for the next frame.
    const size_t count = startQueue_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = startQueue_[i];
        if (!c) {
            continue;
        }
        // The entry and its flag are cleared before start() runs, so destroying the component from
        // there finds nothing left to remove.
        startQueue_[i] = nullptr;
        c->startQueued_ = false;
        // A component that is disabled at this moment loses its place in the queue, but started_
        // stays false, so its next enable queues it again.
        if (!c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->start();
        }
    }
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(count));
}

void Runtime::callPhase(int phase, void (Component::*method)()) {
    PhaseList& list = phases_[phase];
    // Phases 0, 1 and 2 give the bits 1, 2 and 4, the same values as the phase constants in
    // Component; the two must stay in step.
    const uint8_t bit = static_cast<uint8_t>(1u << phase);
    const size_t ahead = 2; // components live apart on the heap: ask for the next ones early
    for (size_t i = 0; i < list.items.size(); ++i) {
        if (i + ahead < list.items.size()) {
            __builtin_prefetch(list.items[i + ahead]);
        }
        Component* c = list.items[i];
        // A component leaves the lists the moment it is disabled or its object deactivated
        // (callDisable), so being listed with its enable delivered means active and enabled;
        // the flag spares reading the object of every component of every pass.
        if (!c || !c->started_ || !c->enabledCalled_) {
            continue;
        }
        (c->*method)();
        // The call has just reached the empty base version, so the component leaves this pass. The
        // slot check covers a component that was already taken out during its own call.
        if ((c->emptyPhases_ & bit) && c->phaseSlot_[phase] == i) {
            list.items[i] = nullptr;
            list.holes = true;
            c->phaseSlot_[phase] = Component::kNoSlot;
        }
    }
}

void Runtime::frame(float realDelta) {
    inFrame_ = true;
    if (realDelta < 0.0f) {
        realDelta = 0.0f;
    }
    TimeState& t = time_;
    t.unscaledDeltaTime = realDelta;
    // With a maximum of 0.1 and a time scale of 0.5, a frame of 0.4 seconds moves game time on by
    // 0.05 but unscaled time by the full 0.4.
    t.deltaTime = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += realDelta;
    t.realtimeSinceStartup += realDelta;
    ++t.frameCount;

    if (onPollInput) {
        onPollInput(*this);
    }
    forEachSystem(System::kBeginFrameCall, [this](System& s) { s.beginFrame(*this); });

    // Components enabled since the last frame join the passes now; those enabled during this
    // frame start and run from the next one.
    mergePhaseLists();
    runStarts();
    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    // Caps the catch-up work of one frame: a maximum delta of 0.5 and a step of 0.25 allow 2 + 1 =
    // 3 steps. The extra one leaves room for the remainder carried over from earlier frames.
    const int maxSteps = static_cast<int>(t.maximumDeltaTime / t.fixedDeltaTime) + 1;
    while (fixedAccumulator_ >= t.fixedDeltaTime && steps < maxSteps) {
        t.inFixedStep = true;
        callPhase(0, &Component::fixedUpdate);
        forEachSystem(System::kFixedStepCall,
                      [this, &t](System& s) { s.fixedStep(*this, t.fixedDeltaTime); });
        t.inFixedStep = false;
        fixedAccumulator_ -= t.fixedDeltaTime;
        ++steps;
    }
    // At the cap the backlog is cut to one step at most, so a slow frame can't pile up work for
    // the following ones. With steps of 0.25 and 1.25 seconds left over, 0.25 remains and 1 second
    // is dropped.
    if (steps == maxSteps) {
        fixedAccumulator_ = std::min(fixedAccumulator_, t.fixedDeltaTime);
    }

    callPhase(1, &Component::update);
    // Sequences resume between the two passes: they see this frame's updates, and lateUpdate sees
    // what they changed.
    tickRoutines(RoutinePhase::AfterUpdate);
    callPhase(2, &Component::lateUpdate);
    forEachSystem(System::kAfterLateUpdateCall, [this](System& s) { s.afterLateUpdate(*this); });
    tickRoutines(RoutinePhase::EndOfFrame);
    forEachSystem(System::kEndOfFrameCall, [this](System& s) { s.endOfFrame(*this); });
    endOfFrame();
    // Cleared before rendering, so a loadScene call made from a render callback switches scenes at
    // once.
    inFrame_ = false;
    // The order of systems_ is left alone until the frame's loops over it are done.
    if (systemsNeedSort_) {
        systemsNeedSort_ = false;
        sortSystems();
    }
    forEachSystem(System::kRenderCall, [this](System& s) { s.render(*this); });
}

void Runtime::endOfFrame() {
    // Destroy what was marked this frame (destroy calls made here run in this pass too).
    for (size_t i = 0; i < pendingComponentDestroy_.size(); ++i) {
        if (Component* c = pendingComponentDestroy_[i].get()) {
            destroyComponentImmediate(*c);
        }
    }
    pendingComponentDestroy_.clear();
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        if (SceneObject* o = pendingDestroy_[i].get(); o && !o->destroyed_) {
            destroyImmediateInternal(*o);
        }
    }
    pendingDestroy_.clear();

    // Scene loads.
    for (size_t i = 0; i < loads_.size();) {
        auto load = loads_[i];
        ++load->framesPrepared_;
        // With 4 frames needed, the second one gives a ratio of 0.5 and a progress of 0.45.
        // Progress stops at 0.9 while activation is held back; activateStaged sets it to 1.
        const float ratio =
            load->framesNeeded_ <= 0
                ? 1.0f
                : std::min(1.0f, static_cast<float>(load->framesPrepared_) / load->framesNeeded_);
        load->progress_ = 0.9f * ratio;
        if (ratio >= 1.0f && load->allowActivation_) {
            // Removed before activation, because its callbacks may add loads to this list. The
            // index stays put since the next load has moved into this place, and the local pointer
            // keeps the load alive.
            loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
            activateStaged(*load);
            continue;
        }
        ++i;
    }

    // Sequences are destroyed while their owners' memory still exists, as their locals may refer
    // to it.
    cleanupRoutines();
    // Move destroyed components out of their objects (only when some were destroyed: most
    // frames destroy nothing), then release memory.
    for (size_t i = 0; componentsDestroyed_ && i < objects_.size(); ++i) {
        const auto& o = objects_[i];
        auto& comps = o->components_;
        if (std::any_of(comps.begin(), comps.end(), [](const auto& c) { return c->gone_; })) {
            for (auto& c : comps) {
                if (c->gone_) {
                    componentGraveyard_.push_back(std::move(c));
                }
            }
            comps.erase(std::remove(comps.begin(), comps.end(), nullptr), comps.end());
        }
    }
    componentsDestroyed_ = false;
    // Components hold a plain pointer to their owner, so those taken out one by one are freed
    // before the destroyed objects.
    componentGraveyard_.clear();
    graveyard_.clear();
}

// ---------------------------------------------------------------- timed sequences

void Runtime::startRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) {
        return;
    }
    // Only the object's state counts: a disabled component on an active object can still start
    // sequences.
    if (owner.gone_ || !owner.owner_->activeInHierarchy()) {
        h.destroy(); // like the engines we model: a sequence can't start on an inactive object
        Log::warning("Timed sequence couldn't be started because the object '" + owner.name() +
                     "' is inactive");
        return;
    }
    // Entered before the first resume so that stopRoutines can find it even during that first
    // stretch. The sequence may start others and make the vector grow, so an index is kept instead
    // of a reference.
    routines_.push_back(RoutineEntry{&owner, owner.lifeToken(), h});
    const size_t index = routines_.size() - 1;
    h.resume(); // run until the first wait
    if (h.done()) {
        routines_[index].stopped = true;
    }
}

void Runtime::stopRoutines(const Component& owner) {
    for (auto& e : routines_) {
        if (e.owner == &owner) {
            // Only marked: a sequence may stop itself while it is running, when its frame must not
            // be destroyed. cleanupRoutines frees it later.
            e.stopped = true;
        }
    }
}

size_t Runtime::runningRoutineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) {
        return !e.stopped && !e.ownerToken.expired();
    }));
}

bool Runtime::waitSatisfied(const RoutineWait& w, RoutinePhase phase) const {
    // End-of-frame waits are met only in the second tick of a frame and the other kinds only in
    // the first, so a condition isn't evaluated twice per frame.
    if (w.kind == RoutineWait::Kind::EndOfFrame) {
        return phase == RoutinePhase::EndOfFrame;
    }
    if (phase != RoutinePhase::AfterUpdate) {
        return false;
    }
    switch (w.kind) {
    case RoutineWait::Kind::Frames:
        // waitFrames stores the target count: nextFrame() called in frame 10 sets 11, which the
        // next frame reaches.
        return time_.frameCount >= w.frame;
    case RoutineWait::Kind::ScaledSeconds:
        return time_.time >= w.until;
    case RoutineWait::Kind::RealSeconds:
        return time_.realtimeSinceStartup >= w.until;
    case RoutineWait::Kind::Condition:
        // An empty condition counts as met, since calling an empty std::function throws.
        return !w.condition || w.condition();
    case RoutineWait::Kind::EndOfFrame:
        break;
    }
    return false;
}

// Resumes `h` (or its nested sequence) when its wait is over. Returns true once h is done.
bool Runtime::advanceRoutine(Routine::Handle h, RoutinePhase phase) {
    auto& p = h.promise();
    if (p.child) {
        // Recursion reaches the innermost sequence, the only one with a live wait. When it ends,
        // its parent goes on within the same tick.
        if (!advanceRoutine(p.child, phase)) {
            return false;
        }
        p.child.destroy();
        // Cleared before the resume, because the parent may at once await another nested sequence,
        // which is stored in this same field.
        p.child = {};
        h.resume();
        return h.done();
    }
    if (!waitSatisfied(p.wait, phase)) {
        return false;
    }
    h.resume();
    return h.done();
}

void Runtime::tickRoutines(RoutinePhase phase) {
    // Sequences started during this tick are left out; startRoutine has already run them to their
    // first wait.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped) {
            continue;
        }
        // The token is tested first: once it has expired, the owner's memory may be gone and the
        // pointer must not be followed.
        if (routines_[i].ownerToken.expired() || !routines_[i].owner->owner_->activeInHierarchy()) {
            routines_[i].stopped = true;
            continue;
        }
        const Routine::Handle h = routines_[i].handle;
        if (advanceRoutine(h, phase)) {
            routines_[i].stopped = true; // index still valid: entries are only appended here
        }
    }
}

void Runtime::cleanupRoutines() {
    // Closes the gaps in place and keeps the sequences in the order they were started, which is
    // also the order they are resumed in.
    size_t w = 0;
    for (size_t r = 0; r < routines_.size(); ++r) {
        RoutineEntry& e = routines_[r];
        if (e.stopped) {
            Routine::Handle h = e.handle;
            // Nested sequences belong to their parent's promise.
            while (h) {
                // The link is read before the parent's frame is destroyed, as it lives in that
                // frame. The loop then frees the chain from the outermost sequence to the
                // innermost.
                Routine::Handle child = h.promise().child;
                h.promise().child = {};
                h.destroy();
                h = child;
            }
            continue;
        }
        if (w != r) {
            routines_[w] = std::move(e); // never self-move: it would empty the weak token
        }
        ++w;
    }
    routines_.resize(w);
}

} // namespace engine
