#include "tests/support/QtTestApp.h"

#include <cstdlib>

namespace velquor::test {

QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "velquor_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);  // when run by hand outside ctest
        return new QApplication(argc, argv);        // never deleted: it must outlive every test
    }();
    return *app;
}

}  // namespace velquor::test
