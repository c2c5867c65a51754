#pragma once
// One QApplication for the whole test program (offscreen), made on first use:
// the program's main is gtest_main, so no test owns the application.

#include <QApplication>

namespace velquor::test {

QApplication& TestApp();

}  // namespace velquor::test
