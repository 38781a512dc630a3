// Small pieces the device lists' windows share: named push buttons in a row, and an
// ordinary window that deletes itself when closed.
#pragma once

#include <QBoxLayout>
#include <QPushButton>
#include <QWidget>

namespace orvane {

// A push button found by `objectName`, added to `row`.
inline QPushButton* AddNamedButton(QBoxLayout& row, const QString& caption,
                                   const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    row.addWidget(button);
    return button;
}

// A right-aligned row: the button that stores and closes, then "Cancel" that only closes.
template <typename TForm>
QHBoxLayout* StoreCancelRow(TForm* form, const QString& caption, const QString& objectName,
                            void (TForm::*store)()) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    QObject::connect(AddNamedButton(*row, caption, objectName, form), &QPushButton::clicked, form,
                     store);
    QObject::connect(
        AddNamedButton(*row, QStringLiteral("Cancel"), QStringLiteral("CancelButton"), form),
        &QPushButton::clicked, form, &QWidget::close);
    return row;
}

// Shows `form` as a window of its own that is deleted when it closes.
template <typename TForm>
TForm* ShowOwnWindow(TForm* form) {
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return form;
}

}  // namespace orvane
