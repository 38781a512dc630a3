// The status each run gives every active watch: shown in the watches list and logged.
#pragma once

#include <QString>

namespace orvane::WatchStatus {

inline const QString None = QStringLiteral("none");
inline const QString NoReference = QStringLiteral("no reference");
inline const QString NotEnabled = QStringLiteral("not enabled");
inline const QString Locked = QStringLiteral("locked");
inline const QString NoAddress = QStringLiteral("no address");
inline const QString DeviceNotOnBus = QStringLiteral("Device not on bus");
inline const QString NotOnBus = QStringLiteral("NotOnBus");
inline const QString Good = QStringLiteral("good");
inline const QString NoChecksum = QStringLiteral("no checksum");

}  // namespace orvane::WatchStatus
