// The clipboard's own format: watch lines as UTF-16LE text under one MIME type, "1" and
// one line or "2" and lines each followed by 0x1F and ",". Any program can offer the
// type, so reading refuses what this program never writes. Copy builds the text from the
// selection and the watches it refers to; the watches on the screen stay as they were.
#pragma once

#include "watches/FormulaReferences.h"
#include "watches/WatchElements.h"
#include "watches/WatchModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

inline const QString kClipboardMimeType = QStringLiteral("application/x-orvane-watches");
inline constexpr qsizetype kMaxClipboardBytes = 16 * 1024 * 1024;
inline constexpr QChar kClipboardLineEnd = QChar(0x1F);

struct TClipboardPayload {
    bool Multiple = false;  // "2": several lines, pasted as a group
    QStringList Lines;
    bool operator==(const TClipboardPayload&) const = default;
};

QByteArray EncodeClipboardPayload(const TClipboardPayload& payload);
// Empty for more than 16 MiB, an odd number of bytes, a first character other than "1"
// or "2", or no line at all.
std::optional<TClipboardPayload> DecodeClipboardPayload(const QByteArray& bytes);

// The program's clipboard: the window's system clipboard, a test's plain buffer.
class TClipboardStore {
public:
    virtual ~TClipboardStore() = default;
    // False when the payload did not arrive whole.
    virtual bool SetPayload(const QByteArray& bytes) = 0;
    // The bytes under the program's type; empty when the clipboard holds none.
    virtual std::optional<QByteArray> Payload() = 0;
};

// The lines of a copy: the selection and every watch it refers to, each carried watch's
// line marked CopiedForRelatedReference, from the last to the first. A reference to a
// watch that is not on the screen is reported through the host; the copy goes on.
TClipboardPayload BuildCopyPayload(const TWatchList& selection, const TWatchList& activeElements,
                                   const TReferenceHost& host, TScrollPosition scroll);

// Copy: the payload stored; true only when the clipboard holds all of it, which Cut
// waits for before it deletes anything.
bool CopySelection(const TWatchList& selection, const TWatchList& activeElements,
                   const TReferenceHost& host, TScrollPosition scroll, TClipboardStore& clipboard);

// Deletes the selection from the last to the first in one undo group, leaving watches
// marked CopiedForRelatedReference; returns how many went.
int DeleteSelectedObjects(const TWatchList& selection, TWatchElements& elements, int undoGroup);

}  // namespace orvane
