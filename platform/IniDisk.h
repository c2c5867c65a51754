#pragma once
// The disk side of the INI files: reading a whole file, the advisory lock of
// a write, the atomic replacement and the clean-up after killed writes.

#include <filesystem>
#include <string>

namespace velquor::ini {

enum class ReadResult { Ok, Missing, Failed };

// Reads a regular file only: a FIFO or a device in its place would block the
// read or never end, and reads as Failed with the reason in error.
ReadResult ReadWholeFile(const std::filesystem::path& p, std::string& out, std::string& error);

// The advisory lock (flock) on a lock file, held while the object lives.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& p);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool ok() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

// A file the user marked read-only (no write permission for us, or none at
// all) is kept: renaming a new file over it would ignore the mark.
bool IsReadOnly(const std::filesystem::path& target);

// Writes text to a fresh file "<target>.tmp.<pid>.<count>" beside target and
// renames it over target; false with the reason in error.
bool ReplaceFile(const std::filesystem::path& target, const std::string& text, std::string& error);

// Removes the temporaries that killed writes left beside target: only ours by
// name and owner, and only where the writer is gone or the file is an hour
// old. Call it under the file's lock, so that no write of ours is under way.
void RemoveStaleTemporaries(const std::filesystem::path& target);

}  // namespace velquor::ini
