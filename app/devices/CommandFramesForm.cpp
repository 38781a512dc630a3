#include "devices/CommandFramesForm.h"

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
        check->setObjectName(QStringLiteral("CmdFrameBox%1").arg(box));
        check->setChecked(model_.Checked(box));
        boxes_[static_cast<std::size_t>(box)] = check;
        layout->addWidget(check);
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(ok, &QPushButton::clicked, this, &TCommandFramesForm::OkClick);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setFixedWidth(460);
}

TCommandFramesForm* TCommandFramesForm::ShowFor(TDeviceListHost& host, int busAddress,
                                                QWidget* parent) {
    auto* form = new TCommandFramesForm(host, busAddress, parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return form;
}

void TCommandFramesForm::OkClick() {
    for (int box = 0; box < kCommandFrameCount; ++box)
        model_.SetChecked(box, boxes_[static_cast<std::size_t>(box)]->isChecked());
    model_.Ok();
    close();
}

}  // namespace orvane
