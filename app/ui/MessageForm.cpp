/*
 * Shows queued messages in one reused dialog. Each request becomes a shared TShowing. Non-modal
 * requests go through Enqueue, which drops duplicates, and then ShowNext. Modal requests go
 * through RunModal, which displays or queues the showing and then spins a local event loop until
 * it is done. Display gives each showing a fresh id, lays it out through Build and Place, and arms
 * the timer of a self-closing showing. Finish records the result, hides the box, quits the waiting
 * loop and starts the next queued showing. current_ is the showing on screen and waiting_ the
 * queue; the destructor ends both without answers.
 */
#include "ui/MessageForm.h"

#include "lang/LanguageText.h"
#include "lang/TranslateForm.h"
#include "platform/MessageBoxLayout.h"
#include "platform/SystemSounds.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

namespace orvane {

// Shared between the queue and a modal caller's stack frame, so the answer is still readable after
// the showing has left the queue.
struct TMessageForm::TShowing {
    quint64 id = 0;
    QString text;
    int dlgType = mtInformation;
    int buttons = mbOK;
    QString captions;
    bool modal = false;
    int closeAfterMs = 0;  // a self-closing confirmation
    // Stays mrBoxBusy when the showing ends without Finish, as it does in the destructor.
    int result = mrBoxBusy;
    bool done = false;
    QEventLoop* loop = nullptr;

    // Only two non-modal showings with equal text, type and buttons match; captions and close
    // delay are not compared, and a modal question never matches.
    bool SameMessage(const TShowing& other) const {
        return !modal && !other.modal && text == other.text && dlgType == other.dlgType && buttons == other.buttons;
    }
};

namespace {

QStyle::StandardPixmap IconOfType(int dlgType) {
    switch (dlgType) {
    case mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case mtError:
        return QStyle::SP_MessageBoxCritical;
    case mtConfirmation:
        return QStyle::SP_MessageBoxQuestion;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

// Line breaks of any kind as the label shows them.
QString DisplayText(QString text) {
    // "\r\n" is replaced first, so a CR LF break becomes one line feed rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The longest line's pixel width serves as the text's unwrapped width for the layout.
int WidestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

}  // namespace

TMessageForm::TMessageForm(QWidget* mainWindow) : QDialog(mainWindow), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("MessageForm"));
    setWindowTitle(QStringLiteral("Orvane"));
    ImagePanel_ = new QWidget(this);
    ImagePanel_->setObjectName(QStringLiteral("ImagePanel"));
    VirtualImageIcon_ = new QLabel(ImagePanel_);
    VirtualImageIcon_->setObjectName(QStringLiteral("VirtualImageIcon"));
    VirtualImageIcon_->setScaledContents(true);
    ButtonPanel_ = new QWidget(this);
    ButtonPanel_->setObjectName(QStringLiteral("ButtonPanel"));
    for (int slot = 1; slot <= 3; ++slot) {
        auto* button = new QPushButton(ButtonPanel_);
        button->setObjectName(QStringLiteral("_Button%1").arg(slot));
        MarkRuntimeText(*button);
        connect(button, &QPushButton::clicked, this, [this, slot] { ButtonClick(slot); });
        buttons_[slot - 1] = button;
    }
    textArea_ = new QScrollArea(this);
    textArea_->setFrameShape(QFrame::NoFrame);
    textArea_->setWidgetResizable(true);
    textArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LabelText_ = new QLabel;
    LabelText_->setObjectName(QStringLiteral("_LabelText"));
    MarkRuntimeText(*LabelText_);
    LabelText_->setTextFormat(Qt::PlainText);
    LabelText_->setWordWrap(true);
    LabelText_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    textArea_->setWidget(LabelText_);
}

TMessageForm::~TMessageForm() {
    // Set first so that Enqueue, RunModal and ShowNext start nothing new during teardown.
    closing_ = true;
    if (&MessageBoxes() == this)
        SetMessageBoxes(nullptr);
    // Questions still waiting end without an answer.
    if (current_)
        waiting_.push_front(current_);
    // Each pending showing, the one on screen included, is marked done and its loop quit, so any
    // blocked RunModal returns mrBoxBusy.
    for (const std::shared_ptr<TShowing>& showing : waiting_) {
        showing->done = true;
        if (showing->loop)
            showing->loop->quit();
    }
}

QString TMessageForm::ShownText() const { return LabelText_->text(); }

void TMessageForm::ShowMessage(const QString& text, int dlgType, int buttons) {
    auto showing = std::make_shared<TShowing>();
    showing->text = text;
    showing->dlgType = dlgType;
    showing->buttons = buttons;
    Enqueue(std::move(showing));
}

void TMessageForm::ShowMessageClosingAfter(const QString& text, int dlgType, int buttons, int milliseconds) {
    auto showing = std::make_shared<TShowing>();
    showing->text = text;
    showing->dlgType = dlgType;
    showing->buttons = buttons;
    // A delay of 0 or below becomes 1 ms, because closeAfterMs 0 means "not self-closing" in
    // Display and RunModal.
    showing->closeAfterMs = std::max(1, milliseconds);
    Enqueue(std::move(showing));
}

int TMessageForm::ShowMessageModal(const QString& text, int dlgType, int buttons) {
    return ShowMessageCustom(text, dlgType, buttons, QString());
}

int TMessageForm::ShowMessageCustom(const QString& text, int dlgType, int buttons, const QString& captions) {
    auto showing = std::make_shared<TShowing>();
    showing->text = text;
    showing->dlgType = dlgType;
    showing->buttons = buttons;
    showing->captions = captions;
    showing->modal = true;
    return RunModal(std::move(showing));
}

int TMessageForm::RunModal(std::shared_ptr<TShowing> showing) {
    // With the form closing or the application absent or shutting down, the caller gets mrBoxBusy
    // at once.
    if (closing_ || !QCoreApplication::instance() || QCoreApplication::closingDown())
        return mrBoxBusy;
    // A non-modal message on screen is taken down and queued at the front to show again, except a
    // self-closing one, which is dropped; its pending timer then finds no matching id.
    if (current_ && !current_->modal) {
        // The question takes the screen; the message shows again after it.
        std::shared_ptr<TShowing> replaced = std::exchange(current_, nullptr);
        hide();
        if (!replaced->closeAfterMs)
            waiting_.push_front(std::move(replaced));
    }
    // A modal question already on screen stays; the new one waits at the back, and this call still
    // blocks below until it has been shown and answered.
    if (current_)
        waiting_.push_back(showing);
    else
        Display(showing);
    QEventLoop loop;
    showing->loop = &loop;
    // The loop runs only if the showing has not already ended; Finish or the destructor quit it
    // later through this pointer.
    if (!showing->done)
        loop.exec(QEventLoop::DialogExec);
    // The loop lives in this stack frame, so the pointer is cleared before it goes out of scope.
    showing->loop = nullptr;
    return showing->result;
}

void TMessageForm::Enqueue(std::shared_ptr<TShowing> showing) {
    if (closing_)
        return;
    // An equal non-modal message already on screen or waiting makes this one drop silently.
    const auto same = [&](const std::shared_ptr<TShowing>& other) { return other->SameMessage(*showing); };
    if ((current_ && same(current_)) || std::any_of(waiting_.begin(), waiting_.end(), same))
        return;
    waiting_.push_back(std::move(showing));
    ShowNext();
}

void TMessageForm::ShowNext() {
    if (current_ || waiting_.empty() || closing_)
        return;
    std::shared_ptr<TShowing> next = waiting_.front();
    waiting_.pop_front();
    Display(next);
}

void TMessageForm::Display(const std::shared_ptr<TShowing>& showing) {
    // Ids start at 1 and only grow, so the close timer can tell this showing from a later one with
    // the same content.
    showing->id = nextShowing_++;
    current_ = showing;
    Build(*showing);
    setWindowModality(showing->modal ? Qt::ApplicationModal : Qt::NonModal);
    if (QWidget* active = QApplication::activeWindow())
        QApplication::alert(active, 500);
    if (soundEnabled_)
        PlaySystemSound(SoundOfMessageType(showing->dlgType));
    show();
    raise();
    activateWindow();
    if (showing->closeAfterMs > 0) {
        const quint64 id = showing->id;
        // The timer belongs to this form; a showing replaced or finished in the meantime no longer
        // has the matching id and is left alone.
        QTimer::singleShot(showing->closeAfterMs, this, [this, id] {
            if (current_ && current_->id == id)
                Finish(mrNone);
        });
    }
}

void TMessageForm::Build(const TShowing& showing) {
    const TMessageButtonSlots placed = MessageButtonSlots(showing.buttons);
    const QStringList captions = SplitButtonCaptions(showing.captions);
    const QString text = DisplayText(showing.text);
    LabelText_->setText(text);

    const QFontMetrics metrics(LabelText_->font());
    const QScreen* screen = mainWindow_ ? mainWindow_->screen() : QGuiApplication::primaryScreen();
    TMessageTextMetrics measured;
    measured.oneLineWidth = WidestLine(metrics, text);
    measured.lineHeight = metrics.height();
    // Height of the text wrapped at a given width; 1 << 20 is only a tall bound so the measurement
    // is not clipped.
    measured.wrappedHeight = [&](int width) {
        return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height();
    };
    // The text may take up to two thirds of the screen's available height, e.g. 720 of 1080
    // pixels; 0 when there is no screen.
    measured.maxClientHeight = screen ? screen->availableGeometry().height() * 2 / 3 : 0;
    const TMessageBoxLayout layout = LayOutMessageBox(measured, placed);

    setFixedSize(layout.client);
    ImagePanel_->setGeometry(layout.iconPanel);
    ButtonPanel_->setGeometry(layout.buttonPanel);
    // A few pixels more than measured, so the label wraps where the measuring did.
    textArea_->setGeometry(layout.label.adjusted(0, 0, 6, 0));
    textArea_->setVerticalScrollBarPolicy(layout.textScrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    VirtualImageIcon_->setGeometry(layout.icon);
    VirtualImageIcon_->setPixmap(style()->standardIcon(IconOfType(showing.dlgType)).pixmap(layout.icon.size()));
    for (int i = 0; i < 3; ++i) {
        QPushButton* button = buttons_[i];
        const std::optional<TMessageButton>& slotButton = placed.bySlot[i];
        button->setVisible(slotButton.has_value());
        if (!slotButton)
            continue;
        // Custom captions match slots by position; a missing or blank one falls back to the slot's
        // standard caption key, and both are looked up as language texts.
        const QString custom = i < captions.size() ? captions[i].trimmed() : QString();
        QString caption = custom.isEmpty() ? GetLanguageText(QString::fromLatin1(slotButton->captionKey))
                                           : GetLanguageText(custom);
        button->setText(caption.isEmpty() ? QStringLiteral("Button%1").arg(i + 1) : caption);
        button->setGeometry(layout.buttons[i]);
        // results_ holds each visible slot's answer for ButtonClick; hidden slots keep older
        // values but cannot be clicked.
        results_[i] = slotButton->result;
    }
    // Only the first visible button in slot order becomes the default, so Enter picks it.
    bool defaultGiven = false;
    for (QPushButton* button : buttons_) {
        button->setDefault(!defaultGiven && !button->isHidden());
        defaultGiven = defaultGiven || button->isDefault();
    }
    Place();
}

void TMessageForm::Place() {
    // The box is placed over the main window only while that window is visible; otherwise over the
    // screen's available area.
    const QWidget* anchor = mainWindow_ && mainWindow_->isVisible() ? mainWindow_.data() : nullptr;
    const QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect over = anchor ? anchor->frameGeometry() : area;
    move(PlaceMessageBox(over, area, size()));
}

void TMessageForm::showEvent(QShowEvent* event) {
    TranslateForm(*this);
    QDialog::showEvent(event);
}

void TMessageForm::ButtonClick(int slot) {
    // slot is 1-based, as given by the constructor's lambdas.
    const int result = results_[slot - 1];
    if (result != kNoButtonResult)
        Finish(result);
}

void TMessageForm::reject() {
    // Escape, and closing through closeEvent, answer with whatever EscapeResult gives for the
    // shown buttons.
    if (current_)
        Finish(MessageButtonSlots(current_->buttons).EscapeResult());
}

void TMessageForm::closeEvent(QCloseEvent* event) {
    // The window system's close is refused so that it goes through reject and Finish, keeping the
    // queue in order.
    event->ignore();
    reject();
}

void TMessageForm::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy) && current_) {
        // Copies the title, a blank line and the request's text before line-break conversion.
        QApplication::clipboard()->setText(windowTitle() + QStringLiteral("\n\n") + current_->text);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMessageForm::Finish(int result) {
    // current_ is cleared first, so ShowNext can display the next showing and a second Finish does
    // nothing.
    const std::shared_ptr<TShowing> showing = std::exchange(current_, nullptr);
    if (!showing)
        return;
    showing->result = result;
    showing->done = true;
    hide();
    if (showing->loop)
        showing->loop->quit();
    // After a non-modal message the main window comes back to the front; after a question it does
    // not.
    if (!showing->modal && mainWindow_ && mainWindow_->isVisible())
        mainWindow_->raise();
    ShowNext();
}

TMessageForm* InstallMessageForm(QWidget* mainWindow) {
    auto* form = new TMessageForm(mainWindow);
    SetMessageBoxes(form);
    return form;
}

}  // namespace orvane
