#pragma once
// Helpers of the data-file tests: byte builders for hand-made files, and a
// fixture that isolates the environment and resets the shared arrays.

#include <cstdint>
#include <string>
#include <vector>

#include "core/shared/SharedTypes.h"
#include "platform/MessageBox.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

// Little-endian byte string builder.
class Bytes {
public:
    Bytes& Text(const std::string& s) {
        data_ += s;
        return *this;
    }
    Bytes& U16(std::uint32_t v) { return Put(v, 2); }
    Bytes& U32(std::uint32_t v) { return Put(v, 4); }
    Bytes& F32(float f);
    Bytes& F64(double d);
    Bytes& Ext(Extended v);
    Bytes& Zeros(std::size_t n) {
        data_.append(n, '\0');
        return *this;
    }
    const std::string& str() const { return data_; }
    std::size_t size() const { return data_.size(); }

private:
    Bytes& Put(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) data_.push_back(static_cast<char>(v >> (8 * i)));
        return *this;
    }
    std::string data_;
};

// A 44-byte header as this system writes it, with every field at hand.
Bytes WavHeader(std::uint32_t dataBytes, std::uint32_t rate, std::uint16_t channels, std::uint16_t blockAlign,
                std::uint16_t bits);
// A .tim header: magic, marker, kind, period (ms), count.
Bytes TimHeader(std::uint16_t kind, float periodMs, std::int32_t count);
// A trailer as the file operations write it.
Bytes Trailer(const std::string& kind, const Bytes& fields, const std::string& comment);

class DataFilesTest : public IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        ResetSharedState();
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        WriteFileBytes(temp_ / name, bytes);
        return (temp_ / name).string();
    }
    std::string PathOf(const std::string& name) const { return (temp_ / name).string(); }
    static std::vector<ShownMessage> Shown() { return testing_hooks::ShownMessages(); }
    // The texts of the messages shown so far, and forgets them.
    static std::vector<std::string> TakeMessages();
};

}  // namespace velquor::test
