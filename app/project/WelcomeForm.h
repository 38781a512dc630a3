// The first start's greeting: three ways to begin. It only shows and answers; the
// program decides whether it appears (FirstRun.h) and carries out the choice.
#pragma once

#include "project/FirstRun.h"

#include <QDialog>

namespace orvane {

class WelcomeForm : public QDialog {
    Q_OBJECT

public:
    explicit WelcomeForm(QWidget* parent = nullptr);

    // Closing the window counts as "Connect a USB adapter": the program starts as usual.
    TWelcomeChoice Choice() const { return choice_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddChoice(const QString& name, const QString& caption, const QString& hint,
                   TWelcomeChoice choice);

    TWelcomeChoice choice_ = TWelcomeChoice::ConnectAdapter;
};

}  // namespace orvane
