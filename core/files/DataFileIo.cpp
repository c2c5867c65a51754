/*
 * Gives the data-file code one input stream and one output stream, each held in a record at
 * namespace scope, so opening a second file of the same kind drops the first, and callers on
 * several threads would disturb one another. Input goes through open, seek, read and close, with
 * multi-byte numbers built from little-endian bytes. Output goes to a part file; a short write
 * just sets a flag, and CloseWriteFile combines that flag with flush, sync and rename into one
 * result. A writer must therefore call it and test its answer.
 */
#include "core/files/DataFileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace velquor {

namespace {

struct ReadFile {
    std::FILE* file = nullptr;
    // Measured once at opening; SeekReadFile refuses positions beyond it.
    std::int64_t size = 0;
};
ReadFile dataIn;

struct WriteFile {
    std::FILE* file = nullptr;
    std::string target;
    std::string temporary;
    // Stays set after the first short write, so later successful writes cannot hide the loss.
    bool failed = false;
};
WriteFile dataOut;

// A fresh name in the target's folder (the rename over the target must not cross
// file systems); O_EXCL so that no existing file is reused. The name is short and
// not made from the target's, so a target of the longest name a folder allows
// can be written too.
std::FILE* CreateTemporaryBeside(const std::string& target, std::string& name) {
    static unsigned counter = 0;
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string file = ".velquor-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".part";
        name = (folder / file).string();
        // After the rename the target carries this new file's permissions (0666 less the umask),
        // not those of the file it replaces.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            std::FILE* f = ::fdopen(fd, "wb");
            if (!f) ::close(fd);
            return f;
        }
        // A name collision is worth another try; a missing folder or a denied permission would
        // fail for the next name too.
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

void AbandonWriteFile() {
    if (dataOut.file) std::fclose(dataOut.file);
    if (!dataOut.temporary.empty()) std::remove(dataOut.temporary.c_str());
    dataOut = WriteFile{};
}

// Reads exactly n bytes or, at the end of the file, consumes what is left and fails.
bool ReadExact(void* target, std::size_t n) { return ReadBlock(target, n) == n; }

}  // namespace

bool OpenReadFile(const std::string& fileName) {
    CloseReadFile();
    std::error_code ec;
    // fopen can succeed on a directory, and opening a pipe could block, so other kinds of file are
    // turned away first; the error_code overload reports trouble without throwing.
    if (!std::filesystem::is_regular_file(fileName, ec)) return false;
    dataIn.file = std::fopen(fileName.c_str(), "rb");
    if (!dataIn.file) return false;
    if (std::fseek(dataIn.file, 0, SEEK_END) == 0) dataIn.size = ::ftello(dataIn.file);
    if (dataIn.size < 0) dataIn.size = 0;
    std::rewind(dataIn.file);
    return true;
}

void CloseReadFile() {
    if (dataIn.file) std::fclose(dataIn.file);
    dataIn = ReadFile{};
}

bool ReadFileIsOpen() { return dataIn.file != nullptr; }
std::int64_t ReadFileSize() { return dataIn.size; }

std::int64_t ReadFilePosition() {
    if (!dataIn.file) return 0;
    const auto pos = ::ftello(dataIn.file);
    return pos < 0 ? 0 : pos;
}

bool SeekReadFile(std::int64_t position) {
    // A position equal to the size is allowed and leaves nothing to read; fseeko by itself would
    // also accept offsets past the end.
    if (!dataIn.file || position < 0 || position > dataIn.size) return false;
    return ::fseeko(dataIn.file, position, SEEK_SET) == 0;
}

// The 0 returned at the end looks like a stored zero byte; comparing ReadFilePosition with
// ReadFileSize before the call tells them apart.
std::uint8_t ReadByte() {
    if (!dataIn.file) return 0;
    const int c = std::fgetc(dataIn.file);
    return c == EOF ? 0 : static_cast<std::uint8_t>(c);
}

void ReadChars(int count, std::string& text) {
    text.clear();
    if (!dataIn.file) return;
    for (int i = 0; i < count; ++i) {
        const int c = std::fgetc(dataIn.file);
        if (c == EOF) break;
        text.push_back(static_cast<char>(c));
    }
}

void ReadInt32(std::int32_t& value) {
    std::uint8_t b[4];
    if (ReadExact(b, 4)) value = static_cast<std::int32_t>(GetLe32(b));
}

void ReadFloat32(float& value) {
    std::uint8_t b[4];
    if (!ReadExact(b, 4)) return;
    const std::uint32_t bits = GetLe32(b);
    std::memcpy(&value, &bits, 4);
}

void ReadInt16(std::int16_t& value) {
    std::uint8_t b[2];
    if (ReadExact(b, 2)) value = static_cast<std::int16_t>(GetLe16(b));
}

void ReadBytePair(std::uint8_t& low, std::uint8_t& high) {
    low = ReadByte();
    high = ReadByte();
}

std::size_t ReadBlock(void* target, std::size_t count) {
    if (!dataIn.file || count == 0) return 0;
    return std::fread(target, 1, count, dataIn.file);
}

bool CreateWriteFile(const std::string& fileName) {
    AbandonWriteFile();
    if (fileName.empty()) return false;
    std::error_code ec;
    // Checked now because the rename over a directory would fail only after everything had been
    // written.
    if (std::filesystem::is_directory(fileName, ec)) return false;
    dataOut.file = CreateTemporaryBeside(fileName, dataOut.temporary);
    if (!dataOut.file) {
        dataOut = WriteFile{};
        return false;
    }
    dataOut.target = fileName;
    return true;
}

bool WriteFileIsOpen() { return dataOut.file != nullptr; }

void WriteBlock(const void* data, std::size_t count) {
    if (!dataOut.file) return;
    if (count && std::fwrite(data, 1, count, dataOut.file) != count) dataOut.failed = true;
}

void WriteChars(const std::string& text) { WriteBlock(text.data(), text.size()); }

void WriteInt32(std::int32_t value) {
    std::uint8_t b[4];
    PutLe32(b, static_cast<std::uint32_t>(value));
    WriteBlock(b, 4);
}

void WriteInt16(std::int16_t value) {
    std::uint8_t b[2];
    PutLe16(b, static_cast<std::uint16_t>(value));
    WriteBlock(b, 2);
}

bool CloseWriteFile() {
    if (!dataOut.file) return false;
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    bool ok = !dataOut.failed && std::fflush(dataOut.file) == 0 && ::fsync(fileno(dataOut.file)) == 0;
    // fclose stands on the left so that the stream is closed even when an earlier step failed.
    ok = (std::fclose(dataOut.file) == 0) && ok;
    dataOut.file = nullptr;
    if (ok) ok = std::rename(dataOut.temporary.c_str(), dataOut.target.c_str()) == 0;
    if (!ok) std::remove(dataOut.temporary.c_str());
    dataOut = WriteFile{};
    return ok;
}

}  // namespace velquor
