// The program's file dialogs: its filters in Qt's form, and the Qt dialog answering with the
// file the user took (a save gets the default extension) or nothing on Cancel.
#include "UiApplication.h"
#include "bus/SessionFixture.h"  // QString in test messages
#include "ui/QtFileDialogs.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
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

    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Load log file");
        dialog->selectFile(folder.filePath("a.csv"));
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog takes the typed name
    });
    EXPECT_EQ(FileDialogs().OpenFile(request), folder.filePath("a.csv"));

    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(folder.filePath("new"));
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog takes the typed name
    });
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
