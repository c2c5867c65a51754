#pragma once
// The numbers and file names typed into the settings window, checked before
// anything is written: the close query refuses the first bad one with a
// message that names its field. No widgets.

#include <optional>
#include <string>

#include "platform/math/Extended.h"

namespace velquor {

struct TypedFields {
    std::string sampleRate;    // Edit2
    std::string ncirValue;     // Edit3
    std::string inOutMaxDiff;  // Edit4
    std::string wrap;          // Edit5
    std::string levelLeft;     // Edit10
    std::string levelRight;    // Edit16
};

struct TypedValues {
    int sampleRate = 0, ncirValue = 0, inOutMaxDiff = 0, wrap = 0;
    Extended levelLeft = 0, levelRight = 0;
};

struct TypedCheck {
    std::optional<TypedValues> values;  // empty: refused
    std::string message;
    bool badRate = false;  // the sample-rate label shows the refusal too
};

constexpr const char* InvalidRateText = "Please enter a valid Sample-Rate value";

// `voltageLevels`: the levels are Volts or mVolts, which must be above 0 (dB SPL may be anything).
TypedCheck CheckTypedFields(const TypedFields& fields, bool voltageLevels);

// The refusal of a file or folder name that the settings file cannot hold as
// it is (IniFile::KeepsValue), `what` saying what it names.
std::string UnstorableNameText(const std::string& what, const std::string& name);

// The typed rate when it is a whole number within 1000..96000 Hz.
std::optional<int> ValidSampleRate(const std::string& text);

}  // namespace velquor
