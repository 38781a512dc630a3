/*
 * Encodes copied watches as UTF-16LE text, decodes that text back, builds the payload from a
 * selection, and deletes selected objects. The text starts with '1' followed by one line for a
 * single watch, or with '2' followed by lines each closed by kClipboardLineEnd and a comma.
 * BuildCopyPayload adds the watches the selection refers to, puts back their on-screen marks, and
 * writes the lines in reverse order of the carried list. CopySelection counts as done only when
 * the clipboard returns the same bytes it was given.
 */
#include "editing/Clipboard.h"

#include "project/WatchLine.h"

#include <QSysInfo>
#include <QtEndian>

namespace orvane {

namespace {

const QChar kSingleMark = QLatin1Char('1');
const QChar kMultipleMark = QLatin1Char('2');

QString PayloadText(const TClipboardPayload& payload) {
    if (!payload.Multiple)
        return kSingleMark + payload.Lines.value(0);
    QString text = kMultipleMark;
    // Each line is followed by the end mark and a comma; for example, lines A and B give '2', A,
    // end mark, ',', B, end mark, ','.
    for (const QString& line : payload.Lines) text += line + kClipboardLineEnd + QLatin1Char(',');
    return text;
}

QString Utf16LeText(const QByteArray& bytes) {
    // On a little-endian machine the bytes already have QString's layout and are taken directly;
    // otherwise each unit is read little-endian one at a time.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    QString text(bytes.size() / 2, Qt::Uninitialized);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype i = 0; i < text.size(); ++i) text[i] = QChar(qFromLittleEndian<quint16>(data + 2 * i));
    return text;
}

// Lines end at 0x1F; the "," after it belongs to the separator. What follows the last
// separator is no line.
QStringList SplitLines(QStringView body) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype end = body.indexOf(kClipboardLineEnd); end >= 0;
         end = body.indexOf(kClipboardLineEnd, start)) {
        lines.append(body.mid(start, end - start).toString());
        start = end + 1;
        // The comma is optional, so text without it still splits at each end mark.
        if (start < body.size() && body[start] == u',')
            ++start;
    }
    return lines;
}

}  // namespace

QByteArray EncodeClipboardPayload(const TClipboardPayload& payload) {
    const QString text = PayloadText(payload);
    // Two bytes per UTF-16 unit, written little-endian whatever the machine's byte order.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    for (qsizetype i = 0; i < text.size(); ++i) qToLittleEndian<quint16>(text[i].unicode(), data + 2 * i);
    return bytes;
}

std::optional<TClipboardPayload> DecodeClipboardPayload(const QByteArray& bytes) {
    // Rejects empty, oversized and odd-length input, which also guarantees that text[0] exists
    // below.
    if (bytes.size() < 2 || bytes.size() > kMaxClipboardBytes || bytes.size() % 2 != 0)
        return std::nullopt;
    const QString text = Utf16LeText(bytes);
    TClipboardPayload payload;
    if (text[0] == kSingleMark) {
        payload.Lines.append(text.mid(1));
    } else if (text[0] == kMultipleMark) {
        payload.Multiple = true;
        payload.Lines = SplitLines(QStringView(text).mid(1));
    } else {
        return std::nullopt;
    }
    // A '2' payload with no ended line decodes to nothing.
    if (payload.Lines.isEmpty())
        return std::nullopt;
    return payload;
}

TClipboardPayload BuildCopyPayload(const TWatchList& selection, const TWatchList& activeElements,
                                   const TReferenceHost& host, TScrollPosition scroll) {
    // The carried watches are found on a copy of the selection; their on-screen records
    // keep their mark as it was, only their lines carry it.
    QList<bool> marks;
    // The marks are recorded by position so they can be restored after the call below.
    for (const TWatchModel* watch : activeElements) marks.append(watch->DataRecord.CopiedForRelatedReference);
    TWatchList carried = selection;
    AddReferencedWatchesToCopy(carried, activeElements, host);
    for (qsizetype i = 0; i < activeElements.size(); ++i)
        activeElements[i]->DataRecord.CopiedForRelatedReference = marks[i];

    TClipboardPayload payload;
    payload.Multiple = carried.size() > 1;
    // Lines run from the last carried watch to the first.
    for (qsizetype i = carried.size(); i-- > 0;) {
        TSetData record = carried[i]->DataRecord;
        // Entries past the selection's length are the watches added as references, and their lines
        // carry the mark set.
        record.CopiedForRelatedReference = i >= selection.size();
        payload.Lines.append(WatchToLine(record, scroll.X, scroll.Y));
    }
    return payload;
}

bool CopySelection(const TWatchList& selection, const TWatchList& activeElements,
                   const TReferenceHost& host, TScrollPosition scroll, TClipboardStore& clipboard) {
    if (selection.isEmpty())
        return false;
    const QByteArray bytes =
        EncodeClipboardPayload(BuildCopyPayload(selection, activeElements, host, scroll));
    // Reading the bytes back confirms the clipboard took them unchanged.
    return clipboard.SetPayload(bytes) && clipboard.Payload() == bytes;
}

int DeleteSelectedObjects(const TWatchList& selection, TWatchElements& elements, int undoGroup) {
    int deleted = 0;
    // Walks from the last entry to the first, skips entries marked as carried references, and
    // counts only the deletions that succeed.
    for (qsizetype i = selection.size(); i-- > 0;) {
        if (selection[i]->DataRecord.CopiedForRelatedReference)
            continue;
        if (elements.DeleteObject(*selection[i], undoGroup))
            ++deleted;
    }
    return deleted;
}

}  // namespace orvane
