/*
 * Tests the pure helpers behind message boxes. MessageButtonSlots turns a button flag set into
 * three slots with caption keys and results, and SplitButtonCaptions reads a custom caption list.
 * LayOutMessageBox sizes the box from text metrics and those slots, and PlaceMessageBox puts the
 * box on a screen. The layout takes the slots as input, so the slot table also decides which
 * button positions the layout test expects.
 */
#include "platform/MessageBoxLayout.h"
#include "platform/MessageBoxes.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Renders the three slots as one string, each slot either captionKey=result or a dash, so a whole
// placement compares in one expectation, for example "Msg_Yes=6 Msg_No=7 -".
QString SlotsText(const TMessageButtonSlots& placed) {
    QStringList parts;
    for (const auto& button : placed.bySlot)
        parts << (button ? QStringLiteral("%1=%2").arg(QString::fromLatin1(button->captionKey)).arg(button->result)
                         : QStringLiteral("-"));
    return parts.join(QLatin1Char(' '));
}

// Cancel's slot depends on its partners: alone or with OK it takes slot two, with Yes and No slot
// three. At most three buttons are placed, and OK next to Yes is dropped. Escape gives Cancel's
// result 2 only when Cancel is placed, otherwise -1.
TEST(MessageBoxButtons, EachSetFillsItsSlotsAndEscapeAnswersOnlyWithCancel) {
    const struct {
        int buttons;
        const char* placed;
        int escape;
    } rows[] = {
        {mbOK, "Msg_Ok=1 - -", -1},
        {mbYes | mbNo, "Msg_Yes=6 Msg_No=7 -", -1},
        {mbYes | mbNo | mbCancel, "Msg_Yes=6 Msg_No=7 Msg_Cancel=2", 2},
        {mbCancel, "- Msg_Cancel=2 -", 2},
        {mbYes | mbYesToAll, "Msg_Yes=6 - Msg_YesToAll=14", -1},
        {mbYes | mbNo | mbYesToAll, "Msg_Yes=6 Msg_No=7 Msg_YesToAll=14", -1},
        {mbOK | mbCancel, "Msg_Ok=1 Msg_Cancel=2 -", 2},
        {mbAbort | mbRetry | mbIgnore, "Msg_Abort=3 Msg_Retry=4 Msg_Ignore=5", -1},
        {mbOK | mbHelp, "Msg_Ok=1 - Msg_Help=-1", -1},
        // A fourth button never takes Cancel's slot.
        {mbYes | mbNo | mbCancel | mbNoToAll, "Msg_Yes=6 Msg_No=7 Msg_Cancel=2", 2},
        {mbYes | mbOK, "Msg_Yes=6 - -", -1},
    };
    for (const auto& row : rows) {
        const TMessageButtonSlots placed = MessageButtonSlots(row.buttons);
        EXPECT_EQ(SlotsText(placed), QString::fromLatin1(row.placed)) << row.buttons;
        EXPECT_EQ(placed.EscapeResult(), row.escape) << row.buttons;
    }
}

// Captions split at commas and stop at the first hash, so text after it is ignored. A fourth
// caption is dropped, and an empty string gives no captions.
TEST(MessageBoxButtons, CaptionTextsSplitAtCommasAndEndAtTheHash) {
    const struct {
        const char* captions;
        QStringList expected;
    } rows[] = {
        {"", {}},
        {"Msg_Overwrite,Msg_New,Msg_Cancel#", {"Msg_Overwrite", "Msg_New", "Msg_Cancel"}},
        {"Keep,Drop#ignored", {"Keep", "Drop"}},
        {"A,B,C,D#", {"A", "B", "C"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SplitButtonCaptions(QString::fromLatin1(row.captions)), row.expected) << row.captions;
}

// Worked numbers from the stub below: 800 pixels give 3 lines for any label width from 267 to 399,
// and 5000 pixels give 16 lines, a client 296 high, for any label width from 313 to 333.
TEST(MessageBoxLayout, WidthLinesAndButtonsFollowTheText) {
    constexpr int kLine = 16;
    const struct {
        int textWidth;
        int buttons;
        QSize client;
        int lines;
        std::array<int, 3> buttonX;  // -1: slot not shown
    } rows[] = {
        // Short texts: the narrowest box for the buttons, at least 200 wide; the low box
        // grows so the icon fits.
        {50, mbYes | mbNo, {229, 86}, 1, {37, 124, -1}},
        {50, mbOK, {200, 86}, 1, {67, -1, -1}},
        {50, mbCancel, {200, 86}, 1, {-1, 68, -1}},
        {50, mbYes | mbNo | mbCancel, {296, 86}, 1, {29, 116, 201}},
        // One line as wide as the text up to the wrap limit, and a little beyond it.
        {200, mbOK, {275, 86}, 1, {104, -1, -1}},
        {330, mbOK, {405, 86}, 1, {169, -1, -1}},
        // Long texts wrap at the limit: 800 pixels in three lines, 390 wide.
        {800, mbOK, {390, 88}, 3, {162, -1, -1}},
        {5000, mbYes | mbNo, {390, 296}, 16, {118, 205, -1}},
    };
    for (const auto& row : rows) {
        TMessageTextMetrics text;
        text.oneLineWidth = row.textWidth;
        text.lineHeight = kLine;
        // Stands in for text measuring: one line when the label is at least as wide as the text,
        // otherwise the rounded-up count of label widths times the line height, e.g. (800 + 299) /
        // 300 = 3 lines, 48 high, at width 300.
        text.wrappedHeight = [&](int labelWidth) {
            return labelWidth >= row.textWidth ? kLine : (row.textWidth + labelWidth - 1) / labelWidth * kLine;
        };
        const TMessageBoxLayout layout = LayOutMessageBox(text, MessageButtonSlots(row.buttons));
        EXPECT_EQ(layout.client, row.client) << row.textWidth << " " << row.buttons;
        EXPECT_EQ(layout.lines, row.lines) << row.textWidth;
        EXPECT_FALSE(layout.textScrolls);
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(layout.buttons[slot].isEmpty() ? -1 : layout.buttons[slot].x(), row.buttonX[slot])
                << row.textWidth << " slot " << slot + 1;
        // The button panel ends exactly at the client's bottom edge.
        EXPECT_EQ(layout.buttonPanel.bottom() + 1, layout.client.height());
        EXPECT_TRUE(layout.iconPanel.contains(layout.icon.translated(0, 0))) << row.textWidth;
    }
}

TEST(MessageBoxLayout, ATextTallerThanTheLimitScrolls) {
    // The wrapped text is always 2000 high, beyond the 600 given as the last value, so the client
    // stops at 600 and the label, 570 high, scrolls.
    TMessageTextMetrics text{800, 16, [](int) { return 2000; }, 600};
    const TMessageBoxLayout layout = LayOutMessageBox(text, MessageButtonSlots(mbOK));
    EXPECT_EQ(layout.client.height(), 600);
    EXPECT_TRUE(layout.textScrolls);
    EXPECT_EQ(layout.label.height(), 570);
}

// The 300 by 100 box is centred on the main window, then pushed back inside the screen. In the
// second row the centred origin 3250,1150 passes the right edge 3200 and bottom 1024, so it moves
// to 2900,924. In the third row the origin 1800,-100 is lifted to the screen's corner.
TEST(MessageBoxPlacement, CentredOnTheMainWindowAndKeptOnItsScreen) {
    const QRect secondScreen(1920, 0, 1280, 1024);
    const struct {
        QRect mainWindow;
        QPoint expected;
    } rows[] = {
        {{2000, 100, 800, 600}, {2000 + 400 - 150, 100 + 300 - 50}},
        {{3000, 900, 800, 600}, {3200 - 300, 1024 - 100}},  // hanging off the bottom right
        {{1800, -200, 300, 300}, {1920, 0}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PlaceMessageBox(row.mainWindow, secondScreen, {300, 100}), row.expected);
}

}  // namespace
}  // namespace orvane
