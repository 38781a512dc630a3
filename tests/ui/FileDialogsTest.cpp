// The program's file dialogs: its filters in Qt's form, and the Qt dialog answering with the
// file the user took (a save gets the default extension) or nothing on Cancel.
#include "UiApplication.h"
#include "bus/SessionFixture.h"  // QString in test messages
#include "ui/QtFileDialogs.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>

namespace orvane::testing {
namespace {

TEST(FileDialogs, FiltersInQtsForm) {
    const struct {
        QString program;
        QString qt;
    } cases[] = {
        {"Log files (*.Csv)|*.Csv|All files (*.*)|*.*", "Log files (*.Csv);;All files (*.*)"},
        {"Projects|*.xml;*.XML", "Projects (*.xml *.XML)"},
        {"Images (*.bmp)|*.bmp; *.BMP", "Images (*.bmp *.BMP)"},
        {"Dangling|", "Dangling ()"},
        {"No pattern", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QtNameFilters(c.program), c.qt) << c.program;
}

// Answers the file dialog as the user does: types `name` into its file name field and
// accepts. (QFileDialog::selectFile leaves that field alone while it has the focus, and
// whether the dialog has been activated yet is a race.) A window that stays open fails the
// test and is closed, so that its exec returns instead of waiting for ever.
void AnswerWith(QWidget* modal, const QString& name) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    auto* fileName =
        dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (fileName) {
        fileName->setText(name);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own, by the virtual call
    }
    if (modal->isVisible()) {
        ADD_FAILURE() << modal->metaObject()->className() << " did not take " << name;
        modal->close();
    }
}

TEST(FileDialogs, TheQtDialogAnswersWithTheChosenFileOrNothing) {
    UiApplication();
    QTemporaryDir folder;
    QFile existing(folder.filePath("a.csv"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QWidget window;
    TQtFileDialogs dialogs(&window);
    ASSERT_EQ(&FileDialogs(), &dialogs);
    const TFileDialogRequest request{"Load log file", "Log files (*.csv)|*.csv", "csv", folder.path()};

    OnNextModal([](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), "Load log file");
        AnswerWith(modal, "a.csv");
    });
    EXPECT_EQ(FileDialogs().OpenFile(request), folder.filePath("a.csv"));

    OnNextModal([](QWidget* modal) { AnswerWith(modal, "new"); });
    EXPECT_EQ(FileDialogs().SaveFile(request), folder.filePath("new.csv"));

    OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(FileDialogs().OpenFile(request), std::nullopt);
}

TEST(FileDialogs, TheSeamIsLeftAsTheWindowGoes) {
    UiApplication();
    TFileDialogs* before = &FileDialogs();
    {
        QWidget window;
        new TQtFileDialogs(&window);
        EXPECT_NE(&FileDialogs(), before);
    }
    EXPECT_EQ(&FileDialogs(), before);
}

}  // namespace
}  // namespace orvane::testing
