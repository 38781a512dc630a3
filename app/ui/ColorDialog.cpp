/*
 * Opens QColorDialog at `current` as drawn in the parent's palette (so parent must not be null)
 * and converts the pick back.
 */
#include "ui/ColorDialog.h"

#include "project/ColorNames.h"

#include <QColorDialog>

namespace orvane {

std::optional<TColor> ChooseSystemColor(TColor current, QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(DrawnColor(current, parent->palette()), parent);
    if (!chosen.isValid())
        return std::nullopt;
    return ColorFromDrawn(chosen);
}

}  // namespace orvane
