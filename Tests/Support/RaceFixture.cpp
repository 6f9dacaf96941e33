/*
 * Builds a small race scene on an engine runtime and steps it by frames until the destructor shuts
 * the runtime down.
 */
#include "Tests/Support/RaceFixture.h"

namespace velkora::test {

RaceFixture::RaceFixture(int maxHitPoints) {
    gameData.initializeContainer();
    {
        engine::Runtime::BuildScope scope(runtime);
        race = runtime.createObject("RaceMaster")->addComponent<RaceMaster>();
        engine::SceneObject* carObject = runtime.createObject("PlayerCar");
        runtime.createObject("Body", &carObject->transform());
        car = carObject->addComponent<TestCar>();
        // Set before the first frame, on which the race starts, so it begins with these hit
        // points.
        car->carData.maxhitpoints = maxHitPoints;
    }
    frames(1);
}

RaceFixture::~RaceFixture() { runtime.shutdown(); }

void RaceFixture::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        runtime.frame(dt);
    }
}

} // namespace velkora::test
