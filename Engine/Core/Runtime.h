#pragma once

#include "Engine/Core/Routine.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/System.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeId.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Component;
class Runtime;

using SceneBuilder = std::function<void(Runtime&)>;
using TemplateFactory = std::function<SceneObject*(Runtime&)>;

// A scene load in progress. Progress climbs to 0.9 while the scene is prepared; with
// activation allowed the old scene is left and the new one activated (progress 1, done).
class SceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowActivation_; }
    void setAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class Runtime;
    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
    int framesPrepared_ = 0;
    int framesNeeded_ = 3;
    SceneId staged_ = 0;
};

// Owns every scene object, runs the frame loop and the scenes. One runtime is current at a
// time (Runtime::current()); static facades such as Time read it.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Disables and destroys every object (as a quit does); the runtime stays usable.
    void shutdown();

    static Runtime& current();
    static bool hasCurrent();

    // ---- objects ----
    // A new active object in the active scene (or the scene being built), optionally parented.
    SceneObject* createObject(std::string name, Transform* parent = nullptr);
    // Destroy at the end of the frame (the whole hierarchy below it).
    void destroy(SceneObject* object);
    void destroy(Component* component);
    // Destroy at once: disabled and destroyed now, memory released at the end of the frame.
    void destroyImmediate(SceneObject* object);
    void dontDestroyOnLoad(SceneObject* object);
    // Every live root object (optionally of one scene).
    std::vector<SceneObject*> rootObjects() const;
    SceneObject* findObject(std::string_view name) const; // first live active object of that name
    // Object by path from a root, "Canvas/Panel/Button".
    SceneObject* findByPath(std::string_view path) const;
    template <class T> T* findComponent() const {
        for (const auto& o : objects_) {
            if (!o->isDestroyed() && o->activeInHierarchy()) {
                if (T* c = o->getComponent<T>()) {
                    return c;
                }
            }
        }
        return nullptr;
    }
    size_t objectCount() const { return objects_.size(); }
    // How many components each update pass calls (as of the last merge; for diagnostics).
    struct PassSizes {
        size_t fixedUpdate = 0, update = 0, lateUpdate = 0;
    };
    PassSizes passSizes() const;

    // ---- building ----
    // While a build scope is open, new components wait; when the outermost scope closes, every
    // object built in it is awoken and enabled in creation order. Templates and scene builders
    // run inside one, so authored field values are in place before awake.
    class BuildScope {
    public:
        explicit BuildScope(Runtime& r);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Runtime& runtime_;
    };

    // ---- templates ----
    void registerTemplate(const std::string& name, TemplateFactory factory);
    bool hasTemplate(const std::string& name) const;
    // Builds a copy of the template (root named after the template).
    SceneObject* instantiate(const std::string& name, Transform* parent = nullptr);
    SceneObject* instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent = nullptr);
    // An inactive copy built once and never run, for reading authored values.
    SceneObject* prototype(const std::string& name);
    std::vector<std::string> templateNames() const;

    // ---- scenes ----
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const;
    std::vector<std::string> sceneNames() const;
    // Leaves the active scene and builds the named one now. False for an unknown name.
    bool loadScene(const std::string& name);
    // Prepares the scene over a few frames; activation waits for allowSceneActivation.
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
    const std::string& activeSceneName() const { return activeSceneName_; }
    SceneId activeScene() const { return activeScene_; }
    int sceneLoadCount() const { return sceneLoads_; }

    // ---- frame loop ----
    // Runs one frame of `realDeltaSeconds` of unscaled time.
    void frame(float realDeltaSeconds);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }
    bool isHeadless() const { return headless_; }
    void setHeadless(bool headless) { headless_ = headless; }
    // The run stands in for the editor (--dev): developer tools and test panels are live.
    bool isEditor() const { return editor_; }
    void setEditor(bool editor) { editor_ = editor; }
    bool isPlaying() const { return true; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int w, int h) {
        screenWidth_ = w;
        screenHeight_ = h;
    }

    // ---- systems ----
    template <class T, class... Args> T& addSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        const uint32_t id = typeId<System, T>();
        if (systemsByType_.size() <= id) {
            systemsByType_.resize(id + 1, nullptr);
        }
        systemsByType_[id] = s.get();
        systems_.push_back(std::move(s));
        if (inFrame_) {
            systemsNeedSort_ = true; // the frame is iterating them; sorted at its end
        } else {
            sortSystems();
        }
        return ref;
    }
    template <class T> T* findSystem() const {
        const uint32_t id = typeId<System, T>();
        return id < systemsByType_.size() ? static_cast<T*>(systemsByType_[id]) : nullptr;
    }
    // The system of type T, created on first use.
    template <class T> T& system() {
        if (T* s = findSystem<T>()) {
            return *s;
        }
        return addSystem<T>();
    }

    // ---- timed sequences ----
    void startRoutine(Component& owner, Routine routine);
    void stopRoutines(const Component& owner);
    size_t runningRoutineCount() const;

    // Called once per frame before systems' beginFrame (the platform polls input here).
    std::function<void(Runtime&)> onPollInput;
    // Called after each scene activation with the scene's name.
    std::function<void(Runtime&, const std::string&)> onSceneLoaded;

private:
    friend class SceneObject;
    friend class Component;

    struct RoutineEntry {
        Component* owner;
        std::weak_ptr<const int> ownerToken;
        Routine::Handle handle;
        bool stopped = false;
    };
    enum class RoutinePhase { AfterUpdate, EndOfFrame };

    SceneId targetScene() const;
    SceneObject* instantiateWith(const std::string& name, Transform* parent, const glm::vec3* position,
                                 const glm::quat* rotation);
    void registerComponent(Component& c);
    void awakeAndEnable(Component& c);
    void runPendingAwakes();
    // Brings every component below `o` in line with its activation: awake on first
    // activation, onEnable / onDisable as the active state changes. Idempotent.
    void syncActivation(SceneObject& o);
    void callEnable(Component& c);
    void callDisable(Component& c);
    void destroyImmediateInternal(SceneObject& o);
    void destroyComponentImmediate(Component& c);
    void unloadScene(SceneId scene);
    void activateStaged(SceneLoad& load);
    SceneId buildStaged(const std::string& name);
    void sortSystems();
    // Index loop: a system may be added while the systems run.
    // Calls f for every system, passing by those whose class was found to leave `call` empty.
    template <class F> void forEachSystem(std::uint8_t call, F&& f) {
        for (size_t i = 0; i < systems_.size(); ++i) {
            if (!(systems_[i]->emptyCalls() & call)) {
                f(*systems_[i]);
            }
        }
    }
    void endOfFrame();
    void tickRoutines(RoutinePhase phase);
    bool advanceRoutine(Routine::Handle h, RoutinePhase phase);
    bool waitSatisfied(const RoutineWait& w, RoutinePhase phase) const;
    void cleanupRoutines();
    void joinPhases(Component& c);
    void leavePhases(Component& c);
    void mergePhaseLists();
    void runStarts();
    void callPhase(int phase, void (Component::*method)());

    TimeState time_;
    bool headless_ = true;
    bool editor_ = false;
    bool quitRequested_ = false;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    // Weak: an object queued here may be destroyed another way (a scene unload) first.
    std::vector<WeakRef<SceneObject>> pendingDestroy_;
    std::vector<WeakRef<Component>> pendingComponentDestroy_;
    // The components each frame pass calls (fixedUpdate, update, lateUpdate), in awake
    // order: those enabled and not known to do nothing in that pass. Leaving leaves a hole
    // (nullptr); components enabled meanwhile join when the lists are merged at the start of
    // the next frame, so a pass never sees its list grow.
    static constexpr int kPhaseCount = 3;
    struct PhaseList {
        std::vector<Component*> items;
        bool holes = false;
    };
    PhaseList phases_[kPhaseCount];
    std::vector<Component*> phaseAdds_;    // enabled since the last merge (nullptr: destroyed since)
    std::vector<Component*> phaseScratch_; // reused by the merge
    std::vector<Component*> startQueue_;   // enabled and not started yet (nullptr: destroyed since)
    uint64_t nextAwakeOrder_ = 0;
    bool componentsDestroyed_ = false; // since the last end-of-frame clean-up
    std::vector<Component*> pendingAwake_;
    // Snapshots of children lists while activation walks down a hierarchy (one stack for all
    // nested walks, reused so activation does not allocate).
    std::vector<Transform*> activationChildren_;
    int buildDepth_ = 0;

    std::map<std::string, TemplateFactory> templates_;
    std::map<std::string, SceneObject*> prototypes_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string activeSceneName_;
    SceneId activeScene_ = 0;
    SceneId buildingScene_ = 0;
    bool buildingStaged_ = false;
    SceneId nextSceneId_ = 1;
    int sceneLoads_ = 0;
    std::vector<std::shared_ptr<SceneLoad>> loads_;

    std::vector<std::unique_ptr<System>> systems_;
    std::vector<System*> systemsByType_; // by typeId<System, T>

    std::vector<RoutineEntry> routines_;
    bool inFrame_ = false;
    bool systemsNeedSort_ = false;
    float fixedAccumulator_ = 0.0f;
};

} // namespace engine
