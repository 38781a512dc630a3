/*
 * Filters the monitor model's rows by station and object code and, while paused, by position.
 * shown_ holds the model's row count at the moment of pausing; removals below it shrink it, so the
 * grid keeps the rows it had while newer ones stay hidden.
 */
#include "bus/MonitorFilter.h"

namespace orvane {

TMonitorFilter::TMonitorFilter(TMonitorModel& model, QObject* parent)
    : QSortFilterProxyModel(parent), model_(model) {
    setSourceModel(&model_);
    // Connected after the proxy's own handling, which never filters again on a removal.
    connect(&model_, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { SourceRowsRemoved(first, last); });
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { shown_ = 0; });
}

void TMonitorFilter::SetFilter(std::optional<std::uint8_t> station, std::optional<std::uint8_t> object) {
    station_ = station;
    object_ = object;
    invalidateRowsFilter();
}

void TMonitorFilter::SetPaused(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    // The count is taken on both pausing and resuming, but filterAcceptsRow reads it only while
    // paused.
    shown_ = model_.rowCount();
    if (!paused)
        invalidateRowsFilter();
}

void TMonitorFilter::SourceRowsRemoved(int first, int last) {
    if (first < shown_)
        shown_ -= std::min(last, shown_ - 1) - first + 1;
}

bool TMonitorFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    // Rows added after the pause sit at or beyond shown_ and stay hidden until resuming.
    if (paused_ && sourceRow >= shown_)
        return false;
    if (!Filtering())
        return true;
    const TMonitorRow& row = model_.Ring().Row(static_cast<std::size_t>(sourceRow));
    // Status events and the other non-frame rows carry no station or object, so any active filter
    // hides them.
    if (row.Kind != TMonitorRowKind::Frame)
        return false;
    const bool station = !station_ || row.DA == *station_ || row.SA == *station_;
    return station && (!object_ || row.OBJ == *object_);
}

std::optional<std::uint8_t> ParseMonitorFilterByte(const QString& text) {
    bool ok = false;
    const QString trimmed = text.trimmed();
    const uint value = trimmed.toUInt(&ok, 16);
    // More than two digits are refused even when the value fits, e.g. "0FF"; an empty text fails
    // toUInt and gives nothing.
    if (!ok || trimmed.size() > 2 || value > 0xFF)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

}  // namespace orvane
