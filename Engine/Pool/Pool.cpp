/*
 * Tracks instances in one list, each marked idle or spawned, and recycles them per template. A
 * spawn prunes dead entries, then tries an idle instance, then reclaims the oldest one if the cap
 * is reached, and only then instantiates. Activation, deactivation and IPoolable callbacks can run
 * foreign code that destroys the object or the pool itself, so the code around them holds weak
 * references and checks them before going on.
 */
#include "Engine/Pool/Pool.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Pool/IPoolable.h"

#include <algorithm>

namespace engine {

Pool::Pool(Runtime& runtime, std::string name, bool persistent)
    : runtime_(runtime), name_(std::move(name)), persistent_(persistent) {}

Pool::~Pool() = default;

Transform& Pool::root() {
    if (SceneObject* r = root_.get()) {
        return r->transform();
    }
    SceneObject* r = runtime_.createObject(name_ + " Pool");
    if (persistent_) {
        runtime_.dontDestroyOnLoad(r);
    }
    root_ = r;
    return r->transform();
}

// Registers an unseen name. templates_ and limits_ grow together and never shrink, so an index
// stays valid for the pool's life and fits both vectors.
uint32_t Pool::templateIndex(const std::string& templateName) {
    for (size_t i = 0; i < templates_.size(); ++i) {
        if (templates_[i] == templateName) {
            return static_cast<uint32_t>(i);
        }
    }
    templates_.push_back(templateName);
    limits_.push_back(0);
    return static_cast<uint32_t>(templates_.size() - 1);
}

// Finds idle and spawned instances alike, so contains() is also true for an object waiting in the
// pool; isSpawned() checks the flag as well.
int Pool::find(const SceneObject* object) const {
    if (!object) {
        return -1;
    }
    for (size_t i = 0; i < instances_.size(); ++i) {
        if (instances_[i].object.refersTo(object)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Pool::prune() {
    std::erase_if(instances_, [](const Instance& i) { return !i.object.alive(); });
}

// Walks the object's own components first, then recurses into its children. The result speaks only
// about the pool: true can also mean that the object died on the way, which callers have to check
// for themselves.
bool Pool::notify(SceneObject& object, bool spawned) {
    const std::weak_ptr<const int> poolAlive = token_;
    const std::weak_ptr<const int> objectAlive = object.lifeToken();
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        auto* poolable = dynamic_cast<IPoolable*>(c);
        if (!poolable || c->isDestroyed()) {
            continue;
        }
        if (spawned) {
            poolable->onSpawned(*this);
        } else {
            poolable->onDespawned(*this);
        }
        // The pool is tested before the object, because a callback may have destroyed both and the
        // caller must then learn that the pool is gone.
        if (poolAlive.expired()) {
            return false;
        }
        if (objectAlive.expired()) {
            return true;
        }
    }
    for (int i = 0; i < object.transform().childCount(); ++i) {
        if (!notify(object.transform().getChild(i)->sceneObject(), spawned)) {
            return false;
        }
        if (objectAlive.expired()) {
            return true;
        }
    }
    return true;
}

SceneObject* Pool::takeIdle(uint32_t k, const glm::vec3& position, const glm::quat& rotation,
                            Transform& under) {
    for (Instance& inst : instances_) {
        if (inst.templateIndex == k && !inst.spawned && inst.object.alive()) {
            SceneObject* object = inst.object.get();
            inst.spawned = true;
            inst.spawnSerial = nextSpawnSerial_++;
            Transform& t = object->transform();
            // Parent first, then place: position and rotation are world values, so a later change
            // of parent could move the object away from them.
            t.setParent(&under, false);
            t.setPosition(position);
            t.setRotation(rotation);
            return object;
        }
    }
    return nullptr;
}

// Idle instances count towards the cap too, but only a spawned one can be chosen. With a limit of
// 3 and live instances spawned as serials 4, 7 and 9, serial 4 is returned; with a limit of 4 the
// result is nullptr and spawn() builds another.
SceneObject* Pool::oldestOverLimit(uint32_t k) const {
    const int limit = limits_[k];
    if (limit <= 0) {
        return nullptr;
    }
    int count = 0;
    const Instance* oldest = nullptr;
    for (const Instance& inst : instances_) {
        if (inst.templateIndex != k || !inst.object.alive()) {
            continue;
        }
        ++count;
        if (inst.spawned && (!oldest || inst.spawnSerial < oldest->spawnSerial)) {
            oldest = &inst;
        }
    }
    return count >= limit && oldest ? oldest->object.get() : nullptr;
}

SceneObject* Pool::spawn(const std::string& templateName, const glm::vec3& position,
                         const glm::quat& rotation, Transform* parent) {
    prune();
    const uint32_t k = templateIndex(templateName);
    Transform& under = parent ? *parent : root();
    SceneObject* object = takeIdle(k, position, rotation, under);
    if (!object) {
        if (SceneObject* oldest = oldestOverLimit(k)) {
            // Goes through the normal despawn so that onDespawned runs before the instance is
            // reused. If a callback destroys it, the second takeIdle may find nothing and a new
            // instance is built below.
            despawn(oldest);
            object = takeIdle(k, position, rotation, under);
        }
    }
    if (!object) {
        object = runtime_.instantiate(templateName, position, rotation, &under);
        if (!object) {
            return nullptr;
        }
        instances_.push_back(Instance{object, k, true, nextSpawnSerial_++});
    }
    // The instance is already recorded as spawned here, so a component may despawn its own object
    // from onSpawned. If waking or a callback destroys the object, the weak reference makes
    // spawn() return nullptr instead of a dangling pointer.
    const WeakRef<SceneObject> spawned(object);
    object->setActive(true);
    if (spawned) {
        notify(*object, true);
    }
    return spawned.get();
}

bool Pool::despawn(SceneObject* object) {
    if (!object || object->isDestroyed()) {
        Log::warning("Pool '" + name_ + "' was asked to take back an object that does not exist");
        return false;
    }
    const int i = find(object);
    if (i < 0) {
        Log::warning("Pool '" + name_ + "' did not spawn '" + object->name() + "'; it is left as it is");
        return false;
    }
    if (!instances_[static_cast<size_t>(i)].spawned) {
        Log::warning("Pool '" + name_ + "': '" + object->name() + "' is already despawned");
        return false;
    }
    // Cleared before the callbacks, so a nested despawn of the same object from onDespawned ends
    // at the warning above instead of recursing. The index is not used after this line, since
    // callbacks may change instances_.
    instances_[static_cast<size_t>(i)].spawned = false;
    const WeakRef<SceneObject> alive(object);
    // Either the pool or the object is gone, so nothing more may be touched; the object still
    // counts as taken back.
    if (!notify(*object, false) || !alive) {
        return true;
    }
    object->setActive(false);
    if (alive) {
        object->transform().setParent(&root(), true);
    }
    return true;
}

bool Pool::isSpawned(const SceneObject* object) const {
    const int i = find(object);
    return i >= 0 && instances_[static_cast<size_t>(i)].spawned;
}

bool Pool::contains(const SceneObject* object) const {
    return find(object) >= 0;
}

int Pool::preload(const std::string& templateName, int count) {
    prune();
    const uint32_t k = templateIndex(templateName);
    int have = 0;
    for (const Instance& inst : instances_) {
        // Spawned instances count as well: with 2 spawned and 1 idle, a count of 5 makes 2 more.
        // The cap from setLimit is not consulted.
        have += inst.templateIndex == k;
    }
    int made = 0;
    for (; have < count; ++have, ++made) {
        SceneObject* object = nullptr;
        {
            // Deactivated inside the build so that its components first wake at the spawn.
            Runtime::BuildScope scope(runtime_);
            object = runtime_.instantiate(templateName, &root());
            if (object) {
                object->setActive(false);
            }
        }
        if (!object) {
            break;
        }
        instances_.push_back(Instance{object, k, false});
    }
    return made;
}

// Registers the template if needed, so a cap can be set before its first spawn. Negative counts
// become 0, meaning no cap.
void Pool::setLimit(const std::string& templateName, int count) {
    limits_[templateIndex(templateName)] = std::max(count, 0);
}

// Dead entries stay in the list until the next spawn or preload prunes them, so the counts test
// alive() themselves.
int Pool::spawnedCount() const {
    return static_cast<int>(std::count_if(instances_.begin(), instances_.end(),
                                          [](const Instance& i) { return i.spawned && i.object.alive(); }));
}

int Pool::idleCount() const {
    return static_cast<int>(std::count_if(instances_.begin(), instances_.end(),
                                          [](const Instance& i) { return !i.spawned && i.object.alive(); }));
}

int Pool::idleCount(std::string_view templateName) const {
    int n = 0;
    for (const Instance& inst : instances_) {
        n += !inst.spawned && inst.object.alive() && templates_[inst.templateIndex] == templateName;
    }
    return n;
}

} // namespace engine
