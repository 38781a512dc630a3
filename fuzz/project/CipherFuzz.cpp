// Cipher texts and project keys of any shape: deciphering and checking never crash, every
// text comes back through the cipher as its reduction, and a key made for a name checks.
#include "project/ProjectKey.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    if (size < 2)
        return 0;
    const int level = data[0] % 6;
    const int id = data[1];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2),
                                           static_cast<qsizetype>(size - 2));
    (void)SymmDecrypt96(text);
    (void)CheckProjectEncryptKey(QStringLiteral("/p/Boiler.xml"), text, level, id);
    if (SymmDecrypt96(SymmEncrypt96(text)) != Symm96Reduce(text))
        std::abort();
    const QString path = QStringLiteral("/p/") + text.left(60).remove(QLatin1Char('/')) +
                         QStringLiteral(".xml");
    const bool valid = CheckProjectEncryptKey(path, MakeProjectEncryptKey(path, level, id), level, id);
    if (valid != (level <= 4))
        std::abort();
    return 0;
}
