// A file that appears under its name only when it is complete: it is written to a
// temporary file beside the target and renamed over the target by commit().
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "csv_document.h"

namespace nvscan {

class PendingFile : public ByteSink {
public:
    // Nothing when the temporary file cannot be created.
    static std::unique_ptr<PendingFile> create(std::string target);

    ~PendingFile() override;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool write(std::string_view bytes) override;

    // Puts the finished file in place; false (and the target untouched) when any write,
    // the flush or the rename failed.
    bool commit();

private:
    PendingFile(std::string target, std::string temporary, std::FILE* file);
    void discard();

    std::string target_;
    std::string temporary_;
    std::FILE* file_;
    bool failed_ = false;
};

}  // namespace nvscan
