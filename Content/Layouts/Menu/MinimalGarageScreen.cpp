// The garage screen of this build: the chosen car on a turntable, the cash bar of the menus, the
// settings button and the play button. A fuller garage replaces buildMinimalGarageScreen.
#include "Content/Layouts/Common/UiBuilder.h"
#include "Content/Layouts/Menu/MenuLayouts.h"
#include "Content/Layouts/Menu/MenuLayoutsInternal.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Scene/Environment.h"
#include "Engine/Scene/SceneCamera.h"
#include "Engine/UI/Button.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/GarageSystem/GarageCar.h"
#include "Source/GarageSystem/GarageRotator.h"
#include "Source/Vehicles/Cameras/CameraMath.h"

namespace velkora {

using namespace ui;
using engine::SceneObject;

namespace {

// Puts the chosen car (body, wheels, paint of the catalogue's creator record) on its turntable
// once the scene's data master has loaded the catalogue.
class ShowroomCar : public engine::Component {
protected:
    // Works down a chain of lookups and stops at the first one that fails. A null container or an
    // unknown body template is logged and leaves the turntable empty; a body without a GarageCar
    // component returns quietly before paint and wheels are applied.
    void start() override {
        const CarsResourcesContainer* cars = CarsResourcesContainer::instance;
        if (!cars) {
            engine::Log::error("Cars resources container is null: the garage shows no car");
            return;
        }
        const VehicleCreatorModule& chosen = cars->vehicleCreator;
        engine::Runtime& r = runtime();
        if (!r.hasTemplate(chosen.bodyResourceName)) {
            engine::Log::error("The chosen car '" + chosen.bodyResourceName + "' has no template");
            return;
        }
        engine::Runtime::BuildScope scope(r);
        SceneObject* car = r.instantiate(chosen.bodyResourceName, &transform());
        auto* model = car ? car->getComponent<GarageCar>() : nullptr;
        if (!model) {
            return;
        }
        // The paint is matched by template name, not by index. The loop does not stop at a match,
        // so with duplicate names the last slot's colour stays, and with no match the body keeps
        // the paint it was built with.
        for (const PaintDataSlot& paint : cars->paintDataSlots) {
            if (paint.paintObject.garagePaintTemplate == chosen.paintResourceName) {
                model->setPaint(paint.paintObject.garagePaintColor);
            }
        }
        // An unknown wheel template leaves the car on show with body and paint but no wheels.
        if (!r.hasTemplate(chosen.wheelResourceName)) {
            return;
        }
        const WheelsAnchors& a = model->wheelsAnchors;
        // Anchors may be null, and a null one is skipped. The wheels are parented to the anchors,
        // so they turn with the car.
        for (engine::Transform* anchor : {a.anchorFL, a.anchorFR, a.anchorRL, a.anchorRR}) {
            if (anchor) {
                SceneObject* wheel = r.instantiate(chosen.wheelResourceName, anchor);
                wheel->transform().setLocalPosition(glm::vec3(0.0f));
            }
        }
    }
};

} // namespace

// Builds looks only; no listeners are attached here. buildMinimalGarageScreen finds the buttons by
// the names "Play" and "Settings", so a rename must be made in both places or the button does
// nothing.
SceneObject* buildGarageScreenTemplate(engine::Runtime& r, HudSprites& sprites) {
    UiBuilder ui(r, sprites);
    SceneObject* root = ui.stretch(kMinimalGarageScreenTemplate, nullptr);
    ui.button("Settings", tf(root), kTopLeft, {56.0f, 50.0f}, {68.0f, 68.0f}, nullptr, "IconSettings",
              kButtonQuiet);
    ui.button("Play", tf(root), kBottomRight, {-170.0f, -70.0f}, {280.0f, 84.0f}, "MAINMENU/PLAY",
              "IconPlay");
    return root;
}

SceneObject* buildMinimalGarageScreen(engine::Runtime& r, MenuScreensLayout& menus) {
    engine::Runtime::BuildScope scope(r);
    // The showroom: a turntable in front of the camera.
    SceneObject* camera = r.createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->addComponent<engine::SceneCamera>();
    camera->transform().setPosition({4.2f, 2.1f, -5.4f});
    // Must follow setPosition, since the view direction depends on where the camera stands. From
    // {4.2, 2.1, -5.4} to {0, 0.5, 0} is about 7 units.
    lookAtPoint(camera->transform(), {0.0f, 0.5f, 0.0f});
    r.createObject("Environment")->addComponent<engine::Environment>();
    SceneObject* turntable = r.createObject("Showroom");
    turntable->addComponent<GarageRotator>()->ratationSpeed = 12.0f;
    turntable->addComponent<ShowroomCar>();

    SceneObject* screen = r.instantiate(kMinimalGarageScreenTemplate, menus.garageLayer);
    // Without the template the function returns null, but the camera, environment and showroom
    // created above remain in the scene.
    if (!screen) {
        return nullptr;
    }
    screen->setName("GarageScreen");
    // The click listeners keep this raw pointer, so the menu layout has to outlive the screen.
    MenuScreensLayout* layout = &menus;
    if (engine::Transform* play = screen->transform().find("Play")) {
        // The tracker sits on the button's own object, so the pointer its listener holds lives as
        // long as the button does.
        auto* tracking = play->sceneObject().addComponent<AnalyticsHelper>();
        play->sceneObject().getComponent<engine::Button>()->onClick.addListener([layout, tracking] {
            tracking->TrackGaragePlay();
            layout->openGameTypePanel();
        });
    }
    if (engine::Transform* settings = screen->transform().find("Settings")) {
        settings->sceneObject().getComponent<engine::Button>()->onClick.addListener(
            [layout] { layout->openSettings(); });
    }
    return screen;
}

} // namespace velkora
