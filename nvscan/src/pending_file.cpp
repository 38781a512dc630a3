/*
 * Writes a file under a temporary name, the target plus ".tmp", and moves it over the target only
 * in commit(), after a flush and close; a failed write, flush, close or rename removes the
 * temporary instead. Once commit or discard has run, file_ is null, so later writes fail and the
 * destructor does nothing.
 */
#include "pending_file.h"

#include <cstdio>
#include <utility>

namespace nvscan {

std::unique_ptr<PendingFile> PendingFile::create(std::string target) {
    std::string temporary = target + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<PendingFile>(
        new PendingFile(std::move(target), std::move(temporary), file));
}

PendingFile::PendingFile(std::string target, std::string temporary, std::FILE* file)
    : target_(std::move(target)), temporary_(std::move(temporary)), file_(file) {}

PendingFile::~PendingFile() {
    discard();
}

bool PendingFile::write(std::string_view bytes) {
    if (file_ == nullptr || failed_) {
        return false;
    }
    // failed_ stays set, so one short write fails every later write and the commit.
    failed_ = std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size();
    return !failed_;
}

bool PendingFile::commit() {
    if (file_ == nullptr) {
        return false;
    }
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (failed_ || !flushed || !closed || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        std::remove(temporary_.c_str());
        return false;
    }
    return true;
}

void PendingFile::discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
        std::remove(temporary_.c_str());
    }
}

}  // namespace nvscan
