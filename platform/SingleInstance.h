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
    // Why the last tryAcquire could not even try; empty when the lock was taken or held elsewhere.
    const std::string& error() const { return error_; }

private:
    std::string name_;
    int fd_ = -1;
    std::string error_;
};

}  // namespace velquor
