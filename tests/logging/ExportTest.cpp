// The value export's fields and the information block's layout.
#include "logging/InfoBlock.h"
#include "logging/ValueExport.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace orvane {
namespace {

// Each case pairs a watch with its expected export field. In the first case the caption "Flow " is
// taken off "Flow 21.5 °C" to leave "21.5 °C", and the value 21.5 is written with a decimal comma,
// giving "21,5 (21.5 °C)". When the remaining text is just the number, as in the second case, the
// parentheses are dropped.
TEST(ValueExport, FieldCases) {
    struct TCase {
        TExportWatch watch;
        const char* field;
    };
    const TCase cases[] = {
        {{"Flow", "21.5", "Flow 21.5 \xC2\xB0""C", "Flow "}, "21,5 (21.5 \xC2\xB0""C)"},  // only numeric text: comma
        {{"Flow", "21.5", "21.5", ""}, "21,5"},                          // vertical view: no caption
        {{"Fan ", "1200", "Fan 1200", "Fan "}, "1200"},                  // description ending in a blank
        {{"T", "Off", "Temperature Off", "Temperature "}, "Off"},        // caption longer than the description
        {{"Mode", " 3\t", "Mode\n3\r", "Mode"}, "3"},                     // control characters
        {{"Mode", "", "", ""}, ""},
    };
    for (const TCase& c : cases) {
        // Streaming the expected field names the failing case, because the loop otherwise reports
        // the same source line for every case.
        EXPECT_EQ(ExportValueText(c.watch), QString::fromUtf8(c.field)) << c.field;
    }
    // Device checksums are written as eight uppercase hex digits, so 0xAB12 becomes 0000AB12 and 0
    // becomes 00000000. A ";" line separates the device section from the watch section, and every
    // line ends in CRLF.
    const QByteArray file = ExportFileBytes({{"Boiler", 0xAB12}, {"Room unit", 0}},
                                            {{"Temp; \"inner\"", "1", "1", ""}});
    // The watch name holds a ";" and quotes, so it is wrapped in quotes and each inner quote is
    // doubled.
    EXPECT_EQ(file, "Device;Checksum\r\nBoiler;0000AB12\r\nRoom unit;00000000\r\n;\r\n"
                    "Watch Name;Value\r\n\"Temp; \"\"inner\"\"\";1\r\n");
}

// Each test gets its own QGuiApplication, so the info block can be laid out and drawn into images.
class InfoBlockTest : public ::testing::Test {
protected:
    static TInfoBlockInput Input(int devices) {
        TInfoBlockInput input;
        input.ProjectFile = "/p/Boiler test.XML";
        input.Now = QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9));
        input.UserName = "service";
        input.UserLevel = 2;
        input.SoftwareVersion = "1.2.0.0";
        for (int i = 0; i < devices; ++i)
            input.Devices.append({i + 1, 0xA0 + static_cast<std::uint32_t>(i)});
        return input;
    }
    // The platform variable is set only when it is empty, so a platform chosen from outside still
    // wins. It has to be set before QGuiApplication is built.
    static int Offscreen() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return 0;
    }
    // argc_ is declared before app_, so it is initialized first; that runs Offscreen before the
    // application exists. QGuiApplication keeps a reference to argc, which a member outlives
    // safely.
    int argc_ = Offscreen();
    QGuiApplication app_{argc_, nullptr};
};

TEST_F(InfoBlockTest, RowsHeaderOrFooterAndNarrowScreens) {
    const TInfoBlockInput two = Input(2);
    EXPECT_EQ(InfoBlockTitle(two), "Orvane V1.2.0.0 - n/a");
    // The project line drops the folder and extension, so "/p/Boiler test.XML" becomes "Boiler
    // test". The date is day/month/year and the user level follows in parentheses.
    EXPECT_EQ(InfoBlockLines(two), QStringList({"Project Window : Boiler test", "Date & Time : 01/03/2026 14:05:09",
                                                "Current User : service (2)", "Device : 1 Checksum : 000000A0",
                                                "Device : 2 Checksum : 000000A1"}));
    // Five lines fit in five rows as a header. Six lines still take five rows but become a footer,
    // and eleven lines take six rows.
    const struct {
        int lines;
        int rows;
        bool header;
    } cases[] = {{5, 5, true}, {6, 5, false}, {11, 6, false}, {3, 3, true}};
    for (const auto& c : cases) {
        const TInfoBlockLayout layout = InfoBlockLayoutFor(c.lines, 1200, 250, 250, 150);
        EXPECT_EQ(layout.Rows, c.rows) << c.lines;
        EXPECT_EQ(layout.Header, c.header) << c.lines;
        // The height is 20 per row plus 103, for example 20 × 5 + 103 = 203.
        EXPECT_EQ(layout.Height, 20 * c.rows + 103);
        EXPECT_EQ(layout.Column2X, 390);
        EXPECT_EQ(layout.Width, 1200);
    }
    // A narrow screen: the block widens so both columns and the white box fit, and a wide
    // first column pushes the second right.
    const TInfoBlockLayout narrow = InfoBlockLayoutFor(11, 200, 400, 250, 150);
    // A first column 400 wide (instead of 250) moves the second column from 390 to 460.
    EXPECT_EQ(narrow.Column2X, 460);
    // With a screen only 200 wide, the block still has to be at least 460 + 250 + 230 = 940 wide.
    EXPECT_GE(narrow.Width, 460 + 250 + 230);
    // Eight devices plus three fixed lines make eleven lines, which take six rows, so the height
    // is 20 × 6 + 103 = 223. The block also grows well past the width of 100 that was passed in.
    const QImage image = DrawInfoBlock(Input(8), 100, Qt::lightGray, QImage());
    EXPECT_GT(image.width(), 600);
    EXPECT_EQ(image.height(), 20 * 6 + 103);
    EXPECT_EQ(image.pixelColor(35, 35), QColor(98, 121, 139));
    EXPECT_EQ(image.pixelColor(image.width() - 35, 35), QColor(Qt::white));
}

// Joining a 300×200 screen with a 400×120 block gives the wider width and the summed height,
// 400×320. As a header the block is on top, so pixel (10, 10) is blue; as a footer the screen is
// on top, so it is red.
TEST_F(InfoBlockTest, JoinsAboveOrBelowAndRefusesHugeImages) {
    QImage screen(300, 200, QImage::Format_RGB32);
    screen.fill(Qt::red);
    QImage block(400, 120, QImage::Format_RGB32);
    block.fill(Qt::blue);
    const QImage header = JoinProjectImage(screen, block, true);
    EXPECT_EQ(header.size(), QSize(400, 320));
    EXPECT_EQ(header.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(JoinProjectImage(screen, block, false).pixelColor(10, 10), QColor(Qt::red));
    // 32,700 screen rows plus 120 block rows is 32,820 rows, which is expected to give a null
    // image.
    EXPECT_TRUE(JoinProjectImage(QImage(100, 32'700, QImage::Format_Mono), block, false).isNull());
}

}  // namespace
}  // namespace orvane
