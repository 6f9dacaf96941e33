#pragma once

#include "Engine/Core/Routine.h"
#include "Engine/Core/WeakRef.h"
#include "Engine/Tween/TweenSystem.h"
#include "Source/Game/Race/DistanceTracker.h"
#include "Source/Game/Race/HighSpeedTracker.h"
#include "Source/Game/Race/OppositeDirectionTracker.h"
#include "Source/Game/Race/OvertakesTracker.h"
#include "Source/Utilities/CustomMono.h"
#include "Source/Utilities/IMessaging.h"
#include "Source/Utilities/ISingleton.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class ParticleEmitter;
class Slider;
} // namespace engine

namespace velkora {

class BasePlayerCar;
class AccidentPreventer;
class NitroReference;
class UIButton;

// The race scene's singleton: the state of one run (running, wrecked, ending, over), the hit
// points and their bar, invulnerability after a continue, the nitro charge and effects, the
// bonus points, the elapsed time and the four scoring trackers.
class RaceMaster : public engine::Component, public ISingleton, public IMessaging {
public:
    static inline engine::WeakRef<RaceMaster> instance;

    engine::WeakRef<BasePlayerCar> playerCarReference;
    std::unique_ptr<DistanceTracker> _distanceTracker;
    std::unique_ptr<OvertakesTracker> _overtakesTracker;
    std::unique_ptr<HighSpeedTracker> _highSpeedTracker;
    std::unique_ptr<OppositeDirectionTracker> _oppDirTracker;
    bool isDead = false;
    engine::WeakRef<AccidentPreventer> accidentpreventer;
    float invultimer = 0.0f;
    // Effect templates (template names), set in the scene.
    std::string invulEffectTemplate, sparkEffectTemplate, explodeEffectTemplate, smokeEffectTemplate,
        thrusterTemplate, nitroStreakTemplate, brakeFlareTemplate, signalFlareTemplate;
    engine::WeakRef<engine::SceneObject> thrusterParticleAttached, smokeParticleAttached, nitroStreakFx;
    bool invulToggle = false;
    std::vector<engine::WeakRef<engine::SceneObject>> childrenofcar;
    glm::vec3 deathpos{0.0f};
    float hitpoints = 0.0f;
    float maxhitpoints = 0.0f;
    bool nitroAvailable = false;
    float nitroTimer = 10.0f;
    float nitroCdTimer = 0.0f;
    bool nitroOn = false;
    engine::TweenHandle camtween;
    float highspeedscoremultiplier = 0.0f;
    int bonusPoints = 0;
    float hptween = 0.0f;
    engine::Slider* hpbar = nullptr; // a scene UI element that lives as long as the race scene
    float hpshowtimer = 0.0f;
    bool gameEndingSoon = false;
    bool _isGameOn = true;
    bool _areTrackersOn = true;
    float elapsedTime = 0.0f;

    // Properties.
    bool IsGameOn() const { return _isGameOn; }
    void setIsGameOn(bool on) { _isGameOn = on; }
    int TotalScore() const;
    int DistanceScore() const;
    int DistanceTraveled() const;
    std::string DistTraveledStr() const;
    int OvertakesScore() const;
    int CloseOvertakes() const;
    int HighSpeedScore() const;
    int OppositeDirScore() const;
    float OppositeDirTime() const;
    bool IsOpposite() const;

    void singleton() override;
    void subscribe() override;
    void unsubscribe() override;
    void receivePlayerReference(engine::Component* val);
    void receiveHitAccident();
    engine::Routine gameOver();
    void createTrackers();
    void updateTrackers();
    void startGame();
    void InitHealthBar();

    // Formats a distance in world units (shown as metres) as kilometres: two decimals below
    // 10 km, one below 100 km, none from there on.
    static std::string formatKilometres(int metres);

protected:
    void awake() override;
    void onEnable() override { subscribe(); }
    void onDisable() override { unsubscribe(); }
    void start() override;
    void update() override;

private:
    std::vector<engine::ParticleEmitter*> thrusterEmitters_;
    // The nitro button's bar and its Button, found once per button.
    struct NitroControls {
        engine::WeakRef<UIButton> button;
        engine::WeakRef<NitroReference> reference;
        engine::WeakRef<engine::Button> clickable;
    };
    NitroControls nitroControls_;
    const NitroControls& nitroControls(UIButton* nitroButton);
    void preloadHitEffects();
    void updateHitPointBar(float dt);
    void updateInvulnerability(float dt);
    void updateNitro(float dt);
    void updateNitroEffects();
    void updateDamageSmoke();
    engine::SceneObject* createEffect(const std::string& templateName);
};

} // namespace velkora
