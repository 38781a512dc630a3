#include "ui/WidgetMessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>
#include <array>

namespace orvane {

namespace {

struct TButtonMap {
    int button;
    QMessageBox::StandardButton standard;
    int result;
};

constexpr std::array<TButtonMap, 10> kButtons{{
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
    {mbAll, QMessageBox::YesAll, mrAll},
    {mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
    {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
}};

QMessageBox::Icon IconOf(int dlgType) {
    switch (dlgType) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::Information;
    }
}

QString TitleOf(int dlgType) {
    switch (dlgType) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtConfirmation: return QStringLiteral("Confirm");
    default: return QStringLiteral("Information");
    }
}

QMessageBox* MakeBox(QWidget* parent, const QString& text, int dlgType, int buttons) {
    auto* box = new QMessageBox(IconOf(dlgType), TitleOf(dlgType), text, QMessageBox::NoButton, parent);
    for (const auto& map : kButtons)
        if (buttons & map.button)
            box->addButton(map.standard);
    if (box->buttons().isEmpty())
        box->addButton(QMessageBox::Ok);
    return box;
}

int ResultOf(QMessageBox::StandardButton pressed) {
    for (const auto& map : kButtons)
        if (map.standard == pressed)
            return map.result;
    return mrCancel;  // closed with Escape or the title bar
}

}  // namespace

QStringList SplitButtonCaptions(const QString& captions) {
    QString rest = captions;
    const int end = rest.indexOf(QLatin1Char('#'));
    if (end >= 0)
        rest.truncate(end);
    QStringList parts = rest.split(QLatin1Char(','));
    while (parts.size() > 3)
        parts.removeLast();
    if (parts.size() == 1 && parts.front().isEmpty())
        parts.clear();
    return parts;
}

void TWidgetMessageBoxes::ShowMessage(const QString& text, int dlgType, int buttons) {
    QMessageBox* box = MakeBox(parent_, text, dlgType, buttons);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

int TWidgetMessageBoxes::ShowMessageModal(const QString& text, int dlgType, int buttons) {
    return ShowMessageCustom(text, dlgType, buttons, QString());
}

int TWidgetMessageBoxes::ShowMessageCustom(const QString& text, int dlgType, int buttons,
                                           const QString& captions) {
    if (showing_)
        return mrBoxBusy;
    showing_ = true;
    QMessageBox* box = MakeBox(parent_, text, dlgType, buttons);
    const QStringList names = SplitButtonCaptions(captions);
    const QList<QAbstractButton*> shown = box->buttons();
    for (int i = 0; i < names.size() && i < shown.size(); ++i)
        if (!names[i].trimmed().isEmpty())
            shown[i]->setText(names[i].trimmed());
    box->exec();
    const int result = ResultOf(box->standardButton(box->clickedButton()));
    delete box;
    showing_ = false;
    return result;
}

}  // namespace orvane
