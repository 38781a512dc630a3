#include "elements/ImageElement.h"

#include "elements/ElementContent.h"
#include "elements/ValueImageElement.h"

#include <QLabel>

namespace orvane {

TKSImage::TKSImage(TWatchModel& model, TVisualElementHost& host, QWidget* parent)
    : TKSVisualElement(model, host, parent), image_(new QLabel(this)) {
    image_->setObjectName(QStringLiteral("Image1"));
    image_->setScaledContents(true);
    image_->setAttribute(Qt::WA_TranslucentBackground);
    image_->setGeometry(rect().adjusted(5, 5, -5, -5));
    AddInnerControl(*image_);
}

void TKSImage::resizeEvent(QResizeEvent* event) {
    TKSVisualElement::resizeEvent(event);
    image_->setGeometry(rect().adjusted(5, 5, -5, -5));
}

void TKSImage::ProcessNewSettings() {
    LoadPicture(*image_, ResolveProjectFile(Host().ProjectDir(), FileNamePart(Record().Description)));
}

QSize TKSImage::PictureSize() const {
    return image_->pixmap().isNull() ? QSize() : image_->pixmap().size();
}

}  // namespace orvane
