// Any bytes as an error-log CSV file for the viewer and as a boiler-matrix export: the
// viewer takes at most its row limit and no field holds a tab or a line end; an imported
// grid exports and imports again to the same grid.
#include "maintenance/ErrorLogFile.h"
#include "maintenance/MatrixEditor.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace orvane;

void CheckRows(const QByteArray& bytes) {
    const std::vector<TErrorLogRow> rows = ErrorLogRowsOfText(bytes);
    if (rows.size() > std::size_t(kMaxErrorLogRows))
        std::abort();
    for (const TErrorLogRow& row : rows)
        for (const QString& field : {row.TimeStamp, row.ErrorNumber})
            if (field.contains(u'\t') || field.contains(u'\n'))
                std::abort();
}

void CheckMatrixRoundTrip(const QByteArray& bytes) {
    const TMatrixGrid grid = ImportMatrixGrid(QString::fromUtf8(bytes));
    if (ImportMatrixGrid(ExportMatrixText(grid)) != grid)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckRows(bytes);
    CheckMatrixRoundTrip(bytes);
    return 0;
}
