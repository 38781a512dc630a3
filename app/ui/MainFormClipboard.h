// The main window's Delete, Cut, Copy and Paste and its format painter: the window's
// side of app/editing. It reads the selection and the cursor, asks the core what to do,
// and shows the results: the pasted elements selected, the errors in boxes.
#pragma once

#include "editing/Clipboard.h"
#include "editing/FormatPainter.h"
#include "editing/Paste.h"

#include <QObject>
#include <functional>

class QAction;
class QShortcut;

namespace orvane {

class TKSVisualElement;
class TMainForm;

// The system clipboard under the program's type.
class TSystemClipboard : public TClipboardStore {
public:
    bool SetPayload(const QByteArray& bytes) override;
    std::optional<QByteArray> Payload() override;
};

class TMainFormClipboard : public QObject {
    Q_OBJECT
public:
    explicit TMainFormClipboard(TMainForm& form);
    // The commands' actions and the Delete and Esc keys.
    void Connect();

    void DeleteClick();
    bool CopyClick();
    void CutClick();
    void PasteClick();
    // The Format Painter button: on asks for the options, off ends painting.
    void FormatPainterToggled(bool on);
    void ApplyFormatPainter(TKSVisualElement& element);
    TFormatPainter& Painter() { return painter_; }
    // Tests: the options dialog's answer instead of the dialog.
    std::function<std::optional<TPainterOptions>(const TPainterOptions& offered)> AskPainterOptions;

private:
    TWatchList SelectedModels() const;
    int NewUndoGroup() const;
    TReferenceHost ReferenceHost() const;
    TPastePlacement Placement() const;
    void SelectPasted(const TWatchList& created);
    void AfterPaste(const TWatchList& created);
    std::optional<TPainterOptions> OptionsFor(const TSetData& pattern);

    TMainForm& form_;
    TSystemClipboard clipboard_;
    TFormatPainter painter_;
    QAction* deleteAction_ = nullptr;
    QShortcut* escape_ = nullptr;
};

}  // namespace orvane
