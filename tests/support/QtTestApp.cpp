#include "tests/support/QtTestApp.h"

#include <cstdlib>

#include "platform/FormFont.h"

namespace velquor::test {

QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "velquor_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);  // when run by hand outside ctest
        auto* created = new QApplication(argc, argv);  // never deleted: it must outlive every test
        UseFormFont();
        return created;
    }();
    return *app;
}

}  // namespace velquor::test
