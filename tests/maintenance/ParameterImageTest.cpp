// Parameter image files: the device's byte count, the file sizes taken and refused, the
// proposed names and the dialog filters.
#include "MaintenanceFixture.h"
#include "maintenance/ParameterImage.h"

namespace orvane::test {
namespace {

// The table pairs each ovE2Size with the byte count EepromByteCount must return: -1 gives 256, 0
// gives 0, sizes from 256 to 65535 give themselves, and 70000 gives 0. A result of 0 skips the
// file checks for that row.
TEST(ParameterImage, SizesOfDeviceAndFile) {
    QTemporaryDir dir;
    const struct {
        int ovE2Size;
        int deviceBytes;
    } devices[] = {{-1, 256}, {0, 0}, {256, 256}, {8192, 8192}, {65535, 65535}, {70000, 0}};
    for (const auto& device : devices) {
        SCOPED_TRACE(device.ovE2Size);
        EXPECT_EQ(EepromByteCount(device.ovE2Size), device.deviceBytes);
        if (device.deviceBytes == 0)
            continue;
        // Each usable device size gets three files: one empty, one of exactly the device's byte
        // count and one a byte longer. LoadParameterImage must report these as Empty, Loaded and
        // TooLarge, so only the upper bound refuses a non-empty file.
        const struct {
            int fileBytes;
            TImageLoadResult result;
        } files[] = {{0, TImageLoadResult::Empty},
                     {device.deviceBytes, TImageLoadResult::Loaded},
                     {device.deviceBytes + 1, TImageLoadResult::TooLarge}};
        for (const auto& file : files) {
            // Files are named by their byte count in the one temporary directory, so a later
            // device row can overwrite an earlier file of the same size, such as 0.bin.
            const QString path = dir.filePath(QStringLiteral("%1.bin").arg(file.fileBytes));
            ASSERT_TRUE(SaveParameterImage(path, Pattern(file.fileBytes)));
            const TImageLoad load = LoadParameterImage(path, device.deviceBytes);
            EXPECT_EQ(load.Result, file.result) << file.fileBytes;
            if (file.result == TImageLoadResult::Loaded) {
                // Only a Loaded result has its bytes compared, and they must equal exactly what
                // SaveParameterImage wrote.
                EXPECT_EQ(load.Bytes, Pattern(file.fileBytes));
            }
        }
    }
    // A path that was never written reports FileError, not Empty.
    EXPECT_EQ(LoadParameterImage(dir.filePath("missing.bin"), 256).Result,
              TImageLoadResult::FileError);
}

TEST(ParameterImage, NamesAndFilters) {
    // The name and the filter take the checksum's low four hex digits: 0x5E1A3C4D gives "3C4D".
    // ChecksumTail pads to four digits, so 0xABC becomes "0ABC".
    EXPECT_EQ(ProposedImageName("Boiler", 1, 0x5E1A3C4D), "E2_Boiler_1_3C4D.bin");
    EXPECT_EQ(ChecksumTail(0xABC), "0ABC");
    EXPECT_EQ(ImageOpenFilter(0x5E1A3C4D),
              "Generic Parameter files (*3C4D*.bin)|*3C4D*.bin|"
              "Project files (*.bin)|*.bin|All files (*.*)|*.*");
    // With low 16 bits of zero, as in 0x12340000, the Generic entry is left out and only the
    // project and all-files entries stay.
    EXPECT_EQ(ImageOpenFilter(0x12340000), "Project files (*.bin)|*.bin|All files (*.*)|*.*");
}

}  // namespace
}  // namespace orvane::test
