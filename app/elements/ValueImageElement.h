// The value image: a picture (or a sound) chosen by the value from the watch's value
// description list, files taken from the project folder only.
#pragma once

#include "elements/VisualElement.h"

class QLabel;

namespace orvane {

class TKSValueImage : public TKSVisualElement {
public:
    TKSValueImage(TWatchModel& model, TVisualElementHost& host, QWidget* parent);

    void ProcessNewSettings() override;
    // Looks up and loads a picture only when the value changed.
    void UpdateValue(bool forced) override;

    // The file name the value chose ("No image.bmp" when none), inside the project folder.
    const QString& ImageName() const { return imageName_; }
    QLabel* Image1() const { return image_; }


private:
    QLabel* image_;
    QString imageName_ = QStringLiteral("No image.bmp");
};

// A stretched, see-through picture label.
QLabel* NewPictureLabel(QWidget* parent);

// Loads a picture into a stretched image label; false (the label unchanged) when the
// file is missing or unreadable.
bool LoadPicture(QLabel& image, const QString& path);

}  // namespace orvane
