#pragma once
// A mixer device of fixed lines for the tests: values by control id, every
// write recorded, and a switch that makes it vanish (every call fails).

#include <algorithm>
#include <map>

#include "companions/mixer/MixerDevice.h"

namespace velquor::test {

class FakeMixerDevice final : public mixer::MixerDevice {
public:
    struct Shared {
        std::vector<mixer::MixerDestinationLines> lines;
        std::map<std::uint32_t, std::vector<std::int32_t>> values;
        std::vector<std::uint32_t> writes;  // control ids in write order
        std::vector<std::uint32_t> oneOf;   // selectors that keep their item when told to select none
        bool gone = false;
        std::function<void(int, int)> lineChange;  // what the component asked to hear of line changes
    };
    explicit FakeMixerDevice(std::shared_ptr<Shared> shared) : s_(std::move(shared)) {}

    std::vector<mixer::MixerDestinationLines> lines() const override { return s_->lines; }
    bool readDetails(std::uint32_t id, int channels, int items, std::vector<std::int32_t>& values) override {
        auto it = s_->values.find(id);
        if (s_->gone || it == s_->values.end()) return false;
        values = it->second;
        values.resize(static_cast<std::size_t>(std::max(1, channels) * std::max(1, items)), 0);
        return true;
    }
    bool writeDetails(std::uint32_t id, int, int, const std::vector<std::int32_t>& values) override {
        if (s_->gone) return false;
        s_->writes.push_back(id);
        const bool none = std::none_of(values.begin(), values.end(), [](std::int32_t v) { return v != 0; });
        if (none && std::find(s_->oneOf.begin(), s_->oneOf.end(), id) != s_->oneOf.end()) return true;
        s_->values[id] = values;
        return true;
    }
    void watch(std::function<void(std::uint32_t)>) override {}
    void watchLines(std::function<void(int, int)> onLineChange) override { s_->lineChange = std::move(onLineChange); }

private:
    std::shared_ptr<Shared> s_;
};

}  // namespace velquor::test
