/*
 * Computes the message box's buttons and geometry as plain numbers. MessageButtonSlots assigns the
 * buttons of a bit set to up to three slots using kButtonTable. LayOutMessageBox takes the client
 * width from the text measured as one line and the button count, then asks wrappedHeight for the
 * text height at the resulting label width. It then sizes the panels and places the icon and the
 * buttons. PlaceMessageBox positions the finished box on the screen.
 */
#include "platform/MessageBoxLayout.h"

#include "platform/DebugTrace.h"
#include "platform/MessageBoxes.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr int kWrapLimit = kMessageIconPanelWidth + 250;  // W2
constexpr int kMargin = 10;

struct TButtonRow {
    int bit;
    const char* captionKey;
    int slot;
    int result;
};

constexpr TButtonRow kButtonTable[] = {
    {mbYes, "Msg_Yes", 1, mrYes},
    {mbNo, "Msg_No", 2, mrNo},
    {mbOK, "Msg_Ok", 1, mrOk},
    {mbCancel, "Msg_Cancel", 2, mrCancel},  // slot 3 after two buttons
    {mbAbort, "Msg_Abort", 1, mrAbort},
    {mbRetry, "Msg_Retry", 2, mrRetry},
    {mbIgnore, "Msg_Ignore", 3, mrIgnore},
    {mbAll, "Msg_All", 3, mrAll},
    {mbNoToAll, "Msg_NoToAll", 3, mrNoToAll},
    {mbYesToAll, "Msg_YesToAll", 3, mrYesToAll},
    {mbHelp, "Msg_Help", 3, kNoButtonResult},
};

// Client width and lines for the text measured as one line.
int ClientWidth(int textWidth, int buttonCount) {
    // Example with two buttons: narrowest is 2*67+65+20 = 219. A text width of 100 (less than 154)
    // gives 229, and 200 gives 275. A text width of 400 is within 99 of the limit of 315 and gives
    // 475. A text width of 500 is capped at 315+65+10 = 390, so the text wraps at label width 315.
    const int narrowest = buttonCount * MessageButtonWidth(1) + kMessageIconPanelWidth + 20;  // W1
    int width = textWidth + kMessageIconPanelWidth + kMargin;
    if (textWidth < narrowest - kMessageIconPanelWidth)
        width = narrowest + kMargin;
    else if (textWidth >= kWrapLimit && textWidth - kWrapLimit > 99)
        width = kWrapLimit + kMessageIconPanelWidth + kMargin;
    return std::max(width, kMessageMinimumWidth);
}

// The shown buttons' x positions: one centred, two around the middle, three by slot 2.
void PlaceButtons(TMessageBoxLayout& layout, const TMessageButtonSlots& buttons) {
    const int middle = layout.client.width() / 2;
    // shown lists the occupied slot numbers in ascending order; count is how many there are.
    std::array<int, 3> shown{};
    int count = 0;
    for (int slot = 1; slot <= 3; ++slot)
        if (buttons.bySlot[slot - 1])
            shown[count++] = slot;
    auto place = [&](int slot, int x) {
        // Buttons are centred vertically in the panel: (30-25)/2 = 2.
        layout.buttons[slot - 1] = QRect(x, (kMessageButtonPanelHeight - kMessageButtonHeight) / 2,
                                         MessageButtonWidth(slot), kMessageButtonHeight);
    };
    if (count == 1) {
        place(shown[0], middle - MessageButtonWidth(shown[0]) / 2);
    } else if (count == 2) {
        // Example with client width 229 (middle 114): the first button starts at 114-10-67 = 37
        // and the second at 124.
        place(shown[0], middle - 10 - MessageButtonWidth(shown[0]));
        place(shown[1], middle + 10);
    } else if (count == 3) {
        // Three shown buttons fill every slot, so slots 1 to 3 are placed directly: slot 2
        // centred, and its neighbours 20 pixels away on each side.
        const int second = middle - MessageButtonWidth(2) / 2;
        place(2, second);
        place(1, second - 20 - MessageButtonWidth(1));
        place(3, second + MessageButtonWidth(2) + 20);
    }
}

}  // namespace

int TMessageButtonSlots::Count() const {
    return static_cast<int>(std::count_if(bySlot.begin(), bySlot.end(), [](const auto& b) { return b.has_value(); }));
}

int TMessageButtonSlots::EscapeResult() const {
    for (const auto& button : bySlot)
        if (button && button->bit == mbCancel)
            return mrCancel;
    return mrBoxBusy;
}

TMessageButtonSlots MessageButtonSlots(int buttons) {
    TMessageButtonSlots result;
    int counted = 0;
    for (const TButtonRow& row : kButtonTable) {
        if (!(buttons & row.bit))
            continue;
        // counted includes buttons that are later left out. Yes|No|Cancel puts Cancel in slot 3,
        // and OK|Cancel puts it in slot 2. With Yes|OK|Cancel, OK loses slot 1 to Yes, and Cancel
        // still goes to slot 3.
        const int slot = row.bit == mbCancel && counted > 1 ? 3 : row.slot;
        ++counted;
        auto& place = result.bySlot[slot - 1];
        if (place) {
            DebugTrace(QStringLiteral("Message box: %1 and %2 both want slot %3; %2 left out")
                           .arg(QString::fromLatin1(place->captionKey), QString::fromLatin1(row.captionKey))
                           .arg(slot));
            continue;
        }
        place = TMessageButton{row.bit, row.captionKey, slot, row.result};
    }
    return result;
}

int MessageButtonWidth(int slot) { return slot == 1 ? 67 : 65; }

QStringList SplitButtonCaptions(const QString& captions) {
    QString rest = captions;
    // Text after the first "#" is dropped, and so are parts beyond the third.
    // "Save,Discard,Back#x" gives three captions, "A,,B" keeps the empty middle one, and "" gives
    // none.
    const qsizetype end = rest.indexOf(QLatin1Char('#'));
    if (end >= 0)
        rest.truncate(end);
    QStringList parts = rest.split(QLatin1Char(','));
    while (parts.size() > 3)
        parts.removeLast();
    if (parts.size() == 1 && parts.front().isEmpty())
        parts.clear();
    return parts;
}

TMessageBoxLayout LayOutMessageBox(const TMessageTextMetrics& text, const TMessageButtonSlots& buttons) {
    TMessageBoxLayout layout;
    const int width = ClientWidth(text.oneLineWidth, buttons.Count());
    const int labelWidth = width - kMessageIconPanelWidth - kMargin;
    // A line height of at least 1 keeps the division below defined. Without wrappedHeight, the
    // text counts as a single line.
    const int lineHeight = std::max(1, text.lineHeight);
    const int textHeight = std::max(lineHeight, text.wrappedHeight ? text.wrappedHeight(labelWidth) : lineHeight);
    // Rounded up: a text height of 40 with a line height of 15 gives 3 lines.
    layout.lines = (textHeight + lineHeight - 1) / lineHeight;
    int height = textHeight + kMessageButtonPanelHeight + kMargin;
    if (text.maxClientHeight > 0 && height > text.maxClientHeight) {
        height = text.maxClientHeight;
        layout.textScrolls = true;
    }
    // The icon: a square of the panel's width less 20, smaller on a low box.
    int side = kMessageIconPanelWidth - 20;
    const int panelHeight = height - kMessageButtonPanelHeight;
    if (panelHeight < side) {
        height = panelHeight + kMessageButtonPanelHeight + 30;
        side = panelHeight + 10;
    }
    layout.client = QSize(width, height);
    layout.iconPanel = QRect(0, 0, kMessageIconPanelWidth, height - kMessageButtonPanelHeight);
    layout.buttonPanel = QRect(0, height - kMessageButtonPanelHeight, width, kMessageButtonPanelHeight);
    layout.label = QRect(kMessageIconPanelWidth, 0, labelWidth, layout.iconPanel.height());
    // For side 45, x = 32-22-5 = 5, and y centres the icon in the panel.
    layout.icon = QRect(kMessageIconPanelWidth / 2 - side / 2 - 5, (layout.iconPanel.height() - side) / 2, side, side);
    PlaceButtons(layout, buttons);
    return layout;
}

QPoint PlaceMessageBox(const QRect& mainWindow, const QRect& screen, const QSize& box) {
    const QPoint centred(mainWindow.x() + (mainWindow.width() - box.width()) / 2,
                         mainWindow.y() + (mainWindow.height() - box.height()) / 2);
    // QRect::right() is left+width-1, hence the +1. The max keeps the clamp's bounds ordered when
    // the box is larger than the screen, which pins the box to the left or top edge.
    const int x = std::clamp(centred.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - box.width()));
    const int y = std::clamp(centred.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - box.height()));
    return {x, y};
}

}  // namespace orvane
