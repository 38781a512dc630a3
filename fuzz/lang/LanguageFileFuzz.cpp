// Language file bytes of any shape: reading them and showing every value never crashes,
// and a key the file lacks in "Misc" shows as itself. The same bytes as a message box's
// captions text are split and looked up.
#include "lang/LanguageFile.h"
#include "lang/LanguageText.h"
#include "platform/MessageBoxLayout.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    auto file = std::make_shared<const TLanguageFile>(
        TLanguageFile::FromBytes(QByteArrayView(data, static_cast<qsizetype>(size))));
    SetLanguageFile(file);
    for (const QString& section : LanguageSections()) {
        for (const QString& key : file->Keys(section)) {
            const QString shown = GetLanguageText(key);
            if (!file->Value(QStringLiteral("Misc"), key) && shown != key)
                std::abort();
            (void)ExpandLanguageText(key);
        }
    }
    const QStringList captions = SplitButtonCaptions(QString::fromUtf8(QByteArrayView(data, static_cast<qsizetype>(size))));
    if (captions.size() > 3)
        std::abort();
    for (const QString& caption : captions)
        (void)GetLanguageText(caption.trimmed());
    SetLanguageFile(nullptr);
    return 0;
}
