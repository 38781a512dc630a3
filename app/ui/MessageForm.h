// The program's one message box. Messages never get lost: a message that arrives while
// another is on screen waits its turn (the same text waiting once); a modal question
// replaces a non-modal message on screen, which shows again afterwards unless it was a
// self-closing confirmation; a question asked while another is open shows after it and
// gets its own answer. A modal showing answers -1 only when no box can be shown or it is
// escaped or closed without a Cancel button. Label and buttons always carry the texts of
// the call; only the caption comes from the language file.
#pragma once

#include "platform/MessageBoxes.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <deque>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;

namespace orvane {

class TMessageForm : public QDialog, public TMessageBoxes {
    Q_OBJECT

public:
    // `mainWindow` owns the box, which is centred on it.
    explicit TMessageForm(QWidget* mainWindow = nullptr);
    ~TMessageForm() override;

    void ShowMessage(const QString& text, int dlgType, int buttons) override;
    int ShowMessageModal(const QString& text, int dlgType, int buttons) override;
    int ShowMessageCustom(const QString& text, int dlgType, int buttons, const QString& captions) override;
    // TimerShowUp: closes this showing only, when it is still the one on screen.
    void ShowMessageClosingAfter(const QString& text, int dlgType, int buttons, int milliseconds) override;

    // The INI setting "SoundEnabled".
    void SetSoundEnabled(bool enabled) { soundEnabled_ = enabled; }
    void SetMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

    bool IsShowing() const { return current_ != nullptr; }
    int WaitingCount() const { return static_cast<int>(waiting_.size()); }
    QString ShownText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    struct TShowing;

    int RunModal(std::shared_ptr<TShowing> showing);
    void Enqueue(std::shared_ptr<TShowing> showing);
    void ShowNext();
    void Display(const std::shared_ptr<TShowing>& showing);
    void Build(const TShowing& showing);
    void Place();
    void Finish(int result);
    void ButtonClick(int slot);

    QPointer<QWidget> mainWindow_;
    QWidget* ImagePanel_;
    QLabel* VirtualImageIcon_;
    QWidget* ButtonPanel_;
    std::array<QPushButton*, 3> buttons_{};
    std::array<int, 3> results_{};
    QScrollArea* textArea_;
    QLabel* LabelText_;
    std::deque<std::shared_ptr<TShowing>> waiting_;
    std::shared_ptr<TShowing> current_;
    quint64 nextShowing_ = 1;
    bool soundEnabled_ = true;
    bool closing_ = false;
};

// Makes the program's box, owned by the main window, and puts it behind the message-box
// interface; it leaves that interface when it is destroyed.
TMessageForm* InstallMessageForm(QWidget* mainWindow);

}  // namespace orvane
