#pragma once
// The one read file (DataInFile) and the one write file (DataOutFile) that
// every data-file reader and writer works on, and their byte primitives.
//
// All numbers are little-endian. At the end of the read file ReadByte returns
// 0, ReadChars stops early and the number readers leave their target as it
// was. The write file is written to a temporary file beside the target and
// renamed over it by CloseWriteFile, so a failed save never destroys the file
// it was meant to replace.

#include <cstddef>
#include <cstdint>
#include <string>

namespace velquor {

// ---- DataInFile ----
// Opens (replacing any open read file); false when the file cannot be opened.
bool OpenReadFile(const std::string& fileName);
void CloseReadFile();
bool ReadFileIsOpen();
std::int64_t ReadFileSize();               // 0 when no file is open
std::int64_t ReadFilePosition();           // bytes from the start
bool SeekReadFile(std::int64_t position);  // false beyond the end

std::uint8_t ReadByte();
void ReadChars(int count, std::string& text);
void ReadInt32(std::int32_t& value);
void ReadFloat32(float& value);
void ReadInt16(std::int16_t& value);
void ReadBytePair(std::uint8_t& low, std::uint8_t& high);
// Reads up to count bytes; returns how many were read.
std::size_t ReadBlock(void* target, std::size_t count);

// ---- DataOutFile ----
// Starts a new write file for fileName (abandoning one still open); false when
// its folder cannot be written.
bool CreateWriteFile(const std::string& fileName);
bool WriteFileIsOpen();
void WriteChars(const std::string& text);
void WriteInt32(std::int32_t value);
void WriteInt16(std::int16_t value);
void WriteBlock(const void* data, std::size_t count);
// Finishes the file: true when every write succeeded and the file now stands
// under its name; otherwise the target is left as it was.
bool CloseWriteFile();

// Little-endian field helpers for block buffers.
inline std::uint16_t GetLe16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t GetLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint64_t GetLe64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(GetLe32(p)) | (static_cast<std::uint64_t>(GetLe32(p + 4)) << 32);
}
inline void PutLe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutLe64(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace velquor
