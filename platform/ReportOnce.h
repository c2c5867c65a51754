#pragma once
// Problems that are reported once per run (a lasting condition met at every
// pass must not raise a box each time). One record per process; tests forget
// it in their fixtures so that every test sees a first report.

#include <string>

namespace velquor {

// True the first time `what` is asked about in this run.
bool FirstReportOf(const std::string& what);

namespace testing_hooks {
void ForgetReports();
}

}  // namespace velquor
