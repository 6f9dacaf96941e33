/*
 * Turns a tree of records into one checksummed byte string and back, and reads or writes that
 * string as a file. Encoding lays down the signature, the format version, the root record and last
 * a CRC over what precedes it. Decoding checks these outer parts first and then walks the record
 * body. The two walks mirror each other kind by kind, with little-endian numbers and 32-bit counts
 * before variable-length data, so a change to one needs the same change in the other. Both count
 * nesting from 1 at the root and stop at the same limit. The first problem ends the walk and its
 * message travels up to the caller.
 */
#include "Engine/Storage/RecordFile.h"

#include "Engine/Compat/BitCast.h"
#include "Engine/Storage/AtomicFile.h"
#include "Engine/Storage/Crc32.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace engine {

namespace {

// Signature plus version, 4 + 2 = 6 bytes. decode() reads the version at fixed offsets 4 and 5, so
// it depends on the signature staying four bytes long.
constexpr std::size_t kHeaderSize = RecordFile::kMagic.size() + sizeof(std::uint16_t);
constexpr std::size_t kChecksumSize = sizeof(std::uint32_t);
// The smallest encodings, used to reject counts that the remaining bytes cannot hold before
// anything is allocated for them.
constexpr std::size_t kMinRecordSize = 4 + 4;    // empty type name, zero fields
// No kind has an empty payload. Adding one would require lowering this to 5, or count() in the
// decoder would refuse valid field lists.
constexpr std::size_t kMinFieldSize = 4 + 1 + 1; // empty name, tag, one-byte bool
// Lists grow with the items actually read: a count that the bytes merely seem to allow must not
// reserve memory at every level of a deeply nested hostile file.
constexpr std::size_t kReserveLimit = 4096;

// Appends encoded data to a growing buffer. Methods that can fail return false with error set and
// may leave a partly written record in bytes, so the buffer is usable only after record() returns
// true.
class Writer {
public:
    std::vector<std::uint8_t> bytes;
    std::string error;

    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v) { little(v, 2); }
    void u32(std::uint32_t v) { little(v, 4); }
    void u64(std::uint64_t v) { little(v, 8); }

    // Writes a length or item count in 32 bits. Larger sizes are refused, since the cast would
    // drop the high bits and the reader would then misplace everything that follows.
    bool count(std::size_t n, const char* what) {
        if (n > std::numeric_limits<std::uint32_t>::max()) {
            error = std::string(what) + " is too long to encode (" + std::to_string(n) + ")";
            return false;
        }
        u32(static_cast<std::uint32_t>(n));
        return true;
    }

    bool text(std::string_view s, const char* what) {
        if (!count(s.size(), what)) {
            return false;
        }
        bytes.insert(bytes.end(), s.begin(), s.end());
        return true;
    }

    // Writes type name, field count, then name, kind tag and payload for each field. A record of
    // type "A" with one bool field "b" set to true takes 16 bytes: 4+1 for the type, 4 for the
    // count, 4+1 for the name, 1 for the tag and 1 for the value.
    bool record(const Record& r, int depth) {
        // Refuses here what the decoder would refuse when reading, so a record that encodes does
        // not fail later for its depth. It also bounds the recursion.
        if (depth > RecordFile::kMaxDepth) {
            error = "records are nested deeper than " + std::to_string(RecordFile::kMaxDepth) + " levels";
            return false;
        }
        if (!text(r.typeName(), "a type name") || !count(r.fieldCount(), "a field list")) {
            return false;
        }
        for (std::size_t i = 0; i < r.fieldCount(); ++i) {
            const RecordField& f = r.field(i);
            if (!text(f.name, "a field name")) {
                return false;
            }
            u8(static_cast<std::uint8_t>(f.kind()));
            // The held alternative selects the value() overload, and the tag written just before
            // comes from the same variant's index, so tag and payload agree.
            if (!std::visit([&](const auto& v) { return value(v, depth); }, f.value)) {
                return false;
            }
        }
        return true;
    }

private:
    // Lowest byte first, whatever the byte order of the machine: 0x0102 with size 2 gives 02 01.
    void little(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }

    bool value(bool v, int) {
        u8(v ? 1 : 0);
        return true;
    }
    bool value(std::int32_t v, int) {
        u32(static_cast<std::uint32_t>(v));
        return true;
    }
    bool value(std::int64_t v, int) {
        u64(static_cast<std::uint64_t>(v));
        return true;
    }
    // Stores the bit pattern rather than a converted number, so negative zero and infinities come
    // back unchanged. 1.0 is 0x3F800000 and is written as 00 00 80 3F.
    bool value(float v, int) {
        u32(bitCast<std::uint32_t>(v));
        return true;
    }
    bool value(double v, int) {
        u64(bitCast<std::uint64_t>(v));
        return true;
    }
    bool value(const std::string& v, int) { return text(v, "a string"); }
    // As a non-template this wins over the list template below, so the bytes go out as one block
    // after their length.
    bool value(const RecordBytes& v, int) {
        if (!count(v.size(), "a byte string")) {
            return false;
        }
        bytes.insert(bytes.end(), v.begin(), v.end());
        return true;
    }
    // The one place where depth grows while writing. A list passes its own depth on, so a record
    // in a list is one level below the record holding the list, the same as a record stored
    // directly in a field.
    bool value(const Record& v, int depth) { return record(v, depth + 1); }
    template <typename T> bool value(const std::vector<T>& list, int depth) {
        if (!count(list.size(), "a list")) {
            return false;
        }
        for (const auto& item : list) {
            // The cast matters for std::vector<bool>, whose elements may be proxy objects: it
            // yields a plain bool, so the bool overload is chosen.
            if (!value(static_cast<const T&>(item), depth)) {
                return false;
            }
        }
        return true;
    }
};

} // namespace

// Reads one record graph; every read is checked against the bytes left. Declared a friend of Record.
class RecordDecoder {
public:
    // Borrows the bytes, which must outlive the decoder. start must not exceed their size, because
    // remaining() subtracts without a check.
    RecordDecoder(std::span<const std::uint8_t> bytes, std::size_t start) : bytes_(bytes), pos_(start) {}

    // Set by fail(). Reading stops at the first failure, so the text describes that one. Offsets
    // count from the start of the given bytes, here the start of the file.
    std::string error;

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }

    bool u8(std::uint8_t& v, const char* what) {
        if (!need(1, what)) {
            return false;
        }
        v = bytes_[pos_++];
        return true;
    }
    bool u32(std::uint32_t& v, const char* what) { return little(v, what); }
    bool u64(std::uint64_t& v, const char* what) { return little(v, what); }

    // A count of items that take at least minItemSize bytes each: larger counts cannot be genuine.
    bool count(std::uint32_t& n, std::size_t minItemSize, const char* what) {
        std::size_t at = pos_;
        if (!u32(n, what)) {
            return false;
        }
        // Dividing avoids the overflow that n * minItemSize could cause. With 20 bytes left after
        // the count and 6 bytes per field, 20 / 6 gives 3, so a count of 4 is refused before
        // memory is set aside for it.
        if (n > remaining() / minItemSize) {
            return fail(at, std::string(what) + " of " + std::to_string(n) + " does not fit in the " +
                                std::to_string(remaining()) + " bytes left");
        }
        return true;
    }

    bool text(std::string_view& s, const char* what) {
        std::uint32_t n = 0;
        if (!count(n, 1, what)) {
            return false;
        }
        // A view into the input, not a copy. Callers that keep the text copy it into a string or
        // vector of their own.
        s = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return true;
    }

    // Fills out by appending, so it must arrive without fields, as the fresh records passed by
    // decode(), item() and list() do. On failure it may hold the fields read so far.
    bool record(Record& out, int depth, std::string_view expectedType) {
        if (depth > RecordFile::kMaxDepth) {
            return fail(pos_, "records are nested deeper than " + std::to_string(RecordFile::kMaxDepth) +
                                  " levels");
        }
        std::size_t at = pos_;
        std::string_view type;
        if (!text(type, "type name length")) {
            return false;
        }
        // The root alone has a required type. Nested records take whatever type name they carry,
        // which is why item() can pass an empty expectation.
        if (depth == 1 && type != expectedType) {
            return fail(at, "holds a '" + std::string(type) + "' record, expected '" +
                                std::string(expectedType) + "'");
        }
        out.setTypeName(std::string(type));
        std::uint32_t fields = 0;
        if (!count(fields, kMinFieldSize, "field count")) {
            return false;
        }
        // The views point into the input bytes, which stay put while the record's own field vector
        // grows and moves its strings.
        std::unordered_set<std::string_view> names;
        for (std::uint32_t i = 0; i < fields; ++i) {
            at = pos_;
            std::string_view name;
            if (!text(name, "field name length")) {
                return false;
            }
            if (!names.insert(name).second) {
                return fail(at, "field '" + std::string(name) + "' appears twice");
            }
            std::uint8_t tag = 0;
            at = pos_;
            if (!u8(tag, "kind tag")) {
                return false;
            }
            RecordValue v;
            if (!value(static_cast<FieldKind>(tag), v, depth)) {
                // An empty error means that value() did not know the tag. Otherwise a deeper read
                // has already recorded the exact place, and that message must not be overwritten.
                if (error.empty()) {
                    fail(at, "unknown kind tag " + std::to_string(tag) + " for field '" + std::string(name) +
                                 "'");
                }
                return false;
            }
            // append() does not look for an existing name. The set above guarantees uniqueness
            // without searching the fields again for each new one.
            out.append(std::string(name), std::move(v));
        }
        return true;
    }

private:
    // Returns false in every case, so a caller can report and leave in a single return statement.
    bool fail(std::size_t at, const std::string& what) {
        error = "at byte " + std::to_string(at) + ": " + what;
        return false;
    }

    bool need(std::size_t n, const char* what) {
        // Compares with what is left instead of computing pos_ + n, which could wrap for a huge n.
        if (remaining() < n) {
            return fail(pos_, std::string("truncated: ") + what + " needs " + std::to_string(n) + " bytes, " +
                                  std::to_string(remaining()) + " left");
        }
        return true;
    }

    template <typename T> bool little(T& v, const char* what) {
        if (!need(sizeof(T), what)) {
            return false;
        }
        v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            // The byte is widened to T before the shift, since shifting a plain int by up to 56
            // bits would be undefined. Bytes 02 01 00 00 read as 0x0102, or 258.
            v |= static_cast<T>(static_cast<T>(bytes_[pos_ + i]) << (8 * i));
        }
        pos_ += sizeof(T);
        return true;
    }

    bool boolean(bool& v) {
        std::size_t at = pos_;
        std::uint8_t b = 0;
        if (!u8(b, "bool")) {
            return false;
        }
        // Writer emits just 0 and 1. Accepting other values would let the bytes change when a
        // record is loaded and saved again.
        if (b > 1) {
            return fail(at, "bool value " + std::to_string(b) + " is neither 0 nor 1");
        }
        v = b == 1;
        return true;
    }

    bool item(bool& v, int) { return boolean(v); }
    bool item(std::int32_t& v, int) {
        std::uint32_t u = 0;
        if (!u32(u, "int32")) {
            return false;
        }
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool item(float& v, int) {
        std::uint32_t u = 0;
        if (!u32(u, "float")) {
            return false;
        }
        v = bitCast<float>(u);
        return true;
    }
    bool item(std::string& v, int) {
        std::string_view s;
        if (!text(s, "string length")) {
            return false;
        }
        v.assign(s);
        return true;
    }
    // Mirrors the writer's step to the next level, so the depth check in record() limits recursion
    // on input too.
    bool item(Record& v, int depth) { return record(v, depth + 1, {}); }

    template <typename T> bool list(RecordValue& out, std::size_t minItemSize, int depth) {
        std::uint32_t n = 0;
        if (!count(n, minItemSize, "list count")) {
            return false;
        }
        std::vector<T> items;
        // A count of 1,000,000 that passes the check above still reserves room for 4096 items at
        // first. The vector grows further as items are really read.
        items.reserve(std::min<std::size_t>(n, kReserveLimit));
        for (std::uint32_t i = 0; i < n; ++i) {
            T v{};
            if (!item(v, depth)) {
                return false;
            }
            items.push_back(std::move(v));
        }
        out.emplace<std::vector<T>>(std::move(items));
        return true;
    }

    // False with an empty error for an unknown tag, so the caller can name the field.
    bool value(FieldKind kind, RecordValue& out, int depth) {
        // Each case reads into a local and sets out after success. Emplacing by type selects the
        // alternative whose index is the tag minus one, so RecordField::kind() later returns the
        // tag that was read.
        switch (kind) {
        case FieldKind::Bool: {
            bool v = false;
            if (!boolean(v)) {
                return false;
            }
            out.emplace<bool>(v);
            return true;
        }
        case FieldKind::Int32: {
            std::int32_t v = 0;
            if (!item(v, depth)) {
                return false;
            }
            out.emplace<std::int32_t>(v);
            return true;
        }
        case FieldKind::Int64: {
            std::uint64_t u = 0;
            if (!u64(u, "int64")) {
                return false;
            }
            out.emplace<std::int64_t>(static_cast<std::int64_t>(u));
            return true;
        }
        case FieldKind::Float: {
            float v = 0;
            if (!item(v, depth)) {
                return false;
            }
            out.emplace<float>(v);
            return true;
        }
        case FieldKind::Double: {
            std::uint64_t u = 0;
            if (!u64(u, "double")) {
                return false;
            }
            out.emplace<double>(bitCast<double>(u));
            return true;
        }
        case FieldKind::String: {
            std::string v;
            if (!item(v, depth)) {
                return false;
            }
            out.emplace<std::string>(std::move(v));
            return true;
        }
        case FieldKind::Bytes: {
            std::string_view s;
            if (!text(s, "byte string length")) {
                return false;
            }
            // Copies char by char into unsigned bytes. The conversion is modulo 256, so 0xFF
            // survives even where char is signed.
            out.emplace<RecordBytes>(s.begin(), s.end());
            return true;
        }
        case FieldKind::Record: {
            Record v;
            if (!item(v, depth)) {
                return false;
            }
            out.emplace<Record>(std::move(v));
            return true;
        }
        case FieldKind::RecordList:
            return list<Record>(out, kMinRecordSize, depth);
        case FieldKind::Int32List:
            return list<std::int32_t>(out, 4, depth);
        case FieldKind::FloatList:
            return list<float>(out, 4, depth);
        case FieldKind::BoolList: {
            std::uint32_t n = 0;
            if (!count(n, 1, "list count")) {
                return false;
            }
            std::vector<bool> items;
            // Each flag takes a whole byte in the file, though the vector may pack them in memory,
            // hence the minimum item size of 1.
            items.reserve(std::min<std::size_t>(n, kReserveLimit));
            for (std::uint32_t i = 0; i < n; ++i) {
                bool v = false;
                if (!boolean(v)) {
                    return false;
                }
                items.push_back(v);
            }
            out.emplace<std::vector<bool>>(std::move(items));
            return true;
        }
        case FieldKind::StringList:
            return list<std::string>(out, 4, depth);
        }
        // Reached for a tag without a case, such as 0 or 14. error stays empty, which is the sign
        // record() looks for.
        return false;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_;
};

namespace {

StorageResult<Record> badData(const std::string& why) {
    return StorageResult<Record>::failure(StorageError::BadData, why);
}

} // namespace

StorageResult<std::vector<std::uint8_t>> RecordFile::encode(const Record& record) {
    Writer w;
    w.bytes.reserve(256);
    for (std::uint8_t b : kMagic) {
        w.u8(b);
    }
    w.u16(kFormatVersion);
    if (!w.record(record, 1)) {
        return StorageResult<std::vector<std::uint8_t>>::failure(
            StorageError::BadData, "cannot encode record '" + record.typeName() + "': " + w.error);
    }
    // The checksum covers signature, version and record. It is computed before u32() appends its
    // four bytes, so it does not include itself.
    w.u32(crc32(w.bytes));
    // The explicit move is needed because a member of a local object is not moved automatically on
    // return.
    return std::move(w.bytes);
}

StorageResult<Record> RecordFile::decode(std::span<const std::uint8_t> bytes,
                                         std::string_view expectedTypeName) {
    // The size test comes first, so comparing the signature cannot read past the end of a short
    // input.
    if (bytes.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
        return badData("not a record file (no 'VKRF' signature)");
    }
    if (bytes.size() < kHeaderSize) {
        return badData("truncated: " + std::to_string(bytes.size()) + " bytes end inside the header");
    }
    std::uint16_t version = static_cast<std::uint16_t>(bytes[4] | (bytes[5] << 8));
    if (version == 0) {
        return badData("invalid format version 0");
    }
    // Checked before the size and checksum, so a file in a newer format is reported as such even
    // if its layout after the header differs.
    if (version > kFormatVersion) {
        return badData("written by a newer format version " + std::to_string(version) +
                       " (this build reads up to " + std::to_string(kFormatVersion) + ")");
    }
    // The least possible file is 6 + 8 + 4 = 18 bytes. This also keeps the subtraction below from
    // wrapping and the decoder's start inside the body.
    if (bytes.size() < kHeaderSize + kMinRecordSize + kChecksumSize) {
        return badData("truncated: " + std::to_string(bytes.size()) + " bytes cannot hold a record");
    }
    std::size_t bodyEnd = bytes.size() - kChecksumSize;
    // Each byte is widened before shifting, because a byte of 0x80 or more shifted by 24 would
    // overflow a signed int.
    std::uint32_t stored = static_cast<std::uint32_t>(bytes[bodyEnd]) |
                           (static_cast<std::uint32_t>(bytes[bodyEnd + 1]) << 8) |
                           (static_cast<std::uint32_t>(bytes[bodyEnd + 2]) << 16) |
                           (static_cast<std::uint32_t>(bytes[bodyEnd + 3]) << 24);
    std::uint32_t computed = crc32(bytes.first(bodyEnd));
    if (stored != computed) {
        return badData("checksum mismatch: the file is damaged or truncated");
    }

    // The decoder sees the bytes up to the checksum, so a bad length cannot make it read the
    // checksum as data.
    RecordDecoder reader(bytes.first(bodyEnd), kHeaderSize);
    Record root;
    if (!reader.record(root, 1, expectedTypeName)) {
        return badData(reader.error);
    }
    // A matching checksum does not prove that the record fills the body. Leftover bytes are
    // refused rather than silently dropped at the next save.
    if (reader.remaining() != 0) {
        return badData("at byte " + std::to_string(reader.position()) + ": " +
                       std::to_string(reader.remaining()) + " unexpected bytes after the record");
    }
    return root;
}

// The whole record is encoded in memory before the file is touched, so one that cannot be encoded
// leaves the existing file alone.
StorageStatus writeRecordFile(const std::filesystem::path& path, const Record& record) {
    auto bytes = RecordFile::encode(record);
    if (!bytes) {
        return StorageStatus::failure(bytes.code(), "cannot write '" + path.string() + "': " + bytes.error());
    }
    return AtomicFile::writeIfChanged(path, std::span<const std::uint8_t>(bytes.value()));
}

// A failed read passes on its own status, while content that does not decode becomes BadData with
// the path in front. The decoded record owns copies of its data and does not depend on the file
// text, which is freed on return.
StorageResult<Record> readRecordFile(const std::filesystem::path& path, std::string_view expectedTypeName) {
    auto content = AtomicFile::readWholeFile(path, RecordFile::kMaxFileSize);
    if (!content) {
        return content.status();
    }
    const std::string& raw = content.value();
    auto decoded = RecordFile::decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()),
        expectedTypeName);
    if (!decoded) {
        return StorageResult<Record>::failure(StorageError::BadData,
                                              "'" + path.string() + "': " + decoded.error());
    }
    return decoded;
}

} // namespace engine
