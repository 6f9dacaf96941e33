/*
 * Builds a complete garage scene for one test: the constructor sets up the engine systems, the
 * catalogue, an empty purse, the analytics sink, the sound object and, if wanted, the garage
 * master. A test then adjusts the catalogue or the profile, calls frame() so that the components
 * start, and calls useTestClips() before it compares sounds. Results are read back through
 * events() and sound(), or straight from the containers. The analytics state is static and
 * outlives a fixture, so it is cleared both on the way in and on the way out.
 */
#pragma once

#include "Content/Templates/Cars/CarTemplates.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputState.h"
#include "Engine/Services/Analytics/Analytics.h"
#include "Engine/Services/Analytics/AnalyticsSink.h"
#include "Engine/UI/UiSystem.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/Audio/AudioObject.h"
#include "Source/DataControl/AudioDataContainer.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/DataControl/ProfileDataContainer.h"
#include "Source/GarageSystem/GarageCar.h"
#include "Source/GarageSystem/GarageMaster.h"
#include "Source/GarageSystem/GaragePaint.h"

#include <memory>
#include <string>
#include <vector>

namespace velkora::test {

// A garage scene on the real car templates: three cars (the first owned; 3500 cash; 2000 cash
// and 10 diamonds), three wheel sets (free, 1500, 3000) and three paints (free, 800, 500), a
// profile, an interface sound object and an analytics sink in memory. The garage master starts
// on the first frame.
class GarageFixture {
public:
    engine::Runtime runtime;
    CarsResourcesContainer cars;
    ProfileDataContainer profile;
    AudioDataContainer audio; // no clips: the sound object takes the fixture's own
    // Borrowed: ownership passes to engine::Analytics, so the pointer is good only while that sink
    // is installed.
    engine::MemoryAnalyticsSink* analytics = nullptr;
    AudioObject* sounds = nullptr;
    // Null when the fixture was made without a master; shownCar() dereferences it and must not be
    // called then.
    GarageMaster* master = nullptr;
    engine::AudioClipPtr clickClip, purchaseClip, upgradeClip;

    explicit GarageFixture(bool withMaster = true) {
        runtime.system<engine::InputState>();
        runtime.system<engine::UiSystem>();
        runtime.addSystem<engine::AudioSystem>(false);
        registerCarTemplates(runtime);
        fillCatalogue();
        cars.initializeContainer();
        profile.initializeContainer();
        audio.initializeContainer();
        // Set after initializeContainer(), so each test starts with nothing to spend, whatever
        // that call put there.
        profile.userCash = 0;
        profile.userDiamonds = 0;
        // Several tests build one fixture after another in a loop and expect the same event from
        // each, so the record of used events must not carry over.
        AnalyticsHelper::eventused.clear();
        engine::Analytics::reset();
        auto sink = std::make_unique<engine::MemoryAnalyticsSink>();
        // Taken before the move, which leaves the unique_ptr empty.
        analytics = sink.get();
        engine::Analytics::setSink(std::move(sink));
        makeSounds();
        if (withMaster) {
            engine::Runtime::BuildScope scope(runtime);
            master = runtime.createObject("GarageMaster")->addComponent<GarageMaster>();
        }
    }
    ~GarageFixture() {
        // The containers are declared after the runtime and would be destroyed before it; shutting
        // down here ends the scene while they still exist.
        runtime.shutdown();
        engine::Analytics::reset();
        AnalyticsHelper::eventused.clear();
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            runtime.frame(1.0f / 60.0f);
        }
    }

    // The design events sent so far, by name.
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const engine::AnalyticsEvent& e : analytics->events()) {
            names.push_back(e.name);
        }
        return names;
    }

    // The sound played since the last call: "click", "purchase", "upgrade", or "" for none;
    // "click+purchase" and so on when both sources played.
    std::string sound() {
        std::string out;
        // Compares pointers, not names, so "?" means a clip other than the fixture's three, such
        // as one the sound object fetched itself.
        const auto name = [&](const engine::AudioClipPtr& c) {
            return c == clickClip      ? "click"
                   : c == purchaseClip ? "purchase"
                   : c == upgradeClip  ? "upgrade"
                                       : "?";
        };
        // The interface source is read first, so two sounds come out in the same order whichever
        // was played first.
        if (sounds->uisource->clip()) {
            out += name(sounds->uisource->clip());
        }
        if (sounds->source->clip()) {
            out += std::string(out.empty() ? "" : "+") + name(sounds->source->clip());
        }
        // Cleared so that the next call reports only newer sounds; a source holds one clip, so
        // only its latest sound is seen.
        sounds->uisource->setClip(nullptr);
        sounds->source->setClip(nullptr);
        return out;
    }

    GarageCar* shownCar() const { return master->shownCar(); }

private:
    // Slot i of each list uses template i and only slot 0 is unlocked, so index 0 is the owned
    // choice everywhere.
    void fillCatalogue() {
        // Pairs of cash and diamonds.
        const uint32_t carPrices[][2] = {{0, 0}, {3500, 0}, {2000, 10}};
        for (size_t i = 0; i < 3; ++i) {
            CarDataSlot s;
            s.slotName = "Car" + std::to_string(i);
            s.carObject.garageCarTemplate = std::string(carTemplates()[i]);
            // Car 0 gets 30 on all three tracks, with a speed limit of 45 and limits of 50 for the
            // other two; car 1 starts at 35 and car 2 at 40.
            const auto base = static_cast<uint16_t>(30 + 5 * i);
            s.carData = {carPrices[i][0],
                         carPrices[i][1],
                         base,
                         static_cast<uint16_t>(base + 15),
                         base,
                         static_cast<uint16_t>(base + 20),
                         base,
                         static_cast<uint16_t>(base + 20),
                         static_cast<uint16_t>(55 + i),
                         100};
            // Each track starts at its default, so no upgrade step counts as bought and the first
            // one costs 500.
            s.carSpecs = {base, base, base, i == 0};
            cars.carsDataSlots.push_back(s);
        }
        const uint32_t wheelPrices[] = {0, 1500, 3000};
        for (size_t i = 0; i < 3; ++i) {
            const std::string name(wheelTemplates()[i]);
            cars.wheelsDataSlots.push_back(
                {"Wheel" + std::to_string(i), {name, ""}, {i == 0}, wheelPrices[i]});
        }
        // The prices differ, so charging for the wrong paint shows in the cash left.
        const uint32_t paintPrices[] = {0, 800, 500};
        for (size_t i = 0; i < 3; ++i) {
            const PaintTemplateInfo& p = paintTemplates()[i];
            cars.paintDataSlots.push_back({"Paint" + std::to_string(i),
                                           {std::string(p.templateName), p.color},
                                           {i == 0},
                                           paintPrices[i]});
        }
    }

    void makeSounds() {
        engine::Runtime::BuildScope scope(runtime);
        engine::SceneObject* o = runtime.createObject("Sounds");
        sounds = o->addComponent<AudioObject>();
        sounds->source = runtime.createObject("Game", &o->transform())->addComponent<engine::AudioSource>();
        sounds->uisource = runtime.createObject("Ui", &o->transform())->addComponent<engine::AudioSource>();
        const auto clip = [](const char* name) {
            // The samples don't matter, since sound() tells clips apart by identity.
            return engine::AudioClip::create(name, 1, std::vector<float>(64, 0.1f));
        };
        clickClip = clip("click");
        purchaseClip = clip("purchase");
        upgradeClip = clip("upgrade");
    }

public:
    // After the first frame (the sound object's start fetches clips of its own).
    void useTestClips() {
        sounds->clickSoundClip = clickClip;
        sounds->purchaseSoundClip = purchaseClip;
        sounds->upgradeSoundClip = upgradeClip;
        // Discards whatever the first frame left on the sources.
        sound();
    }
};

} // namespace velkora::test
