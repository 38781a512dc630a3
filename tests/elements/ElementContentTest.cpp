// What the passive kinds show: value-image pictures, project files kept inside the
// project folder, and static texts in Fahrenheit.
#include "elements/ElementContent.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(ValueImageFileNameTest, FirstMatchingLineByTrimmedValue) {
    TValueDescriptionList list;
    // The first "1" line shadows "1=second.bmp"; "2=" has an empty file part and "3" has no "=".
    list.ValueList = {"1=on.bmp", "2=", "ON=big.jpg", "1=second.bmp", "3"};
    struct TCase {
        const char* value;
        const char* file;
    } const cases[] = {
        {"1", "on.bmp"},   {" 1 ", "on.bmp"}, {"on", "big.jpg"},  // letter case ignored
        {"2", "No image.bmp"},  // empty value part
        {"3", "No image.bmp"},  // no "="
        {"4", "No image.bmp"},  {"", "No image.bmp"},
    };
    // " 1 " is trimmed before matching, and "on" matches "ON"; every value with no usable line
    // falls back to "No image.bmp".
    for (const TCase& c : cases)
        EXPECT_EQ(ValueImageFileName(list, c.value), QString::fromUtf8(c.file)) << c.value;
}

TEST(ResolveProjectFileTest, OnlyRegularFilesInsideTheFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkpath("project/pictures");
    const QString project = root.filePath("project");
    const auto write = [](const QString& path, qint64 size) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    };
    // The 10-byte files fit the 1000-byte cap used below; big.bmp at 2000 bytes does not.
    write(project + "/On.bmp", 10);
    write(project + "/pictures/logo.bmp", 10);
    write(project + "/big.bmp", 2000);
    write(root.filePath("outside.bmp"), 10);
    // The link sits inside the project folder but points to a file outside it.
    QFile::link(root.filePath("outside.bmp"), project + "/link.bmp");

    struct TCase {
        const char* name;
        bool found;
    } const cases[] = {
        {"On.bmp", true},
        {"on.BMP", true},               // letter case as Windows names it
        {"pictures\\logo.bmp", true},   // Windows separators
        {"..\\outside.bmp", false},     // climbs out
        {"link.bmp", false},            // a link that leads out
        {"missing.bmp", false},
        {"pictures", false},            // a folder
        {"big.bmp", false},             // above the cap below
        {"", false},
    };
    // A name counts as found when a path comes back, and as not found when the result is empty.
    for (const TCase& c : cases)
        EXPECT_EQ(!ResolveProjectFile(project, c.name, 1000).isEmpty(), c.found) << c.name;
    // Absolute paths are refused whether they lie outside the folder or name a device; these calls
    // use the default cap.
    EXPECT_TRUE(ResolveProjectFile(project, root.filePath("outside.bmp")).isEmpty());  // absolute
    EXPECT_TRUE(ResolveProjectFile(project, "/dev/zero").isEmpty());
}

TEST(StaticTextForUnitsTest, DegreeSignsSwitchOnlyInFahrenheit) {
    const QString misread = QStringLiteral("\u00EF\u00BF\u00BD");
    const QString doubleByte = QStringLiteral("\u00C2\u00BA");
    TDisplayUnits fahrenheit;
    fahrenheit.TemperatureSetting = 1;
    // A C after either form becomes F, the lower-case c included.
    EXPECT_EQ(StaticTextForUnits("T " + misread + "C " + doubleByte + "c", fahrenheit),
              "T " + misread + "F " + doubleByte + "F");
    EXPECT_EQ(StaticTextForUnits(QStringLiteral("20 \u00B0C bar"), fahrenheit),
              QStringLiteral("20 \u00B0C bar"));  // only the two old forms
    // With default display units the text comes back unchanged.
    EXPECT_EQ(StaticTextForUnits(misread + "C", TDisplayUnits{}), misread + "C");
}

TEST(PictureKindTest, PicturesAndSounds) {
    EXPECT_EQ(PictureKindOf("a.BMP"), TPictureKind::Picture);
    EXPECT_EQ(PictureKindOf("a.jpg"), TPictureKind::Picture);
    EXPECT_EQ(PictureKindOf("a.wav"), TPictureKind::Sound);
    EXPECT_EQ(PictureKindOf("a.txt"), TPictureKind::None);
    // The file name is cut at the Windows separator.
    EXPECT_EQ(FileNamePart("pictures\\logo.bmp"), "logo.bmp");
}

}  // namespace
}  // namespace orvane
