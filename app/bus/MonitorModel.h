// The communication monitor's table: the rows of a compact ring, texts made only for the
// rows a view asks for. The GUI thread drains the monitor buffer into it a few times a
// second, one insertion per drain.
#pragma once

#include "bus/MonitorBuffer.h"
#include "bus/MonitorLine.h"
#include "bus/MonitorRing.h"
#include "platform/Clock.h"

#include <QAbstractTableModel>
#include <array>

namespace orvane {

class TMonitorModel : public QAbstractTableModel {
public:
    enum TColumn { ColumnTime, ColumnDA, ColumnSA, ColumnOBJ, ColumnL, ColumnCRC, kColumns };
    static constexpr std::array<int, kColumns> kColumnWidths = {140, 32, 32, 240, 32, 32};

    explicit TMonitorModel(const TClock& clock, TMonitorRingLimits limits = {},
                           QObject* parent = nullptr);

    // Rows addressed to this station are drawn black, all others green.
    void SetOwnAddress(std::uint8_t address) { ownAddress_ = address; }
    void SetObjectNames(const TObjectNames& names) { objectNames_ = names; }

    // The "DLL version %s" row.
    void AddVersionRow(const QString& version);
    // Appends the batch (and its "<n frames not shown>" row) in one insertion, dropping the
    // oldest rows first when the caps need it; returns the rows added. `batch` is left to
    // be reused.
    int Append(TCapturedBatch& batch);
    void Clear();

    TMonitorLine Line(int row) const;
    // The hex dump of the row's data, 16 bytes a line.
    QString Dump(int row) const;
    // The OBJ column of a ring row: the object code and name, or the event's text.
    QString RowText(std::size_t index) const { return ObjectText(ring_.Row(index)); }
    const QString& ObjectName(std::uint8_t obj) const { return objectNames_[obj]; }
    const TMonitorRing& Ring() const { return ring_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TMonitorRow MakeRow(const TCapturedRow& captured, std::int64_t wallOffset) const;
    void Insert(const std::vector<TMonitorRow>& rows, const std::uint8_t* data);
    QString ObjectText(const TMonitorRow& row) const;
    QString CellText(const TMonitorRow& row, int column) const;

    const TClock& clock_;
    TMonitorRing ring_;
    TObjectNames objectNames_;
    QString version_;
    std::uint8_t ownAddress_ = 14;
    std::vector<TMonitorRow> incoming_;  // reused by every drain
};

}  // namespace orvane
