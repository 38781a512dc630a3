/*
 * Shows a picture chosen by the watch's value. When the value differs from the model's OldValue,
 * the file name is looked up in the record's value description list and resolved inside the
 * project folder. A picture is then loaded into a stretched, see-through label that fills the
 * element less 2 pixels on each side; a sound file is played instead.
 */
#include "elements/ValueImageElement.h"

#include "elements/ElementContent.h"

#include <QApplication>
#include <QImageReader>
#include <QLabel>

namespace orvane {

QLabel* NewPictureLabel(QWidget* parent) {
    auto* image = new QLabel(parent);
    image->setObjectName(QStringLiteral("Image1"));
    image->setScaledContents(true);
    image->setAttribute(Qt::WA_TranslucentBackground);
    return image;
}

bool LoadPicture(QLabel& image, const QString& path) {
    if (path.isEmpty())
        return false;
    QImageReader reader(path);
    // The decoder is picked from the file's bytes, not from its extension.
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    image.setPixmap(QPixmap::fromImage(picture));
    return true;
}

TKSValueImage::TKSValueImage(TWatchModel& model, TVisualElementHost& host, QWidget* parent)
    : TKSVisualElement(model, host, parent), image_(NewPictureLabel(this)) {
    AddFillingControl(*image_, 2);
}

void TKSValueImage::UpdateValue(bool forced) {
    (void)forced;
    TWatchModel& model = Model();
    const QString& value = model.ActualValue;
    // `forced` plays no part: an unchanged value neither reloads the picture nor replays a sound.
    if (value != model.OldValue) {
        imageName_ = ValueImageFileName(*Record().GeneralValueDescriptionList, value);
        ProcessNewSettings();
        ReDraw();
    }
    // OldValue is stored on every call, so the next call compares against this value.
    model.OldValue = value;
}

void TKSValueImage::ProcessNewSettings() {
    const QString path = ResolveProjectFile(Host().ProjectDir(), imageName_);
    if (path.isEmpty())
        return;
    switch (PictureKindOf(path)) {
        case TPictureKind::Picture:
            LoadPicture(*image_, path);
            break;
        case TPictureKind::Sound:
            // A sound plays only when the host allows sound; if playing fails, the system beep is
            // used instead.
            if (Host().SoundEnabled() && !Host().PlaySoundFile(path))
                QApplication::beep();
            break;
        case TPictureKind::None:
            break;
    }
}

}  // namespace orvane
