/*
 * Converts the progress held in the car catalogue to a storable record and back. For saving, the
 * constructor copies progress out of the slots and toRecord nests it into records; for loading,
 * fromRecord rebuilds the object and the recreate methods write it into the slots. A stored entry
 * is tied to its slot only by its position in the list. Reading is strict: FieldReader keeps the
 * first problem it meets, and one problem rejects the whole record.
 */
#include "Source/DataControl/CarsDataObject.h"

#include <algorithm>
#include <limits>
#include <string>

namespace velkora {

namespace {

using engine::Record;
using engine::StorageError;
using engine::StorageResult;

// These type names are written by toRecord and compared by fromRecord, so changing one makes
// fromRecord refuse records stored under the old name.
constexpr const char* kCreatorType = "VehicleCreatorModule";
constexpr const char* kCarSpecsType = "CarSpecifications";
constexpr const char* kWheelSpecsType = "WheelSpecifications";
constexpr const char* kPaintSpecsType = "PaintSpecifications";

// Reads fields out of a stored record, remembering the first problem.
class FieldReader {
public:
    // Keeps a reference, so the record must outlive the reader. The where text is put before each
    // field name in messages, such as "carsSpecifications[2]." for the third car.
    FieldReader(const Record& record, std::string where) : record_(record), where_(std::move(where)) {}

    // The message doubles as the state: fail() never stores an empty one, so empty means no
    // problem so far.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The value is stored as a signed 32-bit integer, so its range is checked before narrowing:
    // 65535 passes, while -1 and 65536 are refused instead of wrapping to 65535 and 0. The 0
    // returned on a problem is a filler that only ok() tells apart from a stored 0.
    uint16_t u16(const char* name) {
        const auto v = record_.getInt32(name);
        if (!v) {
            fail(name, "is missing or not an integer");
            return 0;
        }
        if (*v < 0 || *v > std::numeric_limits<uint16_t>::max()) {
            fail(name, "is " + std::to_string(*v) + ", outside 0..65535");
            return 0;
        }
        return static_cast<uint16_t>(*v);
    }
    bool flag(const char* name) {
        const auto v = record_.getBool(name);
        if (!v) {
            fail(name, "is missing or not a bool");
            return false;
        }
        return *v;
    }
    std::string text(const char* name) {
        const std::string* v = record_.getString(name);
        if (!v) {
            fail(name, "is missing or not a string");
            return {};
        }
        return *v;
    }
    // Null means the problem is already noted, so a caller just skips the contents and reports
    // nothing itself.
    const Record* record(const char* name, const char* type) {
        const Record* v = record_.getRecord(name);
        if (!v) {
            fail(name, "is missing or not a record");
        } else if (v->typeName() != type) {
            fail(name, "holds a '" + v->typeName() + "' record, expected '" + type + "'");
            v = nullptr;
        }
        return v;
    }
    const std::vector<Record>* list(const char* name, const char* itemType) {
        const std::vector<Record>* v = record_.getRecordList(name);
        if (!v) {
            fail(name, "is missing or not a record list");
            return nullptr;
        }
        // Every item's type is checked up front, so callers can read the fields without testing
        // each one. An empty list passes.
        for (const Record& item : *v) {
            if (item.typeName() != itemType) {
                fail(name, "holds a '" + item.typeName() + "' record, expected '" + itemType + "'");
                return nullptr;
            }
        }
        return v;
    }
    // Brings a nested reader's problem up to this one unless an earlier one is held. The message
    // is copied unchanged because it already carries the nested path.
    void adopt(const FieldReader& inner) {
        if (ok() && !inner.ok()) {
            error_ = inner.error_;
        }
    }

private:
    void fail(const char* name, const std::string& what) {
        // Later problems are dropped, so the message names the field that failed first. A second
        // wheel without its flag gives: field 'wheelsSpecifications[1].isUnlocked' is missing or
        // not a bool.
        if (ok()) {
            error_ = "field '" + where_ + name + "' " + what;
        }
    }

    const Record& record_;
    std::string where_;
    std::string error_;
};

// The uint16_t values widen to 32 bits without loss; FieldReader::u16 checks the range on the way
// back.
Record toRecord(const VehicleCreatorModule& m) {
    Record r(kCreatorType);
    r.setString("bodyResourceName", m.bodyResourceName)
        .setString("wheelResourceName", m.wheelResourceName)
        .setString("paintResourceName", m.paintResourceName)
        .setInt32("speed", m.speed)
        .setInt32("handling", m.handling)
        .setInt32("braking", m.braking);
    return r;
}

Record toRecord(const CarSpecifications& s) {
    Record r(kCarSpecsType);
    r.setInt32("speed", s.speed).setInt32("handling", s.handling).setInt32("braking", s.braking);
    r.setBool("isUnlocked", s.isUnlocked);
    return r;
}

// Serves wheels and paints alike, as the progress of both is a single flag. Only the type name
// tells their records apart, and fromRecord checks it.
template <class Specs> Record unlockRecord(const char* type, const Specs& s) {
    Record r(type);
    r.setBool("isUnlocked", s.isUnlocked);
    return r;
}

// Keeps the order of the items, which the recreate methods depend on when they match entries to
// slots by index.
template <class Specs, class Fn> std::vector<Record> toRecords(const std::vector<Specs>& items, Fn&& fn) {
    std::vector<Record> out;
    out.reserve(items.size());
    for (const Specs& s : items) {
        out.push_back(fn(s));
    }
    return out;
}

} // namespace

CarsDataObject::CarsDataObject(const std::vector<CarDataSlot>& carsDataSlots,
                               const std::vector<WheelDataSlot>& wheelsDataSlots,
                               const std::vector<PaintDataSlot>& paintsDataSlots, VehicleCreatorModule module)
    : vehicleCreationModule(std::move(module)), carsSpecifications(createCarsSpecifications(carsDataSlots)),
      wheelsSpecifications(createWheelsSpecifications(wheelsDataSlots)),
      paintsSpecification(createPaintsSpecifications(paintsDataSlots)) {}

std::vector<CarSpecifications>
CarsDataObject::createCarsSpecifications(const std::vector<CarDataSlot>& slots) {
    std::vector<CarSpecifications> out;
    out.reserve(slots.size());
    for (const CarDataSlot& slot : slots) {
        const CarSpecifications& s = slot.carSpecs;
        const PermanentCarData& d = slot.carData;
        // Each track is raised to the car's default: with a default of 40, a held 0 is stored as
        // 40 and an upgraded 55 stays 55. The limit values are not applied here.
        out.push_back({std::max(s.speed, d.speedDefaultVal), std::max(s.handling, d.handlingDefaultVal),
                       std::max(s.braking, d.brakingDefaultVal), s.isUnlocked});
    }
    return out;
}

std::vector<WheelSpecifications>
CarsDataObject::createWheelsSpecifications(const std::vector<WheelDataSlot>& slots) {
    std::vector<WheelSpecifications> out;
    out.reserve(slots.size());
    for (const WheelDataSlot& slot : slots) {
        out.push_back(slot.wheelSpecs);
    }
    return out;
}

std::vector<PaintSpecifications>
CarsDataObject::createPaintsSpecifications(const std::vector<PaintDataSlot>& slots) {
    std::vector<PaintSpecifications> out;
    out.reserve(slots.size());
    for (const PaintDataSlot& slot : slots) {
        out.push_back(slot.paintSpecs);
    }
    return out;
}

void CarsDataObject::recreateCarsDataSlots(std::vector<CarDataSlot>& slots) const {
    // Matching is by index, so reordering the catalogue would hand stored progress to other items.
    // With 5 slots and 3 stored entries, slots 0 to 2 are written; with 3 slots and 5 entries, the
    // last two entries are ignored.
    const size_t n = std::min(slots.size(), carsSpecifications.size());
    for (size_t i = 0; i < n; ++i) {
        const CarSpecifications& stored = carsSpecifications[i];
        const PermanentCarData& d = slots[i].carData;
        slots[i].carSpecs = {std::max(stored.speed, d.speedDefaultVal),
                             std::max(stored.handling, d.handlingDefaultVal),
                             std::max(stored.braking, d.brakingDefaultVal), stored.isUnlocked};
    }
}

void CarsDataObject::recreateWheelsDataSlots(std::vector<WheelDataSlot>& slots) const {
    const size_t n = std::min(slots.size(), wheelsSpecifications.size());
    for (size_t i = 0; i < n; ++i) {
        // The stored flag replaces the slot's own even when it is false, so an item the catalogue
        // has open is locked again if it was stored locked.
        slots[i].wheelSpecs.isUnlocked = wheelsSpecifications[i].isUnlocked;
    }
}

void CarsDataObject::recreatePaintsDataSlots(std::vector<PaintDataSlot>& slots) const {
    const size_t n = std::min(slots.size(), paintsSpecification.size());
    for (size_t i = 0; i < n; ++i) {
        slots[i].paintSpecs.isUnlocked = paintsSpecification[i].isUnlocked;
    }
}

// The field names here must match those fromRecord asks for, letter for letter, since it treats a
// field it can't find as an error.
Record CarsDataObject::toRecord() const {
    Record r(kRecordTypeName);
    // The qualifier is needed: inside the class, plain toRecord would find this member, which
    // hides the free functions.
    r.setRecord("vehicleCreationModule", velkora::toRecord(vehicleCreationModule));
    r.setRecordList("carsSpecifications", toRecords(carsSpecifications, [](const CarSpecifications& s) {
                        return velkora::toRecord(s);
                    }));
    r.setRecordList("wheelsSpecifications", toRecords(wheelsSpecifications, [](const WheelSpecifications& s) {
                        return unlockRecord(kWheelSpecsType, s);
                    }));
    r.setRecordList("paintsSpecification", toRecords(paintsSpecification, [](const PaintSpecifications& s) {
                        return unlockRecord(kPaintSpecsType, s);
                    }));
    return r;
}

// Fills out while root gathers the first problem, and decides the result once at the end. Each
// field read here is mandatory, so reading a new one makes records stored without it fail as
// BadData.
StorageResult<CarsDataObject> CarsDataObject::fromRecord(const Record& record) {
    if (record.typeName() != kRecordTypeName) {
        return StorageResult<CarsDataObject>::failure(StorageError::BadData, "a '" + record.typeName() +
                                                                                 "' record, expected '" +
                                                                                 kRecordTypeName + "'");
    }
    CarsDataObject out;
    FieldReader root(record, "");
    if (const Record* m = root.record("vehicleCreationModule", kCreatorType)) {
        FieldReader f(*m, "vehicleCreationModule.");
        // Values in a braced list are evaluated left to right, so of several bad fields the first
        // in this order is the one reported.
        out.vehicleCreationModule = {f.text("bodyResourceName"),  f.text("wheelResourceName"),
                                     f.text("paintResourceName"), f.u16("speed"),
                                     f.u16("handling"),           f.u16("braking")};
        root.adopt(f);
    }
    if (const auto* cars = root.list("carsSpecifications", kCarSpecsType)) {
        // Stops after the first bad entry, because out is discarded on failure anyway. It also
        // skips the list when an earlier section has failed.
        for (size_t i = 0; i < cars->size() && root.ok(); ++i) {
            FieldReader f((*cars)[i], "carsSpecifications[" + std::to_string(i) + "].");
            CarSpecifications s;
            s.speed = f.u16("speed");
            s.handling = f.u16("handling");
            s.braking = f.u16("braking");
            s.isUnlocked = f.flag("isUnlocked");
            root.adopt(f);
            out.carsSpecifications.push_back(s);
        }
    }
    if (const auto* wheels = root.list("wheelsSpecifications", kWheelSpecsType)) {
        for (size_t i = 0; i < wheels->size() && root.ok(); ++i) {
            FieldReader f((*wheels)[i], "wheelsSpecifications[" + std::to_string(i) + "].");
            out.wheelsSpecifications.push_back({f.flag("isUnlocked")});
            root.adopt(f);
        }
    }
    if (const auto* paints = root.list("paintsSpecification", kPaintSpecsType)) {
        for (size_t i = 0; i < paints->size() && root.ok(); ++i) {
            FieldReader f((*paints)[i], "paintsSpecification[" + std::to_string(i) + "].");
            out.paintsSpecification.push_back({f.flag("isUnlocked")});
            root.adopt(f);
        }
    }
    // A missing section ends up here too, since record() and list() note it in root. An empty list
    // is no problem and leaves its vector empty.
    if (!root.ok()) {
        return StorageResult<CarsDataObject>::failure(StorageError::BadData, root.error());
    }
    return out;
}

} // namespace velkora
