/*
 * Assembles a race around the player's car and steps it at a fixed rate. Data containers and the
 * catalogue are filled first, then the scene objects are created in one build scope, and then
 * frames run so that the creator can build the car from the chosen parts. The road edge is
 * reported between the first frame and the rest, once the car is there to hear it. Tests then
 * steer through the input record and advance time themselves.
 */
#include "Tests/Source/Vehicles/CarFixture.h"

#include "Content/Templates/Cars/CarTemplates.h"
#include "Engine/Audio/AudioClip.h"
#include "Source/TileControl/BaseTile.h"
#include "Source/Vehicles/Cameras/RaceCamera.h"

namespace velkora::test {

CarFixture::CarFixture(Options options) {
    registerCarTemplates(runtime);

    gameData.initializeContainer();
    settings.initializeContainer();
    // Every clip name resolves to the same second of silence.
    auto silence = engine::AudioClip::create("silence", 1, std::vector<float>(44100, 0.0f));
    // The clip is captured by value, because the resolver is still in use after this constructor's
    // local variable is gone.
    audio.setClipResolver([silence](std::string_view) { return silence; });
    audio.engineSound = "engine";
    audio.nitroSound = "nitro";
    audio.respawnSound = "respawn";
    audio.hitSound = "hit";
    audio.gearShiftSound = "gear";
    audio.skidSound = "skid";
    audio.crashSounds = {"crash"};
    audio.initializeContainer();

    // Slot and object share the template's name, so the choice in the options can pick a car by
    // that name; wheels and paints below follow the same scheme.
    for (const CatalogueCar& c : options.cars) {
        cars.carsDataSlots.push_back(CarDataSlot{c.templateName, CarObject{c.templateName}, c.specs, c.data});
    }
    for (std::string_view w : wheelTemplates()) {
        cars.wheelsDataSlots.push_back(
            WheelDataSlot{std::string(w), WheelObjects{std::string(w), ""}, {true}, 0});
    }
    for (const PaintTemplateInfo& p : paintTemplates()) {
        const std::string name(p.templateName);
        cars.paintDataSlots.push_back(PaintDataSlot{name, PaintObject{name, p.color}, {true}, 0});
    }
    cars.vehicleCreator = options.choice;
    cars.initializeContainer();

    {
        engine::Runtime::BuildScope scope(runtime);
        if (options.raceCamera) {
            camera = createRaceCamera(runtime);
        }
        race = runtime.createObject("RaceMaster")->addComponent<RaceMaster>();
        input = runtime.createObject("InputMaster")->addComponent<InputMaster>();
        input->setEnabled(false); // registered as the instance, but never updates
        creator = runtime.createObject("PlayerCreator")->addComponent<PlayerCreator>();
        edgeMarker_ = runtime.createObject("EdgeMarker");
    }
    // The car exists (and listens for the road edge) from the first frame on.
    if (options.framesAtStart > 0) {
        frames(1);
    }
    if (options.edge >= 0.0f) {
        reportEdge(options.edge);
    }
    // With the default of 2 this runs one more frame; with 1 it runs none, so the total stays at
    // framesAtStart.
    frames(options.framesAtStart - 1);
}

CarFixture::~CarFixture() {
    // Members die in reverse order, so the containers declared after the runtime would go first.
    // Shutting down here ends the scene while they still exist.
    runtime.shutdown();
}

void CarFixture::frames(int n) {
    for (int i = 0; i < n; ++i) {
        runtime.frame(kDt);
    }
}

void CarFixture::reportEdge(float x) {
    // Listeners receive the marker's transform, so it must be moved before the event is raised.
    edgeMarker_->transform().setPosition(glm::vec3(x, 0.0f, 0.0f));
    BaseTile::onTileEdgeRef.raise(&edgeMarker_->transform());
}

Vehicle* CarFixture::car() const {
    // Gives null before the creator has built a car, and also if what it built is not a Vehicle.
    return dynamic_cast<Vehicle*>(creator->playerVehicle.get());
}

} // namespace velkora::test
