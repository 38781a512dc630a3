// A language file put in force for one test from its bytes, and taken away afterwards.
#pragma once

#include "lang/LanguageText.h"

#include <memory>

namespace orvane::testing {

struct TLanguageFileInForce {
    explicit TLanguageFileInForce(QByteArrayView bytes) {
        SetLanguageFile(std::make_shared<const TLanguageFile>(TLanguageFile::FromBytes(bytes)));
    }
    ~TLanguageFileInForce() { SetLanguageFile(nullptr); }
    TLanguageFileInForce(const TLanguageFileInForce&) = delete;
    TLanguageFileInForce& operator=(const TLanguageFileInForce&) = delete;
};

}  // namespace orvane::testing
