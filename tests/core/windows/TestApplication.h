#pragma once
// The one QApplication of the window tests, created on first use (gtest owns main).

#include <QApplication>

namespace velquor::test {

inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "core_windows_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

}  // namespace velquor::test
