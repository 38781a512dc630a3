/*
 * Keeps the window placement as five integer values in a QSettings store, either the per-user
 * native store or a given file. Write sets all five and syncs at once, reporting the store's
 * status; Read returns nothing when the store has no keys, and otherwise fills a default
 * TWindowPlacement value by value.
 */
#include "platform/PlacementStore.h"

#include <QSettings>

namespace orvane {

namespace {

// Only a value that converts to int replaces the caller's, so a missing or non-numeric entry
// leaves the default in place.
void ReadInto(const QSettings& settings, const char* name, int& value) {
    bool ok = false;
    const int read = settings.value(QString::fromLatin1(name)).toInt(&ok);
    if (ok)
        value = read;
}

}  // namespace

TPlacementStore::TPlacementStore(const QString& settingsFile)
    : settings_(settingsFile.isEmpty()
                    ? std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                  QStringLiteral("Korvel"), QStringLiteral("Orvane"))
                    : std::make_unique<QSettings>(settingsFile, QSettings::NativeFormat)) {}

TPlacementStore::~TPlacementStore() = default;

bool TPlacementStore::KeyExists() const {
    // Any key at the store's top level counts, not only the five placement names.
    return !settings_->childKeys().isEmpty();
}

std::optional<int> TPlacementStore::ReadLeft() const {
    bool ok = false;
    const int left = settings_->value(QStringLiteral("Left")).toInt(&ok);
    return ok ? std::optional<int>(left) : std::nullopt;
}

std::optional<TWindowPlacement> TPlacementStore::Read() const {
    if (!KeyExists())
        return std::nullopt;
    TWindowPlacement placement;
    ReadInto(*settings_, "Left", placement.Left);
    ReadInto(*settings_, "Top", placement.Top);
    ReadInto(*settings_, "Width", placement.Width);
    ReadInto(*settings_, "Height", placement.Height);
    ReadInto(*settings_, "State", placement.State);
    return placement;
}

bool TPlacementStore::Write(const TWindowPlacement& placement) {
    settings_->setValue(QStringLiteral("Left"), placement.Left);
    settings_->setValue(QStringLiteral("Top"), placement.Top);
    settings_->setValue(QStringLiteral("Width"), placement.Width);
    settings_->setValue(QStringLiteral("Height"), placement.Height);
    settings_->setValue(QStringLiteral("State"), placement.State);
    // sync flushes now, so the status checked next reflects the actual write.
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

}  // namespace orvane
