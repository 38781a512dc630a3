// Finding a form's controls by object name: a missing one fails the test at once.
#pragma once

#include "UiApplication.h"

#include <gtest/gtest.h>
#include <QWidget>
#include <stdexcept>

namespace orvane::test {

template <typename Widget>
Widget& Control(QWidget& form, const char* name) {
    auto* widget = form.findChild<Widget*>(QString::fromLatin1(name));
    if (!widget)
        throw std::runtime_error(std::string("no control ") + name);
    return *widget;
}

}  // namespace orvane::test
