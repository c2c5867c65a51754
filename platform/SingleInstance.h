#pragma once
// Named mutexes ("OneCopyMutex", "MixerMutex"): an advisory lock on a file in
// the runtime folder. The kernel frees it when the holder dies, so a crash
// never blocks the next start.

#include <string>

namespace velquor {

class NamedMutex {
public:
    explicit NamedMutex(const std::string& name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // False when another process holds the lock (or the folder is unusable).
    bool tryAcquire();
    void release();
    bool held() const { return fd_ >= 0; }

private:
    std::string name_;
    int fd_ = -1;
};

}  // namespace velquor
