// What the communication monitor's grid shows of its model: with a station set only the
// frames from or to it, with an object code only the frames of that code (the other rows,
// status events among them, belong to no station or object and are left out while either
// is set). Paused, the grid keeps the rows it had while the model goes on taking rows;
// resuming shows them all.
#pragma once

#include "bus/MonitorModel.h"

#include <QSortFilterProxyModel>
#include <optional>

namespace orvane {

class TMonitorFilter : public QSortFilterProxyModel {
public:
    explicit TMonitorFilter(TMonitorModel& model, QObject* parent = nullptr);

    // Nothing: any station, any object code.
    void SetFilter(std::optional<std::uint8_t> station, std::optional<std::uint8_t> object);
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    bool Filtering() const { return station_.has_value() || object_.has_value(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void SourceRowsRemoved(int first, int last);

    TMonitorModel& model_;
    std::optional<std::uint8_t> station_;
    std::optional<std::uint8_t> object_;
    bool paused_ = false;
    int shown_ = 0;  // while paused: the model's rows the grid shows
};

// A station or object code as typed: one or two hex digits; nothing for an empty or
// malformed text.
std::optional<std::uint8_t> ParseMonitorFilterByte(const QString& text);

}  // namespace orvane
