/*
 * Keeps a mutex-guarded set of the texts asked about so far: an insertion that succeeds marks a
 * first report, and clearing the set starts over.
 */
#include "platform/ReportOnce.h"

#include <mutex>
#include <set>

namespace velquor {

namespace {
std::mutex reportsMutex;
std::set<std::string>& reports() {
    static std::set<std::string> r;
    return r;
}
}  // namespace

bool FirstReportOf(const std::string& what) {
    const std::lock_guard lock(reportsMutex);
    return reports().insert(what).second;
}

void testing_hooks::ForgetReports() {
    const std::lock_guard lock(reportsMutex);
    reports().clear();
}

}  // namespace velquor
