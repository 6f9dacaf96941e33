/*
 * Writes a CarsDataObject to a binary file, reads it back, and checks the errors handed to the
 * caller when that can't be done. The last test looks at the record form of the same object, where
 * type names, field names and field order are fixed. The tests share one sample object, and those
 * that touch the disk work in their own temporary folder.
 */
#include "Source/DataControl/DataSerializer.h"
#include "Source/DataControl/CarsDataObject.h"
#include "Tests/Source/DataControl/CatalogueFixture.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

using namespace velkora;

namespace {

// Car 1 gets three different numbers, 35, 40 and 45, so that two swapped fields would show up in a
// comparison.
CarsDataObject sample() {
    CarsResourcesContainer c;
    test::fillCatalogue(c);
    c.carsDataSlots[1].carSpecs = {35, 40, 45, true};
    c.wheelsDataSlots[2].wheelSpecs.isUnlocked = true;
    return CarsDataObject(c.carsDataSlots, c.wheelsDataSlots, c.paintDataSlots,
                          {"CarT1", "WheelT2", "PaintT0", 35, 40, 45});
}

TEST(DataSerializerTest, WritesAndReadsBackTheSameObject) {
    test::TempDir dir;
    const auto file = dir.path() / "CarsData.dat";
    const CarsDataObject original = sample();
    ASSERT_TRUE(DataSerializer::WriteToBinaryFile(file, original));
    auto read = DataSerializer::ReadFromBinaryFile<CarsDataObject>(file);
    // Stops the test here on failure, since the lines below dereference the result.
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, original);
    EXPECT_EQ(read->carsSpecifications[1], (CarSpecifications{35, 40, 45, true}));
}

TEST(DataSerializerTest, FailuresComeBackToTheCaller) {
    test::TempDir dir;
    auto missing = DataSerializer::ReadFromBinaryFile<CarsDataObject>(dir.path() / "none.dat");
    EXPECT_EQ(missing.code(), engine::StorageError::NotFound);
    // The parent folders don't exist, and the writer is expected to fail instead of creating them.
    auto status = DataSerializer::WriteToBinaryFile(dir.path() / "no" / "such" / "folder.dat", sample());
    EXPECT_FALSE(status);
    EXPECT_FALSE(status.error().empty());
}

TEST(DataSerializerTest, AppendWritesOnlyWhereNoFileExists) {
    test::TempDir dir;
    const auto file = dir.path() / "CarsData.dat";
    // With append set, a write to a new path succeeds. The second one is refused and must leave
    // the bytes as they were, so the file still names CarT1 and not CarT2.
    ASSERT_TRUE(DataSerializer::WriteToBinaryFile(file, sample(), /*append=*/true));
    const auto before = test::readBytes(file);
    CarsDataObject other = sample();
    other.vehicleCreationModule.bodyResourceName = "CarT2";
    auto status = DataSerializer::WriteToBinaryFile(file, other, /*append=*/true);
    EXPECT_EQ(status.code(), engine::StorageError::BadName);
    EXPECT_NE(status.error().find("can't be appended to"), std::string::npos) << status.error();
    EXPECT_EQ(test::readBytes(file), before);
    EXPECT_EQ(
        DataSerializer::ReadFromBinaryFile<CarsDataObject>(file)->vehicleCreationModule.bodyResourceName,
        "CarT1");
}

TEST(DataSerializerTest, FieldsOfTheRecordGraphKeepTheirNamesAndOrder) {
    const engine::Record r = sample().toRecord();
    EXPECT_EQ(r.typeName(), "CarsDataObject");
    ASSERT_EQ(r.fieldCount(), 4u);
    EXPECT_EQ(r.field(0).name, "vehicleCreationModule");
    EXPECT_EQ(r.field(1).name, "carsSpecifications");
    EXPECT_EQ(r.field(2).name, "wheelsSpecifications");
    EXPECT_EQ(r.field(3).name, "paintsSpecification");
    // Index 1 is the car that sample() changed, so handling, the second of its numbers, is 40.
    const engine::Record& car = (*r.getRecordList("carsSpecifications"))[1];
    EXPECT_EQ(car.typeName(), "CarSpecifications");
    EXPECT_EQ(car.getInt32("handling"), 40);
    EXPECT_EQ(car.getBool("isUnlocked"), true);
    EXPECT_EQ(*r.getRecord("vehicleCreationModule")->getString("wheelResourceName"), "WheelT2");
}

} // namespace
