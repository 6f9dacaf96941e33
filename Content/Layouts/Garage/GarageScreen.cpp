/*
 * Builds the garage: the showroom with its turntable and camera, the screen over it, and the slot
 * buttons that its panels use. registerGarageLayouts stores builders for these templates, and
 * buildGarageScreen instantiates the showroom and then the screen, and connects the screen's main
 * buttons to the menus. The build functions mostly make widgets and store pointers to them in
 * panel components, which do the work at run time. Parts that depend on the shown car or the
 * player's choice start hidden. One sprite source is shared by the screen and slot templates.
 */
#include "Content/Layouts/Garage/GarageScreen.h"

#include "Content/Art/MeshBuilder.h"
#include "Content/Layouts/Common/HudSprites.h"
#include "Content/Layouts/Common/UiBuilder.h"
#include "Content/Layouts/Menu/MenuLayouts.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Scene/Environment.h"
#include "Engine/Scene/MeshRenderer.h"
#include "Engine/Scene/SceneCamera.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/DevTools/EditorOnly.h"
#include "Source/DevTools/HiddenCheat.h"
#include "Source/GarageSystem/Buttons/BuyButton.h"
#include "Source/GarageSystem/Buttons/BuyCarButton.h"
#include "Source/GarageSystem/Buttons/PaintButton.h"
#include "Source/GarageSystem/Buttons/UpgradeButton.h"
#include "Source/GarageSystem/Buttons/WheelButton.h"
#include "Source/GarageSystem/GarageMaster.h"
#include "Source/GarageSystem/GarageRotator.h"
#include "Source/GarageSystem/Panels/CarTitle.h"
#include "Source/GarageSystem/Panels/ControlPanel.h"
#include "Source/GarageSystem/Panels/PaintPanel.h"
#include "Source/GarageSystem/Panels/SpecsBarPanel.h"
#include "Source/GarageSystem/Panels/ToggleGarageDropPanel.h"
#include "Source/GarageSystem/Panels/UpgradePanelNew.h"
#include "Source/GarageSystem/Panels/WheelsPanel.h"
#include "Source/UI/Behaviours/ToggleSpriteSwap.h"
#include "Source/UI/Menu/UiMaster.h"
#include "Source/Vehicles/Cameras/OrbitalCamera.h"

#include <memory>

namespace velkora {

namespace {

using namespace ui;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Transform;

constexpr vec4 kLockGold{1.0f, 0.8f, 0.25f, 1.0f};
constexpr vec4 kSlotBack{0.2f, 0.23f, 0.3f, 1.0f};
// Height of the turntable's upper surface. The table mesh, the GarageMaster's position and the
// shadow plane all use it, so a change here keeps the car, its shadow and the table together.
constexpr float kTurntableTop = 0.12f;

// A clickable widget without the builder's click sound: the slot and buy buttons play their own
// sounds (the click, or the merchant's purchase and refusal sounds).
engine::Button* quietButton(UiBuilder& ui, const char* name, Transform* parent, vec2 anchor, vec2 pos,
                            vec2 size, const char* sprite, vec4 colour) {
    SceneObject* o = ui.node(name, parent, anchor, pos, size);
    engine::Image* back = ui.image(o, sprite, colour, true);
    auto* b = o->addComponent<engine::Button>();
    // The backing is named as the button's graphic here, because this path does not go through
    // UiBuilder::button, which would also attach the click sound.
    b->setTargetGraphic(back);
    return b;
}

engine::Image* icon(UiBuilder& ui, const char* name, Transform* parent, vec2 anchor, vec2 pos, float side,
                    const char* sprite, vec4 colour = kWhite) {
    // The icon is a square that ignores pointers, so one laid over a button does not take its
    // touches. A null sprite leaves the picture to be set later.
    return ui.image(ui.node(name, parent, anchor, pos, {side, side}), sprite, colour);
}

// ---------------------------------------------------------------- slot button templates

SceneObject* buildPaintSlot(UiBuilder& ui) {
    engine::Button* b = quietButton(ui, kPaintSlotButtonTemplate, nullptr, kTopLeft, {0.0f, 0.0f},
                                    {64.0f, 64.0f}, "Circle", kWhite);
    SceneObject* o = &b->sceneObject();
    // node gives a centre pivot; moving it to the top left makes a slot's position mean its
    // top-left corner, matching the top-left anchor. The other two slot templates do the same.
    o->getComponent<engine::RectTransform>()->setPivot({0.0f, 0.0f});
    auto* slot = o->addComponent<PaintButton>();
    // The circle that takes the touches is also the paint swatch. It is left white so that a tint
    // set on it later shows unaltered.
    slot->paintImage = o->getComponent<engine::Image>();
    // The lock is stored as an object rather than an image, so it is switched on and off as a
    // whole. Its centre is 12 in from the corner and half its side is 14, so it sticks out by 2.
    slot->lockImage =
        &icon(ui, "Lock", tf(o), kBottomRight, {-12.0f, -12.0f}, 28.0f, "IconLock")->sceneObject();
    return o;
}

SceneObject* buildWheelSlot(UiBuilder& ui) {
    engine::Button* b = quietButton(ui, kWheelSlotButtonTemplate, nullptr, kTopLeft, {0.0f, 0.0f},
                                    {76.0f, 76.0f}, "PanelRounded", kSlotBack);
    SceneObject* o = &b->sceneObject();
    o->getComponent<engine::RectTransform>()->setPivot({0.0f, 0.0f});
    auto* slot = o->addComponent<WheelButton>();
    // Here the slot's own backing is the overlay, and the wheel picture is a separate child. That
    // child starts without a sprite, because the template serves whichever wheel set the slot is
    // given.
    slot->overlayImage = o->getComponent<engine::Image>();
    slot->mainImage = icon(ui, "Icon", tf(o), kCentre, {0.0f, 0.0f}, 58.0f, nullptr);
    slot->lockImage =
        &icon(ui, "Lock", tf(o), kBottomRight, {-14.0f, -14.0f}, 28.0f, "IconLock")->sceneObject();
    return o;
}

SceneObject* buildUpgradeSlot(UiBuilder& ui) {
    engine::Button* b = quietButton(ui, kUpgradeButtonTemplate, nullptr, kTopLeft, {0.0f, 0.0f},
                                    {200.0f, 64.0f}, "Button", kButton);
    SceneObject* o = &b->sceneObject();
    o->getComponent<engine::RectTransform>()->setPivot({0.0f, 0.0f});
    auto* slot = o->addComponent<UpgradeButton>();
    slot->overlayImage = o->getComponent<engine::Image>();
    slot->mainImage = icon(ui, "Icon", tf(o), kLeft, {32.0f, 0.0f}, 40.0f, nullptr);
    // The price text begins empty at x 60, right of the icon that ends at 52, and runs to 190 in
    // the 200 wide slot.
    slot->upgradePrice = ui.text(ui.node("Price", tf(o), kLeft, {60.0f, 0.0f}, {130.0f, 40.0f}, {0.0f, 0.5f}),
                                 24, TextAnchor::MiddleLeft, kWhite, "", true);
    slot->upgradeFullImage = icon(ui, "Full", tf(o), kRight, {-24.0f, 0.0f}, 30.0f, "IconCheck", kAccent);
    // The check mark starts hidden, so a new slot looks like one that can still be upgraded until
    // the component says otherwise.
    slot->upgradeFullImage->sceneObject().setActive(false);
    return o;
}

// ---------------------------------------------------------------- showroom

std::shared_ptr<const engine::Mesh> floorMesh() {
    art::MeshBuilder m;
    // The cylinder starts at -0.05 and is 0.05 high, so the floor's surface lies at y 0, where the
    // turntable stands.
    m.cylinderY({0.0f, -0.05f, 0.0f}, 14.0f, 0.05f, 48, {0.16f, 0.17f, 0.2f, 1.0f});
    // Light strips on the floor, radiating from the turntable.
    for (int i = 0; i < 12; ++i) {
        // Twelve strips at 30 degree steps close the circle; i = 3 gives 90 degrees and the
        // direction (1, 0, 0). They run from radius 4.2 to 12, clear of the 3.4 turntable and
        // inside the 14 floor, and are lifted by 0.005 so they do not share the floor's plane.
        const float a = glm::radians(30.0f * float(i));
        const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
        m.beam(dir * 4.2f + glm::vec3(0.0f, 0.005f, 0.0f), dir * 12.0f + glm::vec3(0.0f, 0.005f, 0.0f), 0.08f,
               0.01f, {0.35f, 0.75f, 1.0f, 1.0f});
    }
    return std::make_shared<const engine::Mesh>(m.build());
}

std::shared_ptr<const engine::Mesh> turntableMesh() {
    art::MeshBuilder m;
    m.cylinderY({0.0f, 0.0f, 0.0f}, 3.4f, 0.06f, 40, {0.8f, 0.62f, 0.12f, 1.0f});
    // The upper drum is 0.2 narrower than the lower one, which leaves a gold rim showing. Its
    // height is what remains above 0.06, so the top always comes out at kTurntableTop.
    m.cylinderY({0.0f, 0.06f, 0.0f}, 3.2f, kTurntableTop - 0.06f, 40, {0.42f, 0.44f, 0.5f, 1.0f});
    // Marks that show the table turning.
    for (int i = 0; i < 8; ++i) {
        // Eight marks at 45 degree steps, centred at radius 2.95 so that they lie on the grey top
        // and not on the rim. Without them a plain round table would look still while it turns.
        const float a = glm::radians(45.0f * float(i));
        const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
        m.box(dir * 2.95f + glm::vec3(0.0f, kTurntableTop, 0.0f), {0.18f, 0.01f, 0.18f},
              {1.0f, 0.85f, 0.3f, 1.0f});
    }
    return std::make_shared<const engine::Mesh>(m.build());
}

SceneObject* buildShowroom(engine::Runtime& r, const std::shared_ptr<const engine::Mesh>& floor,
                           const std::shared_ptr<const engine::Mesh>& table) {
    SceneObject* root = r.createObject(kShowroomTemplate);
    auto* layout = root->addComponent<ShowroomLayout>();

    // A studio: a dark gradient behind the car, a bright key light from above and in front.
    auto* env = root->addComponent<engine::Environment>();
    env->sky.zenith = {0.05f, 0.06f, 0.1f};
    env->sky.horizon = {0.2f, 0.24f, 0.32f};
    env->sky.ground = {0.08f, 0.08f, 0.1f};
    env->light.direction = {-0.3f, -1.0f, 0.5f};
    env->light.colour = {1.0f, 0.97f, 0.92f};
    env->light.intensity = 1.15f;
    env->light.ambient = {0.4f, 0.42f, 0.5f};
    env->fog.enabled = true;
    // Fog takes the colour of the horizon, so the far edge of the floor fades into the backdrop
    // instead of ending in a hard line. It starts at 14, well beyond the car, which the camera
    // sees from a radius of 7.5.
    env->fog.colour = env->sky.horizon;
    env->fog.start = 14.0f;
    env->fog.end = 30.0f;
    // Shadows fall on the table's top, not on the floor at 0, because that is where the car
    // stands.
    env->shadowGroundY = kTurntableTop;

    SceneObject* floorObject = r.createObject("Floor", tf(root));
    // The mesh is shared, not copied, so several showrooms can draw the same geometry.
    floorObject->addComponent<engine::MeshRenderer>()->mesh = floor;

    SceneObject* turntable = r.createObject("Turntable", tf(root));
    turntable->addComponent<engine::MeshRenderer>()->mesh = table;
    turntable->addComponent<GarageRotator>()->ratationSpeed = 8.0f;

    // A child of the turntable, so whatever is placed under it turns with the table. Its local
    // height puts it on the table's surface.
    SceneObject* master = r.createObject("GarageMaster", tf(turntable));
    master->transform().setLocalPosition({0.0f, kTurntableTop, 0.0f});
    layout->master = master->addComponent<GarageMaster>();

    SceneObject* camera = r.createObject("Main Camera", tf(root));
    camera->setTag("MainCamera");
    camera->addComponent<engine::SceneCamera>();
    auto* orbit = camera->addComponent<OrbitalCamera>();
    orbit->radius = 7.5f;
    orbit->desiredAzi = 140.0f;
    orbit->desiredLat = 16.0f;
    orbit->azimuthDrift = 3.0f;
    orbit->lookAt = {0.0f, 0.55f, 0.0f};
    // The camera is put on its orbit at once, so the first frame does not show it at the origin.
    // The call must follow the radius and angle settings, since the position is worked out from
    // them.
    camera->transform().setPosition(orbit->GetCartesian());
    return root;
}

// ---------------------------------------------------------------- screen

void buildSpecs(UiBuilder& ui, SceneObject* root) {
    SceneObject* box = ui.node("Specs", tf(root), kLeft, {24.0f, 20.0f}, {300.0f, 250.0f}, {0.0f, 0.5f});
    ui.image(box, "PanelRounded", kPanel);
    auto* specs = box->addComponent<SpecsBarPanel>();
    specs->panelType = PANEL_TYPE::MISC;
    specs->panel = box;
    // Each row holds the addresses of the panel's fields, so one loop can build the three specs
    // and store every widget in its own field. The addresses are used only while this function
    // runs.
    struct Row {
        const char* name;
        const char* term;
        engine::RectTransform** parent;
        engine::Slider** fill;
        engine::Slider** marker;
        engine::Text** value;
    } rows[] = {
        {"Speed", "MAINMENU/SPEED", &specs->speedBarParent, &specs->speedFillSlider,
         &specs->speedMarkerSlider, &specs->speedBarValueText},
        {"Handling", "MAINMENU/HANDLING", &specs->handlingBarParent, &specs->handlingFillSlider,
         &specs->handlingMarkerSlider, &specs->handlingBarValueText},
        {"Braking", "MAINMENU/BRAKING", &specs->brakingBarParent, &specs->brakingFillSlider,
         &specs->brakingMarkerSlider, &specs->brakingBarValueText},
    };
    float y = 18.0f;
    // Both bars take the same rectangle, and the later one is drawn in front. The front bar's own
    // backing is made fully transparent, because it would otherwise cover the limit bar behind it.
    // It is also renamed, so that the number above it is the line's only child called Value.
    for (const Row& row : rows) {
        SceneObject* line = ui.node(row.name, tf(box), kTop, {0.0f, y}, {268.0f, 54.0f}, {0.5f, 0.0f});
        *row.parent = line->getComponent<engine::RectTransform>();
        ui.term(ui.node("Caption", tf(line), kTopLeft, {0.0f, 0.0f}, {190.0f, 26.0f}, {0.0f, 0.0f}), row.term,
                20, TextAnchor::MiddleLeft, kCaption, true);
        *row.value =
            ui.text(ui.node("Value", tf(line), kTopRight, {0.0f, 0.0f}, {70.0f, 26.0f}, {1.0f, 0.0f}), 22,
                    TextAnchor::MiddleRight, kWhite, "0", true);
        // The limit behind, the current value in front.
        *row.marker = ui.bar("Limit", tf(line), kTop, {0.0f, 40.0f}, {268.0f, 16.0f},
                             glm::vec4(0.55f, 0.6f, 0.7f, 0.55f));
        *row.fill = ui.bar("Value", tf(line), kTop, {0.0f, 40.0f}, {268.0f, 16.0f}, kHitPoints);
        (*row.fill)->sceneObject().setName("Bar");
        (*row.fill)->sceneObject().getComponent<engine::Image>()->setColour(glm::vec4(0.0f));
        // Rows start at 18, 84 and 150. A bar is centred 40 below its row's top and is 16 high, so
        // the last one ends at 198, just above the top speed line, which starts at 200.
        y += 66.0f;
    }
    SceneObject* top = ui.node("TopSpeed", tf(box), kBottom, {0.0f, -14.0f}, {268.0f, 36.0f}, {0.5f, 1.0f});
    ui.term(ui.node("Caption", tf(top), kLeft, {0.0f, 0.0f}, {150.0f, 30.0f}, {0.0f, 0.5f}),
            "MAINMENU/TOP_SPEED", 20, TextAnchor::MiddleLeft, kCaption, true);
    // The number ends 56 from the right edge and the unit box is 54 wide, so 2 remain between
    // them. Right alignment keeps the number next to the unit however many digits it has.
    specs->txtMaxSpeed =
        ui.text(ui.node("Value", tf(top), kRight, {-56.0f, 0.0f}, {90.0f, 34.0f}, {1.0f, 0.5f}), 30,
                TextAnchor::MiddleRight, kAccent, "0", true);
    ui.text(ui.node("Unit", tf(top), kRight, {0.0f, 0.0f}, {54.0f, 30.0f}, {1.0f, 0.5f}), 16,
            TextAnchor::MiddleRight, kCaption, "KM/H");
}

void buildTitle(UiBuilder& ui, SceneObject* root) {
    SceneObject* title = ui.node("CarTitle", tf(root), kTop, {0.0f, 20.0f}, {460.0f, 100.0f}, {0.5f, 0.0f});
    auto* car = title->addComponent<CarTitle>();
    car->nameText = ui.text(ui.node("Name", tf(title), kTop, {0.0f, 0.0f}, {460.0f, 56.0f}, {0.5f, 0.0f}), 46,
                            TextAnchor::MiddleCenter, kWhite, "", true);
    SceneObject* badge = ui.node("Locked", tf(title), kTop, {0.0f, 60.0f}, {200.0f, 36.0f}, {0.5f, 0.0f});
    ui.image(badge, "PanelRounded", glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
    icon(ui, "Lock", tf(badge), kLeft, {22.0f, 0.0f}, 26.0f, "IconLock");
    ui.term(ui.node("Label", tf(badge), kLeft, {42.0f, 0.0f}, {150.0f, 32.0f}, {0.0f, 0.5f}),
            "MAINMENU/LOCKED", 22, TextAnchor::MiddleLeft, kLockGold, true);
    // Hidden until CarTitle shows it, so the badge does not flash over a car that the player owns.
    badge->setActive(false);
    car->lockedBadge = badge;
}

void buildUnlock(UiBuilder& ui, SceneObject* root, ControlPanel& control) {
    // The panel reaches 200 to each side of the centre, and the car arrows begin at 218 (260 less
    // half of 84), so they stay usable beside it.
    SceneObject* panel = ui.node("Unlock", tf(root), kBottom, {0.0f, -82.0f}, {400.0f, 100.0f}, {0.5f, 1.0f});
    ui.image(panel, "PanelRounded", kPanel);
    icon(ui, "Lock", tf(panel), kLeft, {50.0f, 0.0f}, 56.0f, "IconLock");
    engine::Button* b =
        quietButton(ui, "BuyCar", tf(panel), kRight, {-150.0f, 0.0f}, {270.0f, 72.0f}, "Button", kButton);
    SceneObject* o = &b->sceneObject();
    auto* buy = o->addComponent<BuyCarButton>();
    ui.term(ui.node("Label", tf(o), kTop, {0.0f, 2.0f}, {250.0f, 24.0f}, {0.5f, 0.0f}), "MAINMENU/UNLOCK", 18,
            TextAnchor::MiddleCenter, kWhite, true);
    // One price (cash or diamonds), or both side by side.
    SceneObject* cash = ui.node("Cash", tf(o), kBottom, {0.0f, -4.0f}, {250.0f, 42.0f}, {0.5f, 1.0f});
    icon(ui, "Icon", tf(cash), kLeft, {70.0f, 0.0f}, 30.0f, "IconCash");
    SceneObject* dia = ui.node("Diamonds", tf(o), kBottom, {0.0f, -4.0f}, {250.0f, 42.0f}, {0.5f, 1.0f});
    icon(ui, "Icon", tf(dia), kLeft, {70.0f, 0.0f}, 30.0f, "IconDiamond", kDiamond);
    SceneObject* both = ui.node("Both", tf(o), kBottom, {0.0f, -4.0f}, {250.0f, 42.0f}, {0.5f, 1.0f});
    icon(ui, "CashIcon", tf(both), kLeft, {18.0f, 0.0f}, 28.0f, "IconCash");
    icon(ui, "DiamondIcon", tf(both), kLeft, {150.0f, 0.0f}, 28.0f, "IconDiamond", kDiamond);
    // The single price hangs on the button itself, not on the cash or diamond group, so one text
    // serves both cases. The two texts of the double price hang on their group and appear and
    // vanish with it.
    buy->priceText = ui.text(ui.node("Price", tf(o), kBottom, {20.0f, -4.0f}, {160.0f, 42.0f}, {0.5f, 1.0f}),
                             28, TextAnchor::MiddleLeft, kAccent, "", true);
    buy->priceTextL =
        ui.text(ui.node("PriceL", tf(both), kLeft, {36.0f, 0.0f}, {100.0f, 42.0f}, {0.0f, 0.5f}), 26,
                TextAnchor::MiddleLeft, kAccent, "", true);
    buy->priceTextR =
        ui.text(ui.node("PriceR", tf(both), kLeft, {168.0f, 0.0f}, {80.0f, 42.0f}, {0.0f, 0.5f}), 26,
                TextAnchor::MiddleLeft, kDiamond, "", true);
    buy->icocash = cash;
    buy->icodia = dia;
    buy->icocashdiaboth = both;
    for (SceneObject* s : {cash, dia, both}) {
        s->setActive(false);
    }
    panel->setActive(false);
    control.unlockPanel = panel;
}

// One drop-down frame at the right, left of the toggle column.
SceneObject* dropFrame(UiBuilder& ui, SceneObject* parent, const char* name, vec2 size, const char* title) {
    // The frame's right edge is 172 from the screen's. The toggles are centred at 84 and 150 wide,
    // so they reach to 159 and leave a gap of 13. All frames share this place and would overlap if
    // two were open.
    SceneObject* frame = ui.node(name, tf(parent), kRight, {-172.0f, -10.0f}, size, {1.0f, 0.5f});
    // The frame catches pointers, so a touch between its slots does not fall through to what lies
    // behind.
    ui.image(frame, "PanelRounded", kPanel, true);
    ui.term(ui.node("Title", tf(frame), kTop, {0.0f, 10.0f}, {size.x - 30.0f, 30.0f}, {0.5f, 0.0f}), title,
            22, TextAnchor::MiddleCenter, kCaption, true);
    frame->setActive(false);
    return frame;
}

void buildUpgrades(UiBuilder& ui, SceneObject* frame) {
    auto* panel = frame->addComponent<UpgradePanelNew>();
    // As in buildSpecs, a table of field addresses lets one loop fill the panel. Here it also
    // carries the upgrade type that ties a button to its row.
    struct Row {
        const char* name;
        const char* term;
        const char* sprite;
        UPGRADE_TYPE type;
        engine::Text** price;
        engine::Text** increment;
        engine::Button** button;
    } rows[] = {
        {"Speed", "MAINMENU/SPEED", "IconUpgradeSpeed", UPGRADE_TYPE::SPEED, &panel->txtSpeedUpgradePrice,
         &panel->txtSpeedIncrement, &panel->btnSpeedUpgrade},
        {"Handling", "MAINMENU/HANDLING", "IconUpgradeHandling", UPGRADE_TYPE::HANDLING,
         &panel->txtHandlingUpgradePrice, &panel->txtHandlingIncrement, &panel->btnHandlingUpgrade},
        {"Braking", "MAINMENU/BRAKING", "IconUpgradeBraking", UPGRADE_TYPE::BRAKING,
         &panel->txtBrakingUpgradePrice, &panel->txtBrakingIncrement, &panel->btnBrakingUpgrade},
    };
    float y = 50.0f;
    for (const Row& row : rows) {
        // Rows start at 50, 122 and 194 and are 64 high, so the last ends at 258 in the 276 high
        // frame. A fourth row needs a taller frame in buildScreen.
        SceneObject* line = ui.node(row.name, tf(frame), kTop, {0.0f, y}, {430.0f, 64.0f}, {0.5f, 0.0f});
        icon(ui, "Icon", tf(line), kLeft, {28.0f, 0.0f}, 44.0f, row.sprite, kAccent);
        ui.term(ui.node("Caption", tf(line), kLeft, {58.0f, -10.0f}, {160.0f, 28.0f}, {0.0f, 0.5f}), row.term,
                20, TextAnchor::MiddleLeft, kWhite, true);
        SceneObject* points =
            ui.node("Points", tf(line), kLeft, {58.0f, 14.0f}, {160.0f, 24.0f}, {0.0f, 0.5f});
        ui.text(ui.node("Plus", tf(points), kLeft, {0.0f, 0.0f}, {16.0f, 24.0f}, {0.0f, 0.5f}), 18,
                TextAnchor::MiddleLeft, kHitPoints, "+", true);
        *row.increment =
            ui.text(ui.node("Value", tf(points), kLeft, {14.0f, 0.0f}, {60.0f, 24.0f}, {0.0f, 0.5f}), 18,
                    TextAnchor::MiddleLeft, kHitPoints, "", true);
        engine::Button* b =
            quietButton(ui, "Upgrade", tf(line), kRight, {-90.0f, 0.0f}, {180.0f, 56.0f}, "Button", kButton);
        // The same component as in the upgrade slot template, but on a narrower button built in
        // place, with a fixed cash icon instead of a picture chosen later.
        auto* upgrade = b->sceneObject().addComponent<UpgradeButton>();
        upgrade->overlayImage = b->sceneObject().getComponent<engine::Image>();
        upgrade->mainImage = icon(ui, "Icon", tf(&b->sceneObject()), kLeft, {26.0f, 0.0f}, 28.0f, "IconCash");
        upgrade->upgradePrice = ui.text(
            ui.node("Price", tf(&b->sceneObject()), kLeft, {46.0f, 0.0f}, {128.0f, 44.0f}, {0.0f, 0.5f}), 24,
            TextAnchor::MiddleLeft, kWhite, "", true);
        upgrade->upgradeFullImage =
            icon(ui, "Full", tf(&b->sceneObject()), kRight, {-18.0f, 0.0f}, 24.0f, "IconCheck", kAccent);
        upgrade->upgradeFullImage->sceneObject().setActive(false);
        // Called last, when the images and the price text are already in place, so the component
        // can use them.
        upgrade->initializeButton(UiObject(row.type));
        *row.price = upgrade->upgradePrice;
        *row.button = b;
        y += 72.0f;
    }
}

// Both sprite parameters refer to the same object. The reference serves the building itself; the
// shared pointer is for callbacks that live on after it.
SceneObject* buildScreen(engine::Runtime& r, HudSprites& sprites, const std::shared_ptr<HudSprites>& shared) {
    UiBuilder ui(r, sprites);
    SceneObject* root = ui.stretch(kGarageScreenTemplate, nullptr);
    auto* layout = root->addComponent<GarageScreenLayout>();
    auto* control = root->addComponent<ControlPanel>();
    control->panelType = PANEL_TYPE::MISC;
    control->panel = root;

    layout->settings = ui.button("Settings", tf(root), kTopLeft, {56.0f, 50.0f}, {68.0f, 68.0f}, nullptr,
                                 "IconSettings", kButtonQuiet);
    buildTitle(ui, root);
    buildSpecs(ui, root);

    layout->prevCar =
        ui.button("PrevCar", tf(root), kBottom, {-260.0f, -130.0f}, {84.0f, 84.0f}, nullptr, "ArrowLeft");
    layout->nextCar =
        ui.button("NextCar", tf(root), kBottom, {260.0f, -130.0f}, {84.0f, 84.0f}, nullptr, "ArrowRight");
    control->prevCarButton = layout->prevCar;
    control->nextCarButton = layout->nextCar;
    // Relies on UiBuilder::button giving its glyph the name Icon. The result of find is used
    // directly, so a rename there has to be matched here and at the play button below.
    control->prevCarButtonImage =
        layout->prevCar->sceneObject().transform().find("Icon")->sceneObject().getComponent<engine::Image>();
    control->nextCarButtonImage =
        layout->nextCar->sceneObject().transform().find("Icon")->sceneObject().getComponent<engine::Image>();
    control->availableColor = kWhite;
    control->unavailableColor = glm::vec4(0.5f, 0.5f, 0.5f, 0.5f);

    // What an owned car offers: the drop-downs to dress and tune it.
    SceneObject* navigation = ui.stretch("Navigation", tf(root));
    control->navigationPanel = navigation;
    auto* drops = navigation->addComponent<ToggleGarageDropPanel>();
    // Holds its own share of the sprite source, because the wheels panel calls it after this
    // function has returned.
    const auto sprite = [shared](std::string_view name) { return shared->get(name); };

    SceneObject* paint = dropFrame(ui, navigation, "PaintDrop", {410.0f, 210.0f}, "MAINMENU/PAINT");
    auto* paints = paint->addComponent<PaintPanel>();
    paints->panelType = PANEL_TYPE::PAINT;
    paints->useSpawnButtons = paints->useUpdateLockedButton = true;
    // Sized for the paint slots: five of 64 at steps of 76 from x 18 end at 386, inside the 410
    // wide frame.
    paints->slotGrid = {{18.0f, 50.0f}, {76.0f, 76.0f}, 5};
    SceneObject* wheel = dropFrame(ui, navigation, "WheelsDrop", {290.0f, 230.0f}, "MAINMENU/WHEELS");
    auto* wheels = wheel->addComponent<WheelsPanel>();
    wheels->panelType = PANEL_TYPE::WHEELS;
    wheels->useSpawnButtons = wheels->useUpdateLockedButton = true;
    wheels->slotGrid = {{16.0f, 50.0f}, {88.0f, 88.0f}, 3};
    wheels->sprites = sprite;
    SceneObject* upgrade = dropFrame(ui, navigation, "UpgradesDrop", {460.0f, 276.0f}, "MAINMENU/UPGRADES");
    buildUpgrades(ui, upgrade);
    drops->paint = paint;
    drops->wheel = wheel;
    drops->upgrades = upgrade;

    struct Toggle {
        const char* name;
        const char* caption;
        float y;
        ToggleSpriteSwap** swap;
        // A member function pointer, so the toggles differ only in their table entry and share one
        // listener below.
        void (ToggleGarageDropPanel::*open)();
    } toggles[] = {
        {"PaintToggle", "MAINMENU/PAINT", -90.0f, &drops->togglePaint, &ToggleGarageDropPanel::TogglePaint},
        {"WheelsToggle", "MAINMENU/WHEELS", -10.0f, &drops->toggleWheel,
         &ToggleGarageDropPanel::ToggleWheels},
        {"UpgradesToggle", "MAINMENU/UPGRADES", 70.0f, &drops->toggleUpgrade,
         &ToggleGarageDropPanel::ToggleUpgrades},
    };
    for (const Toggle& t : toggles) {
        // The toggles are 80 apart and 64 high, which leaves gaps of 16. The middle one is at -10,
        // the same height as the centre of the drop frames.
        engine::Button* b = ui.button(t.name, tf(navigation), kRight, {-84.0f, t.y}, {150.0f, 64.0f},
                                      t.caption, nullptr, kButton);
        b->sceneObject().getComponent<engine::Image>()->setSprite(sprites.get("ButtonOutline"));
        // The builder would give a 64 high button a font of 26; 22 leaves more room for the
        // captions in 150 units of width.
        if (engine::Transform* label = b->sceneObject().transform().find("Label")) {
            label->sceneObject().getComponent<engine::Text>()->setFontSize(22);
        }
        b->setPressedSprite(sprites.get("Button"));
        *t.swap = b->sceneObject().addComponent<ToggleSpriteSwap>();
        // The method pointer is copied into the listener, because the table it comes from is gone
        // once this function returns. The panel pointer stays usable, since the panel belongs to
        // the layer that holds the button.
        b->onClick.addListener([drops, open = t.open] { (drops->*open)(); });
    }

    layout->play = ui.button("Play", tf(root), kBottomRight, {-150.0f, -130.0f}, {240.0f, 84.0f},
                             "MAINMENU/PLAY", "IconPlay");
    control->playButton = layout->play;
    // Its glyph shows whether the car can race (white) or not (grey).
    control->playButtonImage =
        layout->play->sceneObject().transform().find("Icon")->sceneObject().getComponent<engine::Image>();

    // Where play stands while the shown paint or wheel set is locked.
    engine::Button* buy = quietButton(ui, "Buy", tf(root), kBottomRight, {-150.0f, -130.0f}, {240.0f, 84.0f},
                                      "Button", kAccent);
    buy->sceneObject().addComponent<BuyButton>();
    ui.term(ui.node("Label", tf(&buy->sceneObject()), kLeft, {20.0f, 0.0f}, {110.0f, 50.0f}, {0.0f, 0.5f}),
            "MAINMENU/BUY", 32, TextAnchor::MiddleLeft, kPanel, true);
    icon(ui, "Icon", tf(&buy->sceneObject()), kRight, {-130.0f, 0.0f}, 34.0f, "IconCash");
    control->txtUnlockPrice = ui.text(
        ui.node("Price", tf(&buy->sceneObject()), kRight, {-10.0f, 0.0f}, {104.0f, 50.0f}, {1.0f, 0.5f}), 30,
        TextAnchor::MiddleLeft, kPanel, "", true);
    buy->sceneObject().setActive(false);
    control->buyButton = buy;

    buildUnlock(ui, root, *control);

    // The developer's cheat: over the cash counter, only with --dev.
    SceneObject* dev = r.createObject("DevTools", tf(root));
    dev->addComponent<engine::RectTransform>();
    dev->addComponent<EditorOnly>();
    SceneObject* cheat = ui.node("Cheat", tf(dev), kTopRight, {-24.0f, 18.0f}, {420.0f, 56.0f}, {1.0f, 0.0f});
    // Fully transparent yet catching pointers: the image is there only to give the cheat an area
    // that can be touched.
    ui.image(cheat, nullptr, glm::vec4(0.0f), true);
    cheat->addComponent<HiddenCheat>();
    return root;
}

} // namespace

void registerGarageLayouts(engine::Runtime& runtime) {
    // Each screen and slot closure holds a share, so the sprites live as long as any of these
    // templates and are not loaded anew for every slot.
    auto sprites = std::make_shared<HudSprites>();
    runtime.registerTemplate(kGarageScreenTemplate,
                             [sprites](engine::Runtime& r) { return buildScreen(r, *sprites, sprites); });
    runtime.registerTemplate(kPaintSlotButtonTemplate, [sprites](engine::Runtime& r) {
        UiBuilder ui(r, *sprites);
        return buildPaintSlot(ui);
    });
    runtime.registerTemplate(kWheelSlotButtonTemplate, [sprites](engine::Runtime& r) {
        UiBuilder ui(r, *sprites);
        return buildWheelSlot(ui);
    });
    runtime.registerTemplate(kUpgradeButtonTemplate, [sprites](engine::Runtime& r) {
        UiBuilder ui(r, *sprites);
        return buildUpgradeSlot(ui);
    });
    auto floor = std::shared_ptr<const engine::Mesh>();
    auto table = std::shared_ptr<const engine::Mesh>();
    // The closure keeps both meshes and is mutable so that its first call can fill them. Later
    // showrooms reuse them. Testing the floor alone is enough, because the two are set together.
    runtime.registerTemplate(kShowroomTemplate, [floor, table](engine::Runtime& r) mutable {
        if (!floor) {
            floor = floorMesh();
            table = turntableMesh();
        }
        return buildShowroom(r, floor, table);
    });
}

SceneObject* buildGarageScreen(engine::Runtime& r, MenuScreensLayout& menus) {
    // Covers the whole function, so the button listeners are attached before the scope ends.
    engine::Runtime::BuildScope scope(r);
    SceneObject* showroom = r.instantiate(kShowroomTemplate);
    GarageMaster* master = nullptr;
    // Both the showroom and its layout component may be absent. The screen is still built then,
    // and only the splash link is skipped.
    if (auto* room = showroom ? showroom->getComponent<ShowroomLayout>() : nullptr) {
        master = room->master;
        if (master && menus.splash) {
            master->splashPanel = menus.splash; // no camera turns while the splash shows
        }
    }
    SceneObject* screen = r.instantiate(kGarageScreenTemplate, menus.garageLayer);
    auto* layout = screen ? screen->getComponent<GarageScreenLayout>() : nullptr;
    // Without the layout there are no buttons to connect, so the function logs the problem and
    // returns early. The result may then be null or a screen whose buttons are not linked to the
    // menus.
    if (!layout) {
        engine::Log::error("The garage screen could not be built");
        return screen;
    }
    // The listeners keep this pointer, so the menus object must outlive the screen's buttons.
    MenuScreensLayout* m = &menus;
    auto* tracking = layout->play->sceneObject().addComponent<AnalyticsHelper>();
    layout->play->onClick.addListener([m, tracking] {
        // Tracking comes before the panel opens, so the press is counted whatever the player picks
        // next.
        tracking->TrackGaragePlay();
        m->openGameTypePanel();
    });
    layout->settings->onClick.addListener([m] { m->openSettings(); });
    layout->prevCar->onClick.addListener([m] {
        // The master is read from the menus at the moment of the click, not taken from the
        // showroom above, so a later change there is picked up. With no master the arrows do
        // nothing.
        if (m->master) {
            m->master->switchCar(-1);
        }
    });
    layout->nextCar->onClick.addListener([m] {
        if (m->master) {
            m->master->switchCar(+1);
        }
    });
    return screen;
}

} // namespace velkora
