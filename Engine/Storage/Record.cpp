/*
 * Implements a named, ordered list of typed fields, where a value may itself be a record or a list
 * of records. The typed setters wrap their argument in a RecordValue and pass it to set(), which
 * overwrites the first field of that name or appends a new one. The typed getters go through
 * find(), handing out scalars as optional copies and larger values as pointers. Names are searched
 * from the front, so with repeated names the first field is the one seen. Field order is part of a
 * record's identity, as operator== compares position by position.
 */
#include "Engine/Storage/Record.h"

#include <algorithm>
#include <cassert>

namespace engine {

// Ties FieldKind to the variant: the kind with number k is alternative k - 1, so the last kind
// equals the number of alternatives. The next two checks pin Record and StringList to their
// places; together they catch an alternative added without its kind, though not every swap of two
// others.
static_assert(std::variant_size_v<RecordValue> == static_cast<std::size_t>(FieldKind::StringList));
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(FieldKind::Record) - 1, RecordValue>,
                   Record>);
static_assert(std::is_same_v<
              std::variant_alternative_t<static_cast<std::size_t>(FieldKind::StringList) - 1, RecordValue>,
              std::vector<std::string>>);

const char* fieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Bool:
        return "bool";
    case FieldKind::Int32:
        return "int32";
    case FieldKind::Int64:
        return "int64";
    case FieldKind::Float:
        return "float";
    case FieldKind::Double:
        return "double";
    case FieldKind::String:
        return "string";
    case FieldKind::Bytes:
        return "bytes";
    case FieldKind::Record:
        return "record";
    case FieldKind::RecordList:
        return "record list";
    case FieldKind::Int32List:
        return "int32 list";
    case FieldKind::FloatList:
        return "float list";
    case FieldKind::BoolList:
        return "bool list";
    case FieldKind::StringList:
        return "string list";
    }
    // Reached only by a value that matches no enumerator above, for instance a number cast to
    // FieldKind.
    return "unknown";
}

// Defaulted here and not inside the class: a field's value can hold a Record directly, so the
// field type cannot be complete until Record itself is.
Record::Record() = default;
Record::Record(std::string typeName) : typeName_(std::move(typeName)) {}
Record::Record(const Record&) = default;
Record::Record(Record&&) noexcept = default;
Record& Record::operator=(const Record&) = default;
Record& Record::operator=(Record&&) noexcept = default;
Record::~Record() = default;

std::size_t Record::fieldCount() const {
    return fields_.size();
}

const RecordField& Record::field(std::size_t index) const {
    // The assert vanishes in builds with NDEBUG, so the caller must keep index below fieldCount().
    assert(index < fields_.size());
    return fields_[index];
}

// A linear search that returns the first match or null. The pointer refers into fields_, so a
// later append or remove may invalidate it.
const RecordField* Record::lookup(std::string_view name) const {
    auto it =
        std::find_if(fields_.begin(), fields_.end(), [&](const RecordField& f) { return f.name == name; });
    return it == fields_.end() ? nullptr : &*it;
}

bool Record::has(std::string_view name) const {
    return lookup(name) != nullptr;
}

std::optional<FieldKind> Record::kindOf(std::string_view name) const {
    const RecordField* f = lookup(name);
    return f ? std::optional<FieldKind>(f->kind()) : std::nullopt;
}

// Erases only the first field of that name; a repeated one further back then becomes the one that
// lookups find. The remaining fields keep their order.
bool Record::remove(std::string_view name) {
    auto it =
        std::find_if(fields_.begin(), fields_.end(), [&](const RecordField& f) { return f.name == name; });
    if (it == fields_.end()) {
        return false;
    }
    fields_.erase(it);
    return true;
}

namespace {
// Turns the null of an unsuccessful find() into an empty optional, which keeps an absent field
// distinct from a stored false or 0.
template <typename T> std::optional<T> copyOf(const T* value) {
    return value ? std::optional<T>(*value) : std::nullopt;
}
} // namespace

std::optional<bool> Record::getBool(std::string_view name) const {
    return copyOf(find<bool>(name));
}
std::optional<std::int32_t> Record::getInt32(std::string_view name) const {
    return copyOf(find<std::int32_t>(name));
}
std::optional<std::int64_t> Record::getInt64(std::string_view name) const {
    return copyOf(find<std::int64_t>(name));
}
std::optional<float> Record::getFloat(std::string_view name) const {
    return copyOf(find<float>(name));
}
std::optional<double> Record::getDouble(std::string_view name) const {
    return copyOf(find<double>(name));
}
const std::string* Record::getString(std::string_view name) const {
    return find<std::string>(name);
}
const RecordBytes* Record::getBytes(std::string_view name) const {
    return find<RecordBytes>(name);
}
const Record* Record::getRecord(std::string_view name) const {
    return find<Record>(name);
}
const std::vector<Record>* Record::getRecordList(std::string_view name) const {
    return find<std::vector<Record>>(name);
}
const std::vector<std::int32_t>* Record::getInt32List(std::string_view name) const {
    return find<std::vector<std::int32_t>>(name);
}
const std::vector<float>* Record::getFloatList(std::string_view name) const {
    return find<std::vector<float>>(name);
}
const std::vector<bool>* Record::getBoolList(std::string_view name) const {
    return find<std::vector<bool>>(name);
}
const std::vector<std::string>* Record::getStringList(std::string_view name) const {
    return find<std::vector<std::string>>(name);
}

// Replaces the whole value, so the field may change its kind but keeps its position. Returning the
// record lets calls be chained.
Record& Record::set(std::string_view name, RecordValue value) {
    auto it =
        std::find_if(fields_.begin(), fields_.end(), [&](const RecordField& f) { return f.name == name; });
    if (it != fields_.end()) {
        it->value = std::move(value);
    } else {
        append(std::string(name), std::move(value));
    }
    return *this;
}

// Does not look for an existing name, so calling it directly can create repeated fields. set()
// searches first and comes here only when the name is new.
void Record::append(std::string name, RecordValue value) {
    fields_.push_back(RecordField{std::move(name), std::move(value)});
}

Record& Record::setBool(std::string_view name, bool value) {
    // The setters name the alternative explicitly, so the stored kind follows from the setter
    // called and not from overload resolution on the argument: setInt64 with 5 stores an int64,
    // never an int32.
    return set(name, RecordValue(std::in_place_type<bool>, value));
}
Record& Record::setInt32(std::string_view name, std::int32_t value) {
    return set(name, RecordValue(std::in_place_type<std::int32_t>, value));
}
Record& Record::setInt64(std::string_view name, std::int64_t value) {
    return set(name, RecordValue(std::in_place_type<std::int64_t>, value));
}
Record& Record::setFloat(std::string_view name, float value) {
    return set(name, RecordValue(std::in_place_type<float>, value));
}
Record& Record::setDouble(std::string_view name, double value) {
    return set(name, RecordValue(std::in_place_type<double>, value));
}
Record& Record::setString(std::string_view name, std::string value) {
    return set(name, RecordValue(std::in_place_type<std::string>, std::move(value)));
}
Record& Record::setBytes(std::string_view name, RecordBytes value) {
    return set(name, RecordValue(std::in_place_type<RecordBytes>, std::move(value)));
}
Record& Record::setRecord(std::string_view name, Record value) {
    return set(name, RecordValue(std::in_place_type<Record>, std::move(value)));
}
Record& Record::setRecordList(std::string_view name, std::vector<Record> value) {
    return set(name, RecordValue(std::in_place_type<std::vector<Record>>, std::move(value)));
}
Record& Record::setInt32List(std::string_view name, std::vector<std::int32_t> value) {
    return set(name, RecordValue(std::in_place_type<std::vector<std::int32_t>>, std::move(value)));
}
Record& Record::setFloatList(std::string_view name, std::vector<float> value) {
    return set(name, RecordValue(std::in_place_type<std::vector<float>>, std::move(value)));
}
Record& Record::setBoolList(std::string_view name, std::vector<bool> value) {
    return set(name, RecordValue(std::in_place_type<std::vector<bool>>, std::move(value)));
}
Record& Record::setStringList(std::string_view name, std::vector<std::string> value) {
    return set(name, RecordValue(std::in_place_type<std::vector<std::string>>, std::move(value)));
}

// The type name and the field count are compared first, so the loop can index both lists with i.
// The same fields in another order are unequal.
bool operator==(const Record& a, const Record& b) {
    if (a.typeName_ != b.typeName_ || a.fields_.size() != b.fields_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.fields_.size(); ++i) {
        // Variants holding different alternatives are unequal, so an int32 5 does not match an
        // int64 5. Nested records come back to this operator. A float or double NaN makes a record
        // unequal even to its own copy.
        if (a.fields_[i].name != b.fields_[i].name || a.fields_[i].value != b.fields_[i].value) {
            return false;
        }
    }
    return true;
}

} // namespace engine
