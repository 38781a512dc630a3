/*
 * Turns drained capture batches into compact ring rows and serves them to a Qt view as a
 * six-column table. Append converts each captured row with MakeRow, adds a row counting the frames
 * not shown, and passes them all to Insert. Insert signals the removal of the oldest rows before
 * the ring drops them, then signals one insertion for the new rows. Texts are built only on
 * demand: data, Line and Dump read a ring row and format it through CellText and ObjectText, using
 * the object names and version set from outside.
 */
#include "bus/MonitorModel.h"

#include <QColor>

namespace orvane {

namespace {

const QStringList& ColumnTitles() {
    static const QStringList titles = {QStringLiteral("TIME"), QStringLiteral("DA"),
                                       QStringLiteral("SA"),   QStringLiteral("OBJ"),
                                       QStringLiteral("L"),    QStringLiteral("CRC")};
    return titles;
}

QString Hex(std::uint32_t value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

constexpr int kDumpWidth = 16;

}  // namespace

TMonitorModel::TMonitorModel(const TClock& clock, TMonitorRingLimits limits, QObject* parent)
    : QAbstractTableModel(parent), clock_(clock), ring_(limits) {}

// The row's wall time is the capture's monotonic time shifted by the drain's offset, and a
// decodable library stamp replaces it. Example: wall now 1,000,000 ms and monotonic now 5,000 ms
// give an offset of 995,000, so a capture at 4,800 ms shows as 999,800.
TMonitorRow TMonitorModel::MakeRow(const TCapturedRow& captured, std::int64_t wallOffset) const {
    TMonitorRow row;
    row.Time = captured.ReceivedAt + wallOffset;
    if (captured.HasStamp) {
        if (const std::optional<QDateTime> stamped = DecodeFrameTimeStamp(captured.Stamp))
            row.Time = stamped->toMSecsSinceEpoch();
    }
    row.Value = captured.Value;
    row.Length = captured.Length;
    row.Kind = captured.Kind;
    row.DA = captured.DA;
    row.SA = captured.SA;
    row.OBJ = captured.OBJ;
    row.Check = captured.Check;
    return row;
}

void TMonitorModel::Insert(const std::vector<TMonitorRow>& rows, const std::uint8_t* data) {
    if (rows.empty())
        return;
    std::size_t bytes = 0;
    for (const TMonitorRow& row : rows) bytes += row.Length;
    // The removal must be announced and carried out before the insertion, so the view sees rows
    // from 0 onward go and then the new rows appended at the new end. The ring's Append then finds
    // nothing more to drop, since its own check runs against the already shrunk ring.
    if (const std::size_t dropped = ring_.RowsDroppedBy(rows.size(), bytes); dropped > 0) {
        beginRemoveRows({}, 0, static_cast<int>(dropped) - 1);
        ring_.DropOldestFor(rows.size(), bytes);
        endRemoveRows();
    }
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    ring_.Append(rows, data);
    endInsertRows();
}

void TMonitorModel::AddVersionRow(const QString& version) {
    version_ = version;
    TMonitorRow row;
    row.Kind = TMonitorRowKind::Version;
    row.Time = clock_.WallNow().toMSecsSinceEpoch();
    Insert({row}, nullptr);
}

int TMonitorModel::Append(TCapturedBatch& batch) {
    // One offset for the whole drain maps monotonic times to wall time, so the rows of a batch
    // keep their relative order even if the wall clock moves during the drain.
    const std::int64_t wallOffset = clock_.WallNow().toMSecsSinceEpoch() - clock_.MonotonicMs();
    incoming_.clear();
    for (const TCapturedRow& captured : batch.Rows) incoming_.push_back(MakeRow(captured, wallOffset));
    if (batch.NotShown > 0) {
        TMonitorRow notShown;
        notShown.Kind = TMonitorRowKind::NotShown;
        notShown.Value = static_cast<std::uint32_t>(batch.NotShown);
        // The not-shown row has no capture time of its own, so it is stamped with the current
        // monotonic time through the same offset.
        notShown.Time = clock_.MonotonicMs() + wallOffset;
        incoming_.push_back(notShown);
    }
    Insert(incoming_, batch.Data.data());
    return static_cast<int>(incoming_.size());
}

void TMonitorModel::Clear() {
    beginResetModel();
    ring_.Clear();
    endResetModel();
}

QString TMonitorModel::ObjectText(const TMonitorRow& row) const {
    switch (row.Kind) {
        case TMonitorRowKind::Frame:
            return Hex(row.OBJ, 2) + QStringLiteral(" -- ") + objectNames_[row.OBJ];
        case TMonitorRowKind::Event:
            // An event code that StatusEventMonitorText has no text for shows an empty OBJ cell.
            return StatusEventMonitorText(row.Value).value_or(QString());
        case TMonitorRowKind::AutoCacheClear:
            return QStringLiteral("<Auto Cache Clear>");
        case TMonitorRowKind::Version:
            return QStringLiteral("DLL version %1").arg(version_);
        case TMonitorRowKind::NotShown:
            return QStringLiteral("<%1 frames not shown>").arg(row.Value);
    }
    return {};
}

QString TMonitorModel::CellText(const TMonitorRow& row, int column) const {
    const bool frame = row.Kind == TMonitorRowKind::Frame;
    switch (column) {
        case ColumnTime: return MonitorTimeText(QDateTime::fromMSecsSinceEpoch(row.Time));
        case ColumnDA: return frame ? Hex(row.DA, 2) : QString();
        case ColumnSA: return frame ? Hex(row.SA, 2) : QString();
        case ColumnOBJ: return ObjectText(row);
        case ColumnL: return frame ? Hex(row.Length, 4) : QString();
        case ColumnCRC: return frame ? Hex(row.Check, 2) : QString();
        default: return {};
    }
}

TMonitorLine TMonitorModel::Line(int index) const {
    const TMonitorRow& row = ring_.Row(static_cast<std::size_t>(index));
    return {CellText(row, ColumnTime), CellText(row, ColumnDA), CellText(row, ColumnSA),
            CellText(row, ColumnOBJ),  CellText(row, ColumnL),  CellText(row, ColumnCRC)};
}

QString TMonitorModel::Dump(int index) const {
    const auto row = static_cast<std::size_t>(index);
    return hexDump(kDumpWidth, static_cast<int>(ring_.Row(row).Length), ring_.Data(row));
}

int TMonitorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ring_.Size());
}

int TMonitorModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant TMonitorModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TMonitorRow& row = ring_.Row(static_cast<std::size_t>(index.row()));
    if (role == Qt::ForegroundRole) {
        // Only frames addressed to the own address are black; that address is 14 until
        // SetOwnAddress changes it. Events, the version row and not-shown rows are always green.
        const bool toUs = row.Kind == TMonitorRowKind::Frame && row.DA == ownAddress_;
        return toUs ? QColor(Qt::black) : QColor(0x00, 0x80, 0x00);
    }
    if (role != Qt::DisplayRole)
        return {};
    return CellText(row, index.column());
}

QVariant TMonitorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return {};
    if (role == Qt::DisplayRole)
        return ColumnTitles()[section];
    return {};
}

}  // namespace orvane
