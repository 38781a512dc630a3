// The message box's buttons and geometry, apart from any window: which button stands in
// which of the three slots with which caption and result, and where the panels, text,
// icon and buttons go for a text of a given measured size.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace orvane {

inline constexpr int kMessageIconPanelWidth = 65;
inline constexpr int kMessageButtonPanelHeight = 30;
inline constexpr int kMessageButtonHeight = 25;
inline constexpr int kMessageMinimumWidth = 200;
inline constexpr int kNoButtonResult = -1;  // the Help button only shows

struct TMessageButton {
    int bit = 0;
    const char* captionKey = "";
    int slot = 1;  // 1 to 3
    int result = kNoButtonResult;
};

// The buttons of a set in their slots (index 0 = slot 1). Bits are taken in table order;
// a button whose slot is taken already is left out (and traced), so Cancel and the box's
// width stay as the first buttons made them.
struct TMessageButtonSlots {
    std::array<std::optional<TMessageButton>, 3> bySlot;
    int Count() const;
    // Escape or closing the box: Cancel's result when Cancel shows, else no answer (-1).
    int EscapeResult() const;
};
TMessageButtonSlots MessageButtonSlots(int buttons);

// Width of a slot's button.
int MessageButtonWidth(int slot);

// "First,Second,Third#" into up to three captions.
QStringList SplitButtonCaptions(const QString& captions);

struct TMessageTextMetrics {
    int oneLineWidth = 0;  // the text measured as one line
    int lineHeight = 0;
    // The height of the text wrapped at a label width.
    std::function<int(int labelWidth)> wrappedHeight;
    int maxClientHeight = 0;  // beyond it the text scrolls (0: no limit)
};

struct TMessageBoxLayout {
    QSize client;
    QRect iconPanel;
    QRect buttonPanel;
    QRect label;
    bool textScrolls = false;
    int lines = 1;                 // lines of the wrapped text
    QRect icon;                    // within the icon panel
    std::array<QRect, 3> buttons;  // within the button panel; empty for a slot not shown
};

TMessageBoxLayout LayOutMessageBox(const TMessageTextMetrics& text, const TMessageButtonSlots& buttons);

// The box's top-left corner: centred on the main window's frame, kept on its screen.
QPoint PlaceMessageBox(const QRect& mainWindow, const QRect& screen, const QSize& box);

}  // namespace orvane
