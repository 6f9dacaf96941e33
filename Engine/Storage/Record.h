#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The kinds a record field can hold. The numbers are the kind tags of the record file format and
// never change; new kinds get new numbers.
enum class FieldKind : std::uint8_t {
    Bool = 1,
    Int32 = 2,
    Int64 = 3,
    Float = 4,
    Double = 5,
    String = 6,
    Bytes = 7,
    Record = 8,
    RecordList = 9,
    Int32List = 10,
    FloatList = 11,
    BoolList = 12,
    StringList = 13,
};

const char* fieldKindName(FieldKind kind);

class Record;
class RecordDecoder;
struct RecordField;

using RecordBytes = std::vector<std::uint8_t>;

// Alternatives in FieldKind order: the index of the alternative is the tag minus one.
using RecordValue = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string, RecordBytes,
                                 Record, std::vector<Record>, std::vector<std::int32_t>, std::vector<float>,
                                 std::vector<bool>, std::vector<std::string>>;

// A typed record: a type name and named fields in the order they were first set. Field names are
// unique within a record; setting an existing name replaces its value (and kind) in place, so the
// order, and with it the encoded bytes, stay stable across a load and a save.
class Record {
public:
    Record();
    explicit Record(std::string typeName);
    Record(const Record&);
    Record(Record&&) noexcept;
    Record& operator=(const Record&);
    Record& operator=(Record&&) noexcept;
    ~Record();

    const std::string& typeName() const { return typeName_; }
    void setTypeName(std::string typeName) { typeName_ = std::move(typeName); }

    std::size_t fieldCount() const;
    const RecordField& field(std::size_t index) const;
    bool has(std::string_view name) const;
    std::optional<FieldKind> kindOf(std::string_view name) const;
    bool remove(std::string_view name);

    // Each getter is empty (or nullptr) when the field is missing or holds another kind.
    std::optional<bool> getBool(std::string_view name) const;
    std::optional<std::int32_t> getInt32(std::string_view name) const;
    std::optional<std::int64_t> getInt64(std::string_view name) const;
    std::optional<float> getFloat(std::string_view name) const;
    std::optional<double> getDouble(std::string_view name) const;
    const std::string* getString(std::string_view name) const;
    const RecordBytes* getBytes(std::string_view name) const;
    const Record* getRecord(std::string_view name) const;
    const std::vector<Record>* getRecordList(std::string_view name) const;
    const std::vector<std::int32_t>* getInt32List(std::string_view name) const;
    const std::vector<float>* getFloatList(std::string_view name) const;
    const std::vector<bool>* getBoolList(std::string_view name) const;
    const std::vector<std::string>* getStringList(std::string_view name) const;

    // The value of a field of kind T, or nullptr.
    template <typename T> const T* find(std::string_view name) const;

    Record& setBool(std::string_view name, bool value);
    Record& setInt32(std::string_view name, std::int32_t value);
    Record& setInt64(std::string_view name, std::int64_t value);
    Record& setFloat(std::string_view name, float value);
    Record& setDouble(std::string_view name, double value);
    Record& setString(std::string_view name, std::string value);
    Record& setBytes(std::string_view name, RecordBytes value);
    Record& setRecord(std::string_view name, Record value);
    Record& setRecordList(std::string_view name, std::vector<Record> value);
    Record& setInt32List(std::string_view name, std::vector<std::int32_t> value);
    Record& setFloatList(std::string_view name, std::vector<float> value);
    Record& setBoolList(std::string_view name, std::vector<bool> value);
    Record& setStringList(std::string_view name, std::vector<std::string> value);
    Record& set(std::string_view name, RecordValue value);

    // Same type name and the same fields in the same order with equal values (floats compare as
    // numbers, so a NaN field makes two records unequal).
    friend bool operator==(const Record& a, const Record& b);

private:
    friend class RecordDecoder; // the record file reader
    const RecordField* lookup(std::string_view name) const;
    // Appends without looking for an existing field of that name; the decoder checks uniqueness.
    void append(std::string name, RecordValue value);

    std::string typeName_;
    std::vector<RecordField> fields_;
};

struct RecordField {
    std::string name;
    RecordValue value;

    FieldKind kind() const { return static_cast<FieldKind>(value.index() + 1); }
};

template <typename T> const T* Record::find(std::string_view name) const {
    const RecordField* f = lookup(name);
    return f ? std::get_if<T>(&f->value) : nullptr;
}

} // namespace engine
