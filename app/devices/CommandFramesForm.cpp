/*
 * Shows a TCommandFrameDialogModel as a window of eight check boxes for one device row of the
 * host's device table. The boxes are created in table order and start from the model's copy of the
 * flags. OK copies the boxes into the model, lets the model store them into the device's flags,
 * and closes the window.
 */
#include "devices/CommandFramesForm.h"

#include "devices/FormParts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

TCommandFramesForm::TCommandFramesForm(TDeviceListHost& host, int busAddress, QWidget* parent)
    : QWidget(parent, Qt::Window),
      model_(host.DeviceList()[busAddress], busAddress, host.GlobalDeviceList()) {
    setObjectName(QStringLiteral("CommandFramesForm"));
    setWindowTitle(QStringLiteral("Configure Command Frame Support"));
    auto* title = new QLabel(model_.Title(), this);
    title->setObjectName(QStringLiteral("TitleLabel"));
    QFont bold = title->font();
    bold.setBold(true);
    // The title is bold and 1.2 times the label's normal point size.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    auto* text = new QLabel(model_.Text(), this);
    text->setObjectName(QStringLiteral("TextLabel"));
    text->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(text);
    for (int box = 0; box < kCommandFrameCount; ++box) {
        auto* check = new QCheckBox(TCommandFrameDialogModel::Caption(box), this);
        // Object names run "CmdFrameBox0" to "CmdFrameBox7" in table order.
        check->setObjectName(QStringLiteral("CmdFrameBox%1").arg(box));
        check->setChecked(model_.Checked(box));
        boxes_[static_cast<std::size_t>(box)] = check;
        layout->addWidget(check);
    }

    // The OK button of this row runs OkClick.
    QHBoxLayout* buttons = StoreCancelRow(this, QStringLiteral("OK"), QStringLiteral("OkButton"),
                                          &TCommandFramesForm::OkClick);
    layout->addLayout(buttons);
    setFixedWidth(460);
}

TCommandFramesForm* TCommandFramesForm::ShowFor(TDeviceListHost& host, int busAddress,
                                                QWidget* parent) {
    // Per the header, the window deletes itself when closed, so the returned pointer must not be
    // used afterwards.
    return ShowOwnWindow(new TCommandFramesForm(host, busAddress, parent));
}

void TCommandFramesForm::OkClick() {
    // The model's boxes still hold the values from opening, so the screen state is copied in
    // before Ok stores it.
    for (int box = 0; box < kCommandFrameCount; ++box)
        model_.SetChecked(box, boxes_[static_cast<std::size_t>(box)]->isChecked());
    model_.Ok();
    close();
}

}  // namespace orvane
