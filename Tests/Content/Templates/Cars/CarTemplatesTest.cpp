/*
 * Registers the car templates in a bare runtime and compares them with the shipped catalogue, so
 * that names in the data lead to prototypes with the parts the garage and race code need. Cars are
 * checked in depth for anchors, body, stop lights and collider, while wheels need their component
 * and paints a matching colour. The last test covers the opposite direction, with colours flowing
 * from the templates into a catalogue container.
 */
#include "Content/Templates/Cars/CarTemplates.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Services/Services.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/GarageSystem/GarageCar.h"
#include "Source/GarageSystem/GaragePaint.h"
#include "Source/GarageSystem/GarageWheel.h"
#include "Source/Vehicles/CarLights.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace velkora;

namespace {

// Parses the file directly instead of going through DataAssets, so built-in fallbacks cannot hide
// a missing entry. A missing or malformed file makes the parser throw.
nlohmann::json shippedCatalogue() {
    std::ifstream in(engine::Services::contentFolder() / "Data" / "CarsCatalogue.json");
    return nlohmann::json::parse(in);
}

TEST(CarTemplatesTest, EveryCatalogueEntryHasItsTemplate) {
    engine::Runtime rt;
    registerCarTemplates(rt);
    const nlohmann::json catalogue = shippedCatalogue();
    for (const auto& car : catalogue.at("cars")) {
        const std::string name = car.at("garageCarTemplate");
        // Has to hold before the prototype is fetched and dereferenced below.
        ASSERT_TRUE(rt.hasTemplate(name)) << name;
        const engine::SceneObject* proto = rt.prototype(name);
        EXPECT_EQ(proto->name(), name);
        const auto* garageCar = proto->getComponent<GarageCar>();
        ASSERT_NE(garageCar, nullptr) << name;
        const WheelsAnchors& a = garageCar->wheelsAnchors;
        for (auto [anchor, node] : {std::pair{a.anchorFL, "AnchorFL"}, std::pair{a.anchorFR, "AnchorFR"},
                                    std::pair{a.anchorRL, "AnchorRL"}, std::pair{a.anchorRR, "AnchorRR"}}) {
            // Compares pointers: the component must refer to the node inside this same prototype,
            // not to an equal-looking one elsewhere.
            EXPECT_EQ(anchor, proto->transform().find(node)) << name << " " << node;
        }
        // Comparing front with rear catches anchors swapped along z, and the sign of x below
        // catches a mirrored pair.
        EXPECT_GT(a.anchorFL->localPosition().z, a.anchorRL->localPosition().z) << name << ": front is +z";
        EXPECT_LT(a.anchorFL->localPosition().x, 0.0f) << name << ": left is -x";
        EXPECT_EQ(garageCar->partsParentTransform, proto->transform().find("Body")) << name;
        const auto* lights = proto->getComponent<CarLights>();
        ASSERT_NE(lights, nullptr) << name;
        // The lights component can exist without its stop light object being assigned, and the
        // next lines dereference it.
        ASSERT_NE(lights->carStopLights, nullptr);
        // Expects one child for each side of the car.
        EXPECT_EQ(lights->carStopLights->transform().childCount(), 2) << name;
        EXPECT_FALSE(lights->carStopLights->activeSelf()) << name << ": lit only while braking";
        const auto* box = proto->getComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << name;
        EXPECT_GT(box->size().z, 3.0f) << name << ": a car-sized box";
        // A trigger would only report overlaps and let other bodies pass through.
        EXPECT_FALSE(box->isTrigger());
    }
    for (const auto& wheel : catalogue.at("wheels")) {
        const std::string name = wheel.at("garageWheelTemplate");
        ASSERT_TRUE(rt.hasTemplate(name)) << name;
        EXPECT_NE(rt.prototype(name)->getComponent<GarageWheel>(), nullptr) << name;
    }
    for (const auto& paint : catalogue.at("paints")) {
        const std::string name = paint.at("garagePaintTemplate");
        ASSERT_TRUE(rt.hasTemplate(name)) << name;
        const auto color = GaragePaint::templateColor(rt, name);
        ASSERT_TRUE(color) << name;
        const std::vector<float> c = paint.at("garagePaintColor");
        // The comparison is exact, so the template must use the same decimal values as the file. A
        // rounded copy fails.
        EXPECT_EQ(*color, glm::vec4(c[0], c[1], c[2], c[3]))
            << name << ": the template and the catalogue agree";
    }
    rt.shutdown();
}

TEST(CarTemplatesTest, TheCatalogueTakesPaintColoursFromTheTemplates) {
    engine::Runtime rt;
    registerCarTemplates(rt);
    CarsResourcesContainer cars;
    // Both slots start with zero colours, so a match afterwards can only come from the templates.
    cars.paintDataSlots = {PaintDataSlot{"a", {"PaintLime", glm::vec4(0.0f)}, {}, 0},
                           PaintDataSlot{"b", {"PaintGold", glm::vec4(0.0f)}, {}, 0}};
    // Connecting comes first, and updateColorSlots then writes the colours into the slots.
    connectPaintColors(cars);
    cars.updateColorSlots();
    EXPECT_EQ(cars.paintDataSlots[0].paintObject.garagePaintColor,
              *GaragePaint::templateColor(rt, "PaintLime"));
    EXPECT_EQ(cars.paintDataSlots[1].paintObject.garagePaintColor,
              *GaragePaint::templateColor(rt, "PaintGold"));

    cars.paintDataSlots.push_back(PaintDataSlot{"c", {"PaintUnknown", glm::vec4(0.5f)}, {}, 0});
    // A value different from PaintLime's makes a partial update visible: if slot 0 were refreshed
    // before the unknown name was found, 0.25 would be gone.
    cars.paintDataSlots[0].paintObject.garagePaintColor = glm::vec4(0.25f);
    cars.updateColorSlots();
    EXPECT_EQ(cars.paintDataSlots[0].paintObject.garagePaintColor, glm::vec4(0.25f))
        << "one paint without a readable template leaves every colour as it is";
    rt.shutdown();
}

} // namespace
