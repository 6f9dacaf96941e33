/*
 * Fills the game's data containers from JSON files, checking every value on the way. loadFile
 * picks the apply function for its container; loadAndApply reads and parses the file, hands the
 * document to that function and logs whatever problem comes back. The parse functions read fields
 * through Obj and the converters, which throw AssetError with the path of the faulty field at the
 * first problem. applyChecked turns that into a message, where an empty string means success. It
 * parses into a scratch container before the real one, so the parse functions may write members as
 * they go.
 */
#include "Source/DataControl/DataAssetLoader.h"

#include "Engine/Core/Log.h"
#include "Engine/Storage/AtomicFile.h"
#include "Engine/Storage/PreferenceStore.h"
#include "Source/DataControl/AudioDataContainer.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/DataControl/TrafficResourcesContainer.h"
#include "Source/DataControl/UiDataContainer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace velkora {

namespace {

using nlohmann::json;

// The first problem found in a document; thrown inside this file only.
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown out of the parser's callback in parseJson. It isn't derived from json::exception, so it
// gets its own catch and its own message.
struct TooDeep {};

// Builds messages such as "cars[2].price: missing"; an empty path stands for the root. Being
// noreturn, it lets the converters end in a call to it without a return value.
[[noreturn]] void fail(const std::string& path, const std::string& what) {
    throw AssetError((path.empty() ? std::string("the document") : path) + ": " + what);
}

// A value as the message shows it, cut short.
std::string shown(const json& v) {
    std::string text = v.dump();
    // 37 characters plus the three dots make 40, so a shortened text is no longer than the longest
    // one shown whole.
    if (text.size() > 40) {
        text = text.substr(0, 37) + "...";
    }
    return text;
}

// The root has an empty path, so its fields get no leading dot: "cars" at the top, then
// "cars[0].price" further down.
std::string child(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string item(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// A JSON object under reading: remembers which fields were read so that unknown ones can be
// reported at the end.
class Obj {
public:
    // Keeps a reference to the JSON value, so the document must outlive the reader. The failure
    // message uses path_ because the parameter has been moved from by then.
    Obj(const json& j, std::string path) : j_(j), path_(std::move(path)) {
        if (!j.is_object()) {
            fail(path_, "expected an object, got " + shown(j));
        }
    }

    // Marks the key as known even when it is absent, which is how optional fields get past finish.
    // The returned pointer leads into the document and is null for an absent field.
    const json* find(const std::string& key) {
        seen_.insert(key);
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    // For required fields: an absent one ends the parse with its full path.
    const json& need(const std::string& key) {
        const json* v = find(key);
        if (!v) {
            fail(at(key), "missing");
        }
        return *v;
    }
    std::string at(const std::string& key) const { return child(path_, key); }

    // Every field of the object must have been read.
    void finish() const {
        // Call it after the last find or need, or fields not yet read would be reported as
        // unknown. It catches misspelled optional fields: "tiltdelay" in the settings fails here,
        // where otherwise tiltDelay would silently keep its old value.
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            if (!seen_.count(it.key())) {
                fail(at(it.key()), "unknown field");
            }
        }
    }

private:
    const json& j_;
    std::string path_;
    std::set<std::string> seen_;
};

// Accepts whole numbers from 0 to max, both ends included. With max 65535, 70000 and -1 fail, and
// so does 5.0, because JSON numbers with a fraction part are stored as floating point.
uint64_t toUnsigned(const json& v, const std::string& path, uint64_t max) {
    // Parsed text holds non-negative integers as unsigned, documents built in code as signed.
    if (v.is_number_unsigned() && v.get<uint64_t>() <= max) {
        return v.get<uint64_t>();
    }
    // The sign is tested before the cast, since a negative number cast to unsigned would turn into
    // a huge positive one.
    if (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() >= 0 &&
        static_cast<uint64_t>(v.get<int64_t>()) <= max) {
        return static_cast<uint64_t>(v.get<int64_t>());
    }
    fail(path, "expected an integer in 0.." + std::to_string(max) + ", got " + shown(v));
}

// Both limits are included. An unsigned value too large for int64_t is cut to the int64_t maximum,
// where a plain cast could make it negative. The callers' limits are no higher than 2147483647, so
// such a value still fails the range check.
int64_t toInteger(const json& v, const std::string& path, int64_t min, int64_t max) {
    if (v.is_number_integer()) {
        const int64_t n = v.is_number_unsigned()
                              ? static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(),
                                                                        std::numeric_limits<int64_t>::max()))
                              : v.get<int64_t>();
        if (n >= min && n <= max) {
            return n;
        }
    }
    fail(path,
         "expected an integer in " + std::to_string(min) + ".." + std::to_string(max) + ", got " + shown(v));
}

// Both limits are included. The lowest and highest float used as limits mean that the side is
// open.
float toFloat(const json& v, const std::string& path, float min, float max) {
    if (v.is_number()) {
        // Narrowed only when the float can hold it: beyond its range the cast would give infinity.
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
            fail(path, shown(v) + " is beyond the range of a float (about -3.4e38 to 3.4e38)");
        }
        // The range is checked after narrowing, so that a document can give a limit exactly. As a
        // double, 0.001 lies just below 0.001f and would be refused; narrowed, the two are equal.
        const float f = static_cast<float>(d);
        if (f >= min && f <= max) {
            return f;
        }
    }
    std::string range = "a number";
    // Reached for a wrong kind as well as for a value out of range. A field without limits is
    // described as "a number" alone; one with a minimum but no maximum gets a range ending in
    // "..inf".
    const bool bounded =
        min > std::numeric_limits<float>::lowest() || max < std::numeric_limits<float>::max();
    if (bounded) {
        range +=
            " in " +
            (min > std::numeric_limits<float>::lowest() ? engine::PreferenceStore::formatFloat(min)
                                                        : "-inf") +
            ".." +
            (max < std::numeric_limits<float>::max() ? engine::PreferenceStore::formatFloat(max) : "inf");
    }
    fail(path, "expected " + range + ", got " + shown(v));
}

bool toBool(const json& v, const std::string& path) {
    if (!v.is_boolean()) {
        fail(path, "expected true or false, got " + shown(v));
    }
    return v.get<bool>();
}

// With allowEmpty false an empty string is a fault, as for template names, which items are looked
// up by. Fields that may stay unset pass true.
std::string toString(const json& v, const std::string& path, bool allowEmpty) {
    if (!v.is_string()) {
        fail(path, "expected a string, got " + shown(v));
    }
    std::string s = v.get<std::string>();
    if (s.empty() && !allowEmpty) {
        fail(path, "must not be empty");
    }
    return s;
}

// Returns the same value it was given, now known to be an array with minCount to maxCount entries,
// both included. Callers can index up to minCount without further checks.
const json& toArray(const json& v, const std::string& path, size_t minCount, size_t maxCount) {
    if (!v.is_array()) {
        fail(path, "expected an array, got " + shown(v));
    }
    if (v.size() < minCount || v.size() > maxCount) {
        fail(path, "expected " + std::to_string(minCount) + " to " + std::to_string(maxCount) +
                       " entries, got " + std::to_string(v.size()));
    }
    return v;
}

// The entries themselves may not be empty strings, even where minCount 0 allows an empty list. A
// faulty entry is reported by its index, counted from 0.
std::vector<std::string> toNameList(const json& v, const std::string& path, size_t minCount,
                                    size_t maxCount) {
    const json& a = toArray(v, path, minCount, maxCount);
    std::vector<std::string> out;
    for (size_t i = 0; i < a.size(); ++i) {
        out.push_back(toString(a[i], item(path, i), false));
    }
    return out;
}

// Needs exactly four numbers from 0 to 1, stored in the order they are written; a colour given
// with three numbers is refused, not completed.
glm::vec4 toColor(const json& v, const std::string& path) {
    const json& a = toArray(v, path, 4, 4);
    glm::vec4 c;
    for (int i = 0; i < 4; ++i) {
        c[i] = toFloat(a[static_cast<size_t>(i)], item(path, static_cast<size_t>(i)), 0.0f, 1.0f);
    }
    return c;
}

// Compares names exactly, including case. N is deduced from the braced list at the call, so a
// further enum value needs just one more pair there.
template <class Enum, size_t N>
Enum toEnum(const json& v, const std::string& path, const std::pair<const char*, Enum> (&names)[N]) {
    if (v.is_string()) {
        for (const auto& [name, value] : names) {
            if (v.get<std::string>() == name) {
                return value;
            }
        }
    }
    // A value that isn't a string and a string that matches no name both end here. For the game
    // type the message lists "ONE_WAY" or "TWO_WAYS" as the accepted names.
    std::string expected;
    for (const auto& [name, value] : names) {
        expected += (expected.empty() ? "\"" : " or \"") + std::string(name) + "\"";
    }
    fail(path, "expected " + expected + ", got " + shown(v));
}

// Reports the later of two equal names: for A, B, A the fault is at index 2.
void requireUnique(const std::vector<std::string>& names, const std::string& path, const char* what) {
    std::set<std::string> seen;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!seen.insert(names[i]).second) {
            fail(item(path, i), std::string("the ") + what + " '" + names[i] + "' is used twice");
        }
    }
}

// Applies `parse` to a scratch container first, so a document with a problem changes nothing.
template <class Container, class Parse>
std::string applyChecked(const json& document, Container& target, Parse&& parse) {
    try {
        // The scratch takes the writes of a parse that stops halfway. parseGameData, for one, may
        // have stored several fields before it meets a bad one.
        Container scratch;
        parse(document, scratch);
    } catch (const AssetError& e) {
        return e.what();
    } catch (const json::exception& e) {
        // The checks above read every value by its kind, so this is a gap in them, not the
        // document's fault alone; it still must not end the game.
        return std::string("unexpected content: ") + e.what();
    }
    // Runs the same parse again on the real container, reached only when the scratch run went
    // through.
    parse(document, target);
    return {};
}

// ---- car catalogue ----

constexpr size_t kMaxSlots = 255; // the garage counts slots in 8 bits

// The range check comes before the cast, so no digits are lost: 65535 is the largest value
// accepted, and 65536 fails instead of becoming 0.
uint16_t u16(Obj& o, const char* key) {
    return static_cast<uint16_t>(toUnsigned(o.need(key), o.at(key), 65535));
}
uint32_t u32(Obj& o, const char* key) {
    return static_cast<uint32_t>(toUnsigned(o.need(key), o.at(key), std::numeric_limits<uint32_t>::max()));
}
// An absent flag counts as false, but one that is present must be true or false; 0 or "false" is
// refused.
bool optionalFlag(Obj& o, const char* key) {
    const json* v = o.find(key);
    return v ? toBool(*v, o.at(key)) : false;
}

// The default may equal the limit, which leaves nothing to upgrade. The fault is reported at the
// default's field, for example "cars[1].speedDefaultVal: is 300, above speedLimitVal 250".
void checkTrack(Obj& o, const char* defaultKey, uint16_t defaultVal, const char* limitKey,
                uint16_t limitVal) {
    if (defaultVal > limitVal) {
        fail(o.at(defaultKey),
             "is " + std::to_string(defaultVal) + ", above " + limitKey + " " + std::to_string(limitVal));
    }
}

// Every field except isUnlocked is required. The returned slot already holds starting progress, so
// a catalogue without a save file can be used as it is.
CarDataSlot parseCar(const json& j, const std::string& path) {
    Obj o(j, path);
    CarDataSlot s;
    s.slotName = toString(o.need("slotName"), o.at("slotName"), false);
    s.carObject.garageCarTemplate = toString(o.need("garageCarTemplate"), o.at("garageCarTemplate"), false);
    PermanentCarData& d = s.carData;
    d.price = u32(o, "price");
    d.diaprice = u32(o, "diaprice");
    d.speedDefaultVal = u16(o, "speedDefaultVal");
    d.speedLimitVal = u16(o, "speedLimitVal");
    d.handlingDefaultVal = u16(o, "handlingDefaultVal");
    d.handlingLimitVal = u16(o, "handlingLimitVal");
    d.brakingDefaultVal = u16(o, "brakingDefaultVal");
    d.brakingLimitVal = u16(o, "brakingLimitVal");
    d.cruisespeed = u16(o, "cruisespeed");
    // At least 1, and no more than int can hold, so the cast keeps the value.
    d.maxhitpoints = static_cast<int>(
        toInteger(o.need("maxhitpoints"), o.at("maxhitpoints"), 1, std::numeric_limits<int32_t>::max()));
    checkTrack(o, "speedDefaultVal", d.speedDefaultVal, "speedLimitVal", d.speedLimitVal);
    checkTrack(o, "handlingDefaultVal", d.handlingDefaultVal, "handlingLimitVal", d.handlingLimitVal);
    checkTrack(o, "brakingDefaultVal", d.brakingDefaultVal, "brakingLimitVal", d.brakingLimitVal);
    // checkTrack alone would let a default of 0 and a limit of 0 through.
    if (d.speedLimitVal == 0) {
        fail(o.at("speedLimitVal"), "must be above 0: it is the car's top speed");
    }
    // Progress starts at the defaults, the same values that resetContainer restores.
    s.carSpecs = {d.speedDefaultVal, d.handlingDefaultVal, d.brakingDefaultVal,
                  optionalFlag(o, "isUnlocked")};
    // Has to follow optionalFlag, which is what makes isUnlocked a known field.
    o.finish();
    return s;
}

WheelDataSlot parseWheel(const json& j, const std::string& path) {
    Obj o(j, path);
    WheelDataSlot s;
    s.slotName = toString(o.need("slotName"), o.at("slotName"), false);
    s.wheelObject.garageWheelTemplate =
        toString(o.need("garageWheelTemplate"), o.at("garageWheelTemplate"), false);
    s.wheelObject.wheelIconSprite = toString(o.need("wheelIconSprite"), o.at("wheelIconSprite"), false);
    // A price of 0 is accepted; checkUnlockedItemsPrices in the car catalogue then unlocks the
    // item whatever isUnlocked says.
    s.wheelprice = u32(o, "wheelprice");
    s.wheelSpecs.isUnlocked = optionalFlag(o, "isUnlocked");
    o.finish();
    return s;
}

PaintDataSlot parsePaint(const json& j, const std::string& path) {
    Obj o(j, path);
    PaintDataSlot s;
    s.slotName = toString(o.need("slotName"), o.at("slotName"), false);
    s.paintObject.garagePaintTemplate =
        toString(o.need("garagePaintTemplate"), o.at("garagePaintTemplate"), false);
    // This colour is used until updateColorSlots finds a live colour for every paint template and
    // overwrites it.
    s.paintObject.garagePaintColor = toColor(o.need("garagePaintColor"), o.at("garagePaintColor"));
    s.paintprice = u32(o, "paintprice");
    s.paintSpecs.isUnlocked = optionalFlag(o, "isUnlocked");
    o.finish();
    return s;
}

// Reads one list of the catalogue. The list needs at least one entry, because entry 0 is the
// default item that parseCatalogue reads without checking. templateName tells where the slot type
// keeps its template name.
template <class Slot, class Parse, class Name>
std::vector<Slot> parseSlots(Obj& root, const char* key, Parse&& parse, Name&& templateName) {
    const json& a = toArray(root.need(key), root.at(key), 1, kMaxSlots);
    std::vector<Slot> out;
    std::vector<std::string> names;
    for (size_t i = 0; i < a.size(); ++i) {
        out.push_back(parse(a[i], item(root.at(key), i)));
        names.push_back(templateName(out.back()));
    }
    // The current choice refers to items by template name, so two slots with the same one could
    // not be told apart.
    requireUnique(names, root.at(key), "template");
    return out;
}

// A linear search is enough here, with lists of at most 255 names and three calls per catalogue.
void requireKnown(const std::string& name, const std::vector<std::string>& known, const std::string& path) {
    if (std::find(known.begin(), known.end(), name) == known.end()) {
        fail(path, "'" + name + "' names no item of the catalogue");
    }
}

// Works on local lists and hands them over at the end, so each check that can fail runs before the
// container is touched.
void parseCatalogue(const json& document, CarsResourcesContainer& c) {
    Obj root(document, "");
    auto cars = parseSlots<CarDataSlot>(root, "cars", parseCar,
                                        [](const CarDataSlot& s) { return s.carObject.garageCarTemplate; });
    auto wheels = parseSlots<WheelDataSlot>(
        root, "wheels", parseWheel, [](const WheelDataSlot& s) { return s.wheelObject.garageWheelTemplate; });
    auto paints = parseSlots<PaintDataSlot>(
        root, "paints", parsePaint, [](const PaintDataSlot& s) { return s.paintObject.garagePaintTemplate; });
    // The first choice, before the garage or a save file sets one: the default items.
    const PermanentCarData& d0 = cars[0].carData;
    VehicleCreatorModule creator(cars[0].carObject.garageCarTemplate,
                                 wheels[0].wheelObject.garageWheelTemplate,
                                 paints[0].paintObject.garagePaintTemplate, d0.speedDefaultVal,
                                 d0.handlingDefaultVal, d0.brakingDefaultVal);
    // The whole block is optional, but when it is there all six of its fields are required;
    // nothing is filled in from the default choice built above.
    if (const json* v = root.find("vehicleCreator")) {
        Obj o(*v, "vehicleCreator");
        creator.bodyResourceName = toString(o.need("bodyResourceName"), o.at("bodyResourceName"), false);
        creator.wheelResourceName = toString(o.need("wheelResourceName"), o.at("wheelResourceName"), false);
        creator.paintResourceName = toString(o.need("paintResourceName"), o.at("paintResourceName"), false);
        creator.speed = u16(o, "speed");
        creator.handling = u16(o, "handling");
        creator.braking = u16(o, "braking");
        o.finish();
        // One list is reused for the three checks, each time holding the names of one kind, so a
        // wheel template given as the body is refused. Using o after finish is fine, as at() only
        // builds a path.
        std::vector<std::string> names;
        for (const auto& s : cars) {
            names.push_back(s.carObject.garageCarTemplate);
        }
        requireKnown(creator.bodyResourceName, names, o.at("bodyResourceName"));
        names.clear();
        for (const auto& s : wheels) {
            names.push_back(s.wheelObject.garageWheelTemplate);
        }
        requireKnown(creator.wheelResourceName, names, o.at("wheelResourceName"));
        names.clear();
        for (const auto& s : paints) {
            names.push_back(s.paintObject.garagePaintTemplate);
        }
        requireKnown(creator.paintResourceName, names, o.at("paintResourceName"));
    }
    // Comes after the lookup of vehicleCreator, which marks that optional field as known.
    root.finish();
    c.carsDataSlots = std::move(cars);
    c.wheelsDataSlots = std::move(wheels);
    c.paintDataSlots = std::move(paints);
    c.vehicleCreator = std::move(creator);
}

// ---- tuning and resource lists ----

constexpr float kAny = std::numeric_limits<float>::max();

// Ties a JSON field to a member of the container through a pointer to member, so one loop can read
// all plain float settings. Both limits are included.
struct FloatField {
    const char* key;
    float GameDataContainer::*member;
    float min, max;
};

// A new float setting needs one row here. Small positive minimums, such as 0.001 for vehicleMass
// and 0.01 for spawnDelayTimer, keep zero and negative values out; -kAny and kAny leave a side
// open.
const FloatField kGameFloats[] = {
    {"wheelTurnAngle", &GameDataContainer::wheelTurnAngle, 0.0f, 90.0f},
    {"vehicleMass", &GameDataContainer::vehicleMass, 0.001f, kAny},
    {"yAxisSpawnOffset", &GameDataContainer::yAxisSpawnOffset, -kAny, kAny},
    {"forwardTiltAmount", &GameDataContainer::forwardTiltAmount, -kAny, kAny},
    {"sideTiltAmount", &GameDataContainer::sideTiltAmount, -kAny, kAny},
    {"tilesMoveSpeed", &GameDataContainer::tilesMoveSpeed, 0.0f, kAny},
    {"wheelRotationMultiplier", &GameDataContainer::wheelRotationMultiplier, -kAny, kAny},
    {"minSpeedMappedApplyVal", &GameDataContainer::minSpeedMappedApplyVal, -kAny, kAny},
    {"maxSpeedMappedApplyVal", &GameDataContainer::maxSpeedMappedApplyVal, -kAny, kAny},
    {"dropSpeedIntensity", &GameDataContainer::dropSpeedIntensity, 0.0f, kAny},
    {"translateSpeed", &GameDataContainer::translateSpeed, 0.0f, kAny},
    {"minHandlingMappedApplyVal", &GameDataContainer::minHandlingMappedApplyVal, -kAny, kAny},
    {"maxHandlingMappedApplyVal", &GameDataContainer::maxHandlingMappedApplyVal, -kAny, kAny},
    {"steerBodyTurnAngle", &GameDataContainer::steerBodyTurnAngle, -90.0f, 90.0f},
    {"minBrakingMappedApplyVal", &GameDataContainer::minBrakingMappedApplyVal, -kAny, kAny},
    {"maxBrakingMappedApplyVal", &GameDataContainer::maxBrakingMappedApplyVal, -kAny, kAny},
    {"brakingAmplifierValue", &GameDataContainer::brakingAmplifierValue, 0.0f, kAny},
    {"spawnDelayTimer", &GameDataContainer::spawnDelayTimer, 0.01f, kAny},
    {"startSpawnSpeed", &GameDataContainer::startSpawnSpeed, 0.0f, kAny},
};

// Every field is optional, and one that is absent leaves the container's value as it is, so an
// empty object is a valid document.
void parseGameData(const json& document, GameDataContainer& c) {
    Obj o(document, "");
    if (const json* v = o.find("gameType")) {
        c.gameType =
            toEnum(*v, o.at("gameType"),
                   {std::pair{"ONE_WAY", GAME_TYPE::ONE_WAY}, std::pair{"TWO_WAYS", GAME_TYPE::TWO_WAYS}});
    }
    if (const json* v = o.find("worldType")) {
        c.worldType =
            toEnum(*v, o.at("worldType"),
                   {std::pair{"WORLD_A", WORLD_TYPE::WORLD_A}, std::pair{"WORLD_B", WORLD_TYPE::WORLD_B}});
    }
    for (const FloatField& f : kGameFloats) {
        if (const json* v = o.find(f.key)) {
            c.*f.member = toFloat(*v, o.at(f.key), f.min, f.max);
        }
    }
    // 1 + 2 + ... + 22 is 253, which still fits in 8 bits; with 23 gears the sum would be 276.
    if (const json* v = o.find("gearsRatios")) {
        // The gearbox sums 1..n in 8 bits, so n is at most 22.
        const json& a = toArray(*v, o.at("gearsRatios"), 1, 22);
        // Collected apart from the container, so the new list replaces the old one whole and is
        // not added to it. Ratios must be at least 0.001, which rules out zero.
        std::vector<float> ratios;
        for (size_t i = 0; i < a.size(); ++i) {
            ratios.push_back(toFloat(a[i], item(o.at("gearsRatios"), i), 0.001f, kAny));
        }
        c.gearsRatios = std::move(ratios);
    }
    if (const json* v = o.find("tilesPoolSize")) {
        // 1 to 255 is what uint8_t can hold without zero, so the cast keeps the value and the pool
        // has at least one tile.
        c.tilesPoolSize = static_cast<uint8_t>(toInteger(*v, o.at("tilesPoolSize"), 1, 255));
    }
    // When a tile list is given it must name at least one template; leaving the field out keeps
    // the current list.
    if (const json* v = o.find("tilesWorldA_Templates")) {
        c.tilesWorldA_Templates = toNameList(*v, o.at("tilesWorldA_Templates"), 1, kMaxSlots);
    }
    if (const json* v = o.find("tilesWorldB_Templates")) {
        c.tilesWorldB_Templates = toNameList(*v, o.at("tilesWorldB_Templates"), 1, kMaxSlots);
    }
    if (const json* v = o.find("trafficPoolSize")) {
        // The traffic master counts its pool in 8 bits.
        c.trafficPoolSize = static_cast<int>(toInteger(*v, o.at("trafficPoolSize"), 0, 255));
    }
    // Unknown fields are reported before the pairs below are compared, so a misspelled limit is
    // named as such.
    o.finish();
    // The pairs are compared after all fields are read, because a document may give the two ends
    // in any order, or just one of them. Equal ends are accepted.
    if (c.minSpeedMappedApplyVal > c.maxSpeedMappedApplyVal) {
        fail("minSpeedMappedApplyVal", "is above maxSpeedMappedApplyVal");
    }
    if (c.minHandlingMappedApplyVal > c.maxHandlingMappedApplyVal) {
        fail("minHandlingMappedApplyVal", "is above maxHandlingMappedApplyVal");
    }
    if (c.minBrakingMappedApplyVal > c.maxBrakingMappedApplyVal) {
        fail("minBrakingMappedApplyVal", "is above maxBrakingMappedApplyVal");
    }
}

// Fields are optional here too. Volumes run from 0 to 1, and buttonsSensitivity has a minimum
// above zero.
void parseSettings(const json& document, SettingsDataContainer& c) {
    Obj o(document, "");
    if (const json* v = o.find("buttonsSensitivity")) {
        c.buttonsSensitivity = toFloat(*v, o.at("buttonsSensitivity"), 0.001f, 1000.0f);
    }
    if (const json* v = o.find("tiltDelay")) {
        c.tiltDelay = toFloat(*v, o.at("tiltDelay"), 0.0f, 10.0f);
    }
    // The control strings may be empty, unlike template names; their content is not checked here.
    if (const json* v = o.find("accelerometerControls")) {
        c.accelerometerControls = toString(*v, o.at("accelerometerControls"), true);
    }
    if (const json* v = o.find("buttonsControls")) {
        c.buttonsControls = toString(*v, o.at("buttonsControls"), true);
    }
    if (const json* v = o.find("soundEffectsVolume")) {
        c.soundEffectsVolume = toFloat(*v, o.at("soundEffectsVolume"), 0.0f, 1.0f);
    }
    if (const json* v = o.find("musicVolume")) {
        c.musicVolume = toFloat(*v, o.at("musicVolume"), 0.0f, 1.0f);
    }
    o.finish();
}

// Stores clip names without looking them up, since the container may be filled before a clip
// resolver is installed. A wrong name therefore shows up when the clip is requested, not at load.
void parseAudio(const json& document, AudioDataContainer& c) {
    // An empty name is accepted for single clips: AudioDataContainer::clip gives nullptr for it,
    // so a sound can be left out on purpose.
    static constexpr std::pair<const char*, std::string AudioDataContainer::*> kClips[] = {
        {"tapstart", &AudioDataContainer::tapstart},
        {"purchaseSound", &AudioDataContainer::purchaseSound},
        {"buttonClickSound", &AudioDataContainer::buttonClickSound},
        {"upgradeClickSound", &AudioDataContainer::upgradeClickSound},
        {"engineSound", &AudioDataContainer::engineSound},
        {"nitroSound", &AudioDataContainer::nitroSound},
        {"respawnSound", &AudioDataContainer::respawnSound},
        {"hitSound", &AudioDataContainer::hitSound},
        {"gearShiftSound", &AudioDataContainer::gearShiftSound},
        {"skidSound", &AudioDataContainer::skidSound},
        {"destroyedSound", &AudioDataContainer::destroyedSound},
    };
    // These lists may be empty, but their entries may not. Without crash sounds getCrashSound
    // gives nullptr.
    static constexpr std::pair<const char*, std::vector<std::string> AudioDataContainer::*> kLists[] = {
        {"menuMusicClips", &AudioDataContainer::menuMusicClips},
        {"raceMusicClips", &AudioDataContainer::raceMusicClips},
        {"crashSounds", &AudioDataContainer::crashSounds},
    };
    // Both tables are read through one Obj, so finish knows the keys of both; a new sound needs
    // just a row in the matching table.
    Obj o(document, "");
    for (const auto& [key, member] : kClips) {
        if (const json* v = o.find(key)) {
            c.*member = toString(*v, o.at(key), true);
        }
    }
    for (const auto& [key, member] : kLists) {
        if (const json* v = o.find(key)) {
            c.*member = toNameList(*v, o.at(key), 0, kMaxSlots);
        }
    }
    o.finish();
}

// Names are optional and may be empty. They are stored as written, with no check that something by
// that name exists.
void parseUi(const json& document, UiDataContainer& c) {
    static constexpr std::pair<const char*, std::string UiDataContainer::*> kFields[] = {
        {"paintSlotButton", &UiDataContainer::paintSlotButton},
        {"wheelSlotButton", &UiDataContainer::wheelSlotButton},
        {"upgradeButton", &UiDataContainer::upgradeButton},
        {"speedUpgradeSprite", &UiDataContainer::speedUpgradeSprite},
        {"handlingUpgradeSprite", &UiDataContainer::handlingUpgradeSprite},
        {"brakingUpgradeSprite", &UiDataContainer::brakingUpgradeSprite},
    };
    Obj o(document, "");
    for (const auto& [key, member] : kFields) {
        if (const json* v = o.find(key)) {
            c.*member = toString(*v, o.at(key), true);
        }
    }
    o.finish();
}

// An empty list is accepted; a name that appears twice is too, as requireUnique is not used here.
void parseTraffic(const json& document, TrafficResourcesContainer& c) {
    Obj o(document, "");
    if (const json* v = o.find("trafficCars")) {
        // The traffic master counts templates in 8 bits.
        c.trafficCars = toNameList(*v, o.at("trafficCars"), 0, kMaxSlots);
    }
    o.finish();
}

// The shared body of the loadFile overloads. The return value tells whether the file was applied;
// the reason for a failure goes to the log, followed by fallbackNote, the caller's own words on
// what happens next.
template <class Container>
bool loadAndApply(const std::filesystem::path& file, Container& container, std::string_view fallbackNote,
                  std::string (*apply)(const json&, Container&)) {
    auto document = DataAssetLoader::readJsonFile(file);
    // Read faults and content faults meet in one string. The document is dereferenced only if
    // reading succeeded, and an empty string means that nothing went wrong.
    std::string problem = document ? apply(*document, container) : document.error();
    if (problem.empty()) {
        return true;
    }
    engine::Log::error("Data asset '" + file.string() + "' can't be used: " + problem + "; " +
                       std::string(fallbackNote));
    return false;
}

} // namespace

// Rewords the two read errors that need a clearer text for an asset and passes other errors on
// unchanged. The error code is kept in each case, so callers can still tell a missing file from a
// bad one.
engine::StorageResult<json> DataAssetLoader::readJsonFile(const std::filesystem::path& file) {
    auto text = engine::AtomicFile::readWholeFile(file, kMaxAssetBytes);
    if (!text) {
        switch (text.code()) {
        case engine::StorageError::NotFound:
            return engine::StorageResult<json>::failure(text.code(), "the file is missing");
        case engine::StorageError::TooLarge:
            return engine::StorageResult<json>::failure(
                text.code(), "the file is larger than " + std::to_string(kMaxAssetBytes) + " bytes");
        default:
            return text.status();
        }
    }
    return parseJson(*text);
}

engine::StorageResult<json> DataAssetLoader::parseJson(std::string_view text) {
    // readJsonFile has already limited the size; this check covers text passed in directly.
    if (text.size() > kMaxAssetBytes) {
        return engine::StorageResult<json>::failure(engine::StorageError::TooLarge,
                                                    "the file is larger than " +
                                                        std::to_string(kMaxAssetBytes) + " bytes");
    }
    try {
        // Runs for each parse event. Returning true keeps the value; returning false would just
        // discard it and let the parser go on, so too deep a document is stopped by throwing.
        auto depthCap = [](int depth, json::parse_event_t, json&) {
            if (depth > kMaxDepth) {
                throw TooDeep{};
            }
            return true;
        };
        return json::parse(text, depthCap);
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
        // Besides syntax errors the parser throws out_of_range for a number that overflows
        // ("1e999"), which is as much a fault of the text.
        std::string what = e.what();
        // Cuts after the first "] ", which closes the library's tag. A message without one is kept
        // whole.
        if (auto pos = what.find("] "); pos != std::string::npos) {
            what = what.substr(pos + 2);
        }
        return engine::StorageResult<json>::failure(engine::StorageError::BadData, "not valid JSON: " + what);
    } catch (const TooDeep&) {
        return engine::StorageResult<json>::failure(
            engine::StorageError::BadData, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
}

// Like the apply functions below, returns an empty string on success or the first problem with its
// path. Works on a document already in memory, so no file is needed.
std::string DataAssetLoader::applyCarsCatalogue(const json& document, CarsResourcesContainer& container) {
    return applyChecked(document, container, parseCatalogue);
}
// A document may give just some of the fields, unlike the car catalogue, whose three lists are
// required.
std::string DataAssetLoader::applyGameData(const json& document, GameDataContainer& container) {
    return applyChecked(document, container, parseGameData);
}
std::string DataAssetLoader::applySettings(const json& document, SettingsDataContainer& container) {
    return applyChecked(document, container, parseSettings);
}
std::string DataAssetLoader::applyAudio(const json& document, AudioDataContainer& container) {
    return applyChecked(document, container, parseAudio);
}
std::string DataAssetLoader::applyUi(const json& document, UiDataContainer& container) {
    return applyChecked(document, container, parseUi);
}
std::string DataAssetLoader::applyTraffic(const json& document, TrafficResourcesContainer& container) {
    return applyChecked(document, container, parseTraffic);
}

// The container's type selects the overload, and the overload selects the apply function, so a
// caller can't pair a container with the wrong parser.
bool DataAssetLoader::loadFile(const std::filesystem::path& file, CarsResourcesContainer& c,
                               std::string_view note) {
    return loadAndApply(file, c, note, &DataAssetLoader::applyCarsCatalogue);
}
bool DataAssetLoader::loadFile(const std::filesystem::path& file, GameDataContainer& c,
                               std::string_view note) {
    return loadAndApply(file, c, note, &DataAssetLoader::applyGameData);
}
bool DataAssetLoader::loadFile(const std::filesystem::path& file, SettingsDataContainer& c,
                               std::string_view note) {
    return loadAndApply(file, c, note, &DataAssetLoader::applySettings);
}
bool DataAssetLoader::loadFile(const std::filesystem::path& file, AudioDataContainer& c,
                               std::string_view note) {
    return loadAndApply(file, c, note, &DataAssetLoader::applyAudio);
}
bool DataAssetLoader::loadFile(const std::filesystem::path& file, UiDataContainer& c, std::string_view note) {
    return loadAndApply(file, c, note, &DataAssetLoader::applyUi);
}
// A new kind of container needs the same three pieces as this one: a parse function, an apply
// function that wraps it in applyChecked, and a loadFile overload.
bool DataAssetLoader::loadFile(const std::filesystem::path& file, TrafficResourcesContainer& c,
                               std::string_view note) {
    return loadAndApply(file, c, note, &DataAssetLoader::applyTraffic);
}

} // namespace velkora
