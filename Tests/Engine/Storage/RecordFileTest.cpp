/*
 * Checks the record file format in both directions: records are encoded and decoded back, and
 * damaged or hand-built bytes are decoded to see them refused. sampleRecord supplies the content
 * for the round-trip and damage tests, while Builder writes the layout itself and so can state
 * false lengths, tags and counts. A file ends in a CRC-32 of the bytes before it, so tests aimed
 * at the parser take the checksum off, alter the body and seal it again. The last test goes
 * through real files in a temporary folder.
 */
#include "Engine/Storage/RecordFile.h"

#include "Engine/Storage/Crc32.h"
#include "Tests/Engine/Storage/StorageTestSupport.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A save record shaped like the car catalogue's, using every field kind.
Record sampleRecord() {
    Record creator("VehicleCreatorModule");
    creator.setString("bodyResourceName", "car_01")
        .setString("wheelResourceName", "")
        .setInt32("speed", 65535);
    std::vector<Record> cars;
    for (int i = 0; i < 3; ++i) {
        Record car("CarSpecifications");
        car.setInt32("speed", 10 + i).setInt32("handling", -i).setBool("isUnlocked", i == 0);
        cars.push_back(car);
    }
    Record root("CarsDataObject");
    // The values are ones a careless format would lose: empty strings and an empty list, a large
    // negative 64-bit number, the largest int32, negative zero and infinity. NaN is left to
    // NanBitsSurviveARoundTrip, which compares bits instead of values.
    root.setRecord("vehicleCreationModule", creator)
        .setRecordList("carsSpecifications", cars)
        .setRecordList("emptyList", {})
        .setInt64("savedAt", -1234567890123456789LL)
        .setFloat("volume", 0.1f)
        .setDouble("ratio", -2.5e-300)
        .setBytes("blob", Bytes{0, 255, 0, 7})
        .setInt32List("gears", {1, -2, 2147483647})
        .setFloatList("ratios", {3.5f, -0.0f, INFINITY})
        .setBoolList("flags", {true, false, true})
        .setStringList("names", {"a", "", "long name with spaces"});
    return root;
}

Bytes encoded(const Record& r) {
    auto bytes = RecordFile::encode(r);
    // ASSERT_TRUE can't be used in a function that returns a value, so a failed encode is recorded
    // here and the caller goes on with an empty Bytes.
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes ? bytes.value() : Bytes();
}

// Replaces the trailing checksum so damage below it reaches the record parser.
Bytes withChecksum(Bytes body) {
    // Taken before the loop appends to body, so it covers the header and the content but not
    // itself. It is stored low byte first: 0xCBF43926 is appended as 26 39 F4 CB.
    std::uint32_t crc = crc32(body);
    for (int i = 0; i < 4; ++i) {
        body.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    }
    return body;
}

// Gives back the body for a test to alter and seal again. Input shorter than a checksum, such as
// the result of a failed encode, becomes empty instead of letting the unsigned subtraction wrap.
Bytes withoutChecksum(Bytes bytes) {
    bytes.resize(bytes.size() >= 4 ? bytes.size() - 4 : 0);
    return bytes;
}

// Hand-written record file bytes, for inputs the encoder would never produce.
struct Builder {
    Bytes bytes;
    // Starts with the six header bytes: four of magic, then two of version, low byte first. The
    // order of the calls that follow is the order of the bytes, and nothing here checks that they
    // form a valid record.
    Builder() {
        bytes.reserve(64);
        for (std::uint8_t b : RecordFile::kMagic) {
            bytes.push_back(b);
        }
        u8(1).u8(0); // format version 1
    }
    Builder& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    // Low byte first, so u32(2) writes 02 00 00 00. A negative int32 is passed as its two's
    // complement: -2 is 0xFFFFFFFE.
    Builder& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
    // A byte count, then the characters without a terminator: str("T") writes 01 00 00 00 54. To
    // announce a false length, a test calls u32 by itself instead.
    Builder& str(std::string_view s) {
        u32(static_cast<std::uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Writes the name and the kind tag; the caller must add a payload that fits the kind, or leave
    // it wrong on purpose.
    Builder& field(std::string_view name, FieldKind kind) {
        str(name);
        return u8(static_cast<std::uint8_t>(kind));
    }
    // Seals a copy, so bytes itself stays without a checksum.
    Bytes finish() const { return withChecksum(bytes); }
};

TEST(RecordFileTest, Crc32MatchesTheStandardCheckValue) {
    const std::string check = "123456789";
    EXPECT_EQ(crc32(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())),
              0xCBF43926u);
}

TEST(RecordFileTest, EncodesTheDocumentedLayout) {
    Record r("T");
    r.setInt32("a", -2).setBool("b", true);
    // Spelled out by hand, because a layout change made in both the encoder and the decoder would
    // still round-trip while existing files became unreadable. Fields follow in the order they
    // were set; an int32 takes four bytes and a bool one.
    const Bytes expected = Builder()
                               .str("T")
                               .u32(2)
                               .field("a", FieldKind::Int32)
                               .u32(0xFFFFFFFEu)
                               .field("b", FieldKind::Bool)
                               .u8(1)
                               .finish();
    EXPECT_EQ(encoded(r), expected);
}

TEST(RecordFileTest, RoundTripIsLosslessAndByteIdentical) {
    const Record original = sampleRecord();
    const Bytes bytes = encoded(original);
    auto decoded = RecordFile::decode(bytes, "CarsDataObject");
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded.value(), original);
    // Compares bytes as well as records, which also catches a changed field order or a difference
    // that == doesn't see.
    EXPECT_EQ(encoded(decoded.value()), bytes);

    const Record& r = decoded.value();
    EXPECT_EQ(*r.getRecord("vehicleCreationModule")->getString("bodyResourceName"), "car_01");
    EXPECT_EQ(r.getRecordList("carsSpecifications")->at(2).getInt32("handling"), -2);
    EXPECT_EQ(r.getInt64("savedAt"), -1234567890123456789LL);
    EXPECT_EQ(*r.getBytes("blob"), (Bytes{0, 255, 0, 7}));
    // -0.0f equals 0.0f, so comparing values would miss a lost sign.
    EXPECT_TRUE(std::signbit(r.getFloatList("ratios")->at(1)));
}

TEST(RecordFileTest, NanBitsSurviveARoundTrip) {
    Record r("N");
    // Both are NaNs with extra payload bits. A NaN is not equal to itself, so the float is checked
    // by its bits below, and the double through the re-encoded bytes.
    r.setFloat("f", std::bit_cast<float>(0x7FC01234u))
        .setDouble("d", std::bit_cast<double>(0xFFF8000000000ABCull));
    const Bytes bytes = encoded(r);
    auto decoded = RecordFile::decode(bytes, "N");
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*decoded->getFloat("f")), 0x7FC01234u);
    EXPECT_EQ(encoded(decoded.value()), bytes);
}

TEST(RecordFileTest, GettersCheckTheKind) {
    Record r("K");
    r.setInt32("n", 5).setString("s", "x");
    EXPECT_EQ(r.getInt32("n"), 5);
    // Getters don't convert: an int32 asked for as int64 or float is as absent as a missing field.
    // The string getter reports that with nullptr, the number and bool getters with nullopt.
    EXPECT_EQ(r.getInt64("n"), std::nullopt);
    EXPECT_EQ(r.getFloat("n"), std::nullopt);
    EXPECT_EQ(r.getString("n"), nullptr);
    EXPECT_EQ(r.getBool("missing"), std::nullopt);
    EXPECT_EQ(r.getInt32("missing").value_or(-1), -1);
    EXPECT_EQ(r.kindOf("s"), FieldKind::String);

    r.setBool("n", true); // another kind replaces the field in place
    EXPECT_EQ(r.getInt32("n"), std::nullopt);
    EXPECT_EQ(r.getBool("n"), true);
    // Still two fields with n in front, so the new kind was neither appended nor moved behind s.
    ASSERT_EQ(r.fieldCount(), 2u);
    EXPECT_EQ(r.field(0).name, "n");
    EXPECT_TRUE(r.remove("n"));
    // The second removal finds nothing and says so. The first one closed the gap, which brings s
    // from index 1 to 0.
    EXPECT_FALSE(r.remove("n"));
    EXPECT_EQ(r.field(0).name, "s");
}

TEST(RecordFileTest, EveryTruncationFailsCleanly) {
    const Bytes bytes = encoded(sampleRecord());
    const Bytes body = withoutChecksum(bytes);
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE("prefix of " + std::to_string(length) + " bytes");
        const Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        auto plain = RecordFile::decode(prefix, "CarsDataObject");
        ASSERT_FALSE(plain);
        EXPECT_EQ(plain.code(), StorageError::BadData);
        EXPECT_FALSE(plain.error().empty());
        // Below 6 bytes the header itself is cut, and at body.size() sealing would rebuild the
        // valid file, so both are left out here.
        if (length < body.size() && length >= 6) {
            // A truncated body with a matching checksum must be caught by the parser itself.
            auto resealed = RecordFile::decode(
                withChecksum(Bytes(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(length))),
                "CarsDataObject");
            ASSERT_FALSE(resealed);
            EXPECT_FALSE(resealed.error().empty());
        }
    }
}

TEST(RecordFileTest, EveryFlippedBitIsDetected) {
    const Bytes bytes = encoded(sampleRecord());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            // A fresh copy keeps the damage to a single bit. A CRC-32 changes with any single
            // flipped bit in the body, and a flip in the stored checksum no longer matches the
            // body, so no position can slip through.
            Bytes damaged = bytes;
            damaged[i] ^= static_cast<std::uint8_t>(1u << bit);
            auto result = RecordFile::decode(damaged, "CarsDataObject");
            ASSERT_FALSE(result) << "byte " << i << " bit " << bit;
        }
    }
}

TEST(RecordFileTest, RejectsHeadersItCannotRead) {
    // Byte 4 is the low byte of the version. The three altered copies keep their old checksum, so
    // the messages expected for them show that magic and version are reported ahead of a checksum
    // mismatch: a newer file is called newer, not damaged.
    Bytes valid = encoded(sampleRecord());
    Bytes newer = valid;
    newer[4] = 2;
    Bytes zero = valid;
    zero[4] = 0;
    Bytes magic = valid;
    magic[0] = 'X';
    struct Case {
        const char* name;
        Bytes bytes;
        std::string expectedType;
        std::string message;
    };
    // message is a fragment to look for in the error. In the last case the checksum matches, but
    // two bytes stand where the four-byte length of the type name belongs.
    const Case cases[] = {
        {"foreign record type", valid, "ProfileData", "'CarsDataObject' record, expected 'ProfileData'"},
        {"newer format version", newer, "CarsDataObject", "newer format version 2"},
        {"format version 0", zero, "CarsDataObject", "version 0"},
        {"wrong magic", magic, "CarsDataObject", "not a record file"},
        {"empty input", {}, "CarsDataObject", "not a record file"},
        {"checksum", withChecksum(Bytes{'V', 'K', 'R', 'F', 1, 0, 1, 2}), "CarsDataObject", "truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = RecordFile::decode(c.bytes, c.expectedType);
        ASSERT_FALSE(result);
        EXPECT_NE(result.error().find(c.message), std::string::npos) << result.error();
    }
}

// Writes records nested depth levels deep, counting the outermost as 1. The loop writes depth - 1
// records with one child field, and an empty record ends the chain: depth 3 gives T{child:
// T{child: T{}}}. Field counts tell where a record ends, so no closing bytes follow.
Bytes nestedBytes(int depth) {
    Builder b;
    for (int level = 1; level < depth; ++level) {
        b.str("T").u32(1).field("child", FieldKind::Record);
    }
    b.str("T").u32(0);
    return b.finish();
}

TEST(RecordFileTest, RejectsMalformedContentBehindAValidChecksum) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::string message;
    };
    // Sizes in the file must be held against the bytes that are left: the int list claims three
    // items, 12 bytes, and has 8. A decoder that reserved memory for a claimed size first could
    // ask for gigabytes on a file of a few dozen bytes.
    const Case cases[] = {
        {"type name longer than the file", Builder().u32(1000).str("T").finish(), "does not fit"},
        {"huge field count", Builder().str("T").u32(0xFFFFFFFFu).finish(), "field count"},
        {"huge string", Builder().str("T").u32(1).field("s", FieldKind::String).u32(0x7FFFFFFFu).finish(),
         "does not fit"},
        {"huge record list", Builder().str("T").u32(1).field("l", FieldKind::RecordList).u32(100).finish(),
         "does not fit"},
        {"huge int list",
         Builder().str("T").u32(1).field("l", FieldKind::Int32List).u32(3).u32(1).u32(2).finish(),
         "does not fit"},
        {"unknown kind tag", Builder().str("T").u32(1).str("x").u8(99).u32(0).finish(),
         "unknown kind tag 99"},
        {"kind tag 0", Builder().str("T").u32(1).str("x").u8(0).u32(0).finish(), "unknown kind tag 0"},
        {"bool that is neither 0 nor 1", Builder().str("T").u32(1).field("b", FieldKind::Bool).u8(2).finish(),
         "neither 0 nor 1"},
        {"bool list item 9",
         Builder().str("T").u32(1).field("b", FieldKind::BoolList).u32(2).u8(1).u8(9).finish(),
         "neither 0 nor 1"},
        {"duplicate field",
         Builder()
             .str("T")
             .u32(2)
             .field("a", FieldKind::Bool)
             .u8(1)
             .field("a", FieldKind::Bool)
             .u8(0)
             .finish(),
         "appears twice"},
        {"bytes after the record", Builder().str("T").u32(0).u8(0).finish(), "unexpected bytes"},
        {"nested too deep", nestedBytes(RecordFile::kMaxDepth + 1), "nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = RecordFile::decode(c.bytes, "T");
        ASSERT_FALSE(result);
        EXPECT_NE(result.error().find(c.message), std::string::npos) << result.error();
    }
    EXPECT_TRUE(RecordFile::decode(nestedBytes(RecordFile::kMaxDepth), "T")) << "the cap itself is allowed";
}

TEST(RecordFileTest, EncodeRefusesWhatDecodeWouldReject) {
    // Builds from the inside out: r starts as the innermost record and on each pass becomes the
    // child of a new parent, which then takes its place. r is assigned again before it is next
    // read, so moving from it is fine. Depth 3 takes two passes.
    auto nested = [](int depth) {
        Record r("T");
        for (int level = 1; level < depth; ++level) {
            Record parent("T");
            parent.setRecord("child", std::move(r));
            r = std::move(parent);
        }
        return r;
    };
    auto atCap = RecordFile::encode(nested(RecordFile::kMaxDepth));
    ASSERT_TRUE(atCap) << atCap.error();
    // Equal bytes show that this nesting and the hand-written one mean the same depth.
    EXPECT_EQ(atCap.value(), nestedBytes(RecordFile::kMaxDepth));

    auto tooDeep = RecordFile::encode(nested(RecordFile::kMaxDepth + 1));
    ASSERT_FALSE(tooDeep);
    EXPECT_NE(tooDeep.error().find("nested deeper"), std::string::npos) << tooDeep.error();

    Record viaList("R"); // depth also counts through record lists
    // The list's own record is one level above a record already at the cap, which makes kMaxDepth
    // + 1.
    viaList.setRecordList("items", {nested(RecordFile::kMaxDepth)});
    EXPECT_FALSE(RecordFile::encode(viaList));
}

TEST(RecordFileTest, RandomDamageNeverCrashesAndAnythingAcceptedIsCanonical) {
    // Taken off so that the damage can be sealed in below; with the old checksum, nearly all
    // inputs would be turned away before their content was parsed.
    const Bytes valid = withoutChecksum(encoded(sampleRecord()));
    // A fixed seed makes a failing iteration repeatable with the same standard library.
    std::mt19937 rng(20240611u);
    // Picks from 0 to n - 1. n must not be 0, or n - 1 wraps and the result can be any size_t.
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    int accepted = 0;
    for (int iteration = 0; iteration < 3000; ++iteration) {
        Bytes body;
        if (iteration % 3 == 0) {
            // Pure noise behind a valid header.
            body.assign(valid.begin(), valid.begin() + 6);
            for (std::size_t n = below(200); n > 0; --n) {
                body.push_back(static_cast<std::uint8_t>(below(256)));
            }
        } else {
            body = valid;
            for (std::size_t n = 1 + below(4); n > 0; --n) {
                // Drawn again for each edit because erasing and inserting change the size. The
                // header stays intact so that the damage lands in the content, and four erasures
                // at most can't use up the sample.
                std::size_t at = 6 + below(body.size() - 6);
                switch (below(3)) {
                case 0:
                    body[at] = static_cast<std::uint8_t>(below(256));
                    break;
                case 1:
                    body.erase(body.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                default:
                    body.insert(body.begin() + static_cast<std::ptrdiff_t>(at),
                                static_cast<std::uint8_t>(below(256)));
                    break;
                }
            }
        }
        const Bytes input = withChecksum(body);
        auto result = RecordFile::decode(input, "CarsDataObject");
        if (result) {
            ++accepted;
            // Some edits still give a valid record, such as another letter in a string. Encoding
            // it must then return the exact input, so a record has one byte form and the decoder
            // ignores nothing it read.
            ASSERT_EQ(encoded(result.value()), input) << "iteration " << iteration;
        } else {
            ASSERT_FALSE(result.error().empty());
        }
    }
    EXPECT_LT(accepted, 3000);
}

TEST(RecordFileTest, FilesRoundTripAndFailuresAreReported) {
    test::TempFolder dir;
    const auto path = dir / "CarsData.dat";
    const Record record = sampleRecord();
    ASSERT_TRUE(writeRecordFile(path, record));
    auto read = readRecordFile(path, "CarsDataObject");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value(), record);

    auto missing = readRecordFile(dir / "none.dat", "CarsDataObject");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.code(), StorageError::NotFound);

    auto other = readRecordFile(path, "Other");
    ASSERT_FALSE(other);
    EXPECT_EQ(other.code(), StorageError::BadData);
    // The message names the file, which a decoder given bytes alone could not do.
    EXPECT_NE(other.error().find(path.string()), std::string::npos) << other.error();

    const std::string before = test::readFile(path);
    // A folder that isn't empty stands at the target path, so a file can't take its place.
    std::filesystem::create_directories(dir / "blocked" / "inside");
    ASSERT_FALSE(writeRecordFile(dir / "blocked", record));
    Record changed = record;
    // The content has to differ, since saving an equal record succeeds without a write.
    changed.setInt64("savedAt", 1);
    {
        // Eight bytes are fewer than the record needs, so the write breaks off. The scope lifts
        // the limit again before the final checks.
        test::FileSizeLimit limit(8);
        ASSERT_FALSE(writeRecordFile(path, changed));
        // The file already holds this one: nothing to write, so nothing fails.
        EXPECT_TRUE(writeRecordFile(path, record));
    }
    EXPECT_EQ(test::readFile(path), before);
    // Neither failed write may leave a temporary file behind.
    EXPECT_EQ(dir.names(), (std::set<std::string>{"CarsData.dat", "blocked"}));
}

} // namespace
} // namespace engine
