// The image element: a picture file of the project folder, stretched over the element.
#pragma once

#include "elements/VisualElement.h"

class QLabel;

namespace orvane {

class TKSImage : public TKSVisualElement {
public:
    TKSImage(TWatchModel& model, TVisualElementHost& host, QWidget* parent);
    // Loads the picture Description names; a missing file leaves the picture as it was.
    void ProcessNewSettings() override;
    // The picture's natural size (invalid without a picture).
    QSize PictureSize() const;
    QLabel* Image1() const { return image_; }


private:
    QLabel* image_;
};

}  // namespace orvane
