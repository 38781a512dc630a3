/*
 * Shows the picture file named by the record's Description, resolved against the project folder,
 * in a label that fills the element; PictureSize reports the loaded pixmap's size.
 */
#include "elements/ImageElement.h"

#include "elements/ElementContent.h"
#include "elements/ValueImageElement.h"

#include <QLabel>

namespace orvane {

TKSImage::TKSImage(TWatchModel& model, TVisualElementHost& host, QWidget* parent)
    : TKSVisualElement(model, host, parent), image_(NewPictureLabel(this)) {
    AddFillingControl(*image_, 5);
}

void TKSImage::ProcessNewSettings() {
    LoadPicture(*image_, ResolveProjectFile(Host().ProjectDir(), FileNamePart(Record().Description)));
}

QSize TKSImage::PictureSize() const {
    return image_->pixmap().isNull() ? QSize() : image_->pixmap().size();
}

}  // namespace orvane
