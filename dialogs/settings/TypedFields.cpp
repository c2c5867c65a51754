/*
 * Turns the typed texts into numbers and stops at the first one it refuses. The order is fixed:
 * sample rate, the three whole numbers, the lower limit of the sample difference, then the left
 * and right levels. Results gather in a local set that is handed over after the last test, so a
 * refusal carries a message and no values.
 */
#include "dialogs/settings/TypedFields.h"

#include "platform/NumberFormat.h"
#include "platform/SampleRates.h"

namespace velquor {

namespace {

std::optional<int> wholeNumber(const std::string& text) {
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty()) return std::nullopt;
    // StrToIntDef cannot tell "0" from a failure with a sentinel: try two.
    const int a = StrToIntDef(trimmed, 0), b = StrToIntDef(trimmed, 1);
    // Text that parses gives the same number twice: "0" yields 0 and 0. Text that does not gives
    // back the defaults, 0 and 1, and the mismatch shows the failure.
    if (a != b) return std::nullopt;
    return a;
}

// Expects text that wholeNumber has refused. Digits after an optional sign are then taken to be
// out of range, as in '3000000000'; '12a' or a lone '-' gets the other message.
std::string notWhole(const std::string& field, const std::string& text) {
    const std::string trimmed = Trimmed(text);
    const std::size_t firstDigit = !trimmed.empty() && (trimmed[0] == '-' || trimmed[0] == '+') ? 1 : 0;
    const bool whole = trimmed.size() > firstDigit &&
                       trimmed.find_first_not_of("0123456789", firstDigit) == std::string::npos;
    if (whole) return "\"" + field + "\": '" + text + "' is outside -2147483648..2147483647";
    return "\"" + field + "\": '" + text + "' is not a whole number";
}

}  // namespace

std::string UnstorableNameText(const std::string& what, const std::string& name) {
    return "\"" + what + "\": the name '" + name +
           "' begins or ends with a blank or holds a line break, which the settings cannot keep; "
           "please rename it";
}

std::optional<int> ValidSampleRate(const std::string& text) {
    const auto rate = wholeNumber(text);
    if (!rate || *rate < MinSampleRate || *rate > MaxSampleRate) return std::nullopt;
    return rate;
}

TypedCheck CheckTypedFields(const TypedFields& f, bool voltageLevels) {
    TypedCheck check;
    TypedValues v;
    if (auto rate = ValidSampleRate(f.sampleRate)) v.sampleRate = *rate;
    else {
        check.badRate = true;
        check.message = std::string(InvalidRateText) + " (1000..96000 Hz): '" + f.sampleRate + "'";
        return check;
    }
    // Both members are references, so storing through target writes straight into v, and text
    // still reads as typed when a message quotes it.
    struct IntField {
        const char* name;
        const std::string& text;
        int& target;
    };
    for (const IntField& field :
         {IntField{"NCIRValue", f.ncirValue, v.ncirValue},
          IntField{"InOutMaxDiffValue", f.inOutMaxDiff, v.inOutMaxDiff}, IntField{"I.R. Wrapping", f.wrap, v.wrap}}) {
        const auto value = wholeNumber(field.text);
        if (!value) {
            check.message = notWhole(field.name, field.text);
            return check;
        }
        field.target = *value;
    }
    // The measurement halts when the difference exceeds it: below 0 every block would.
    if (v.inOutMaxDiff < 0) {
        check.message = "\"InOutMaxDiffValue\": '" + f.inOutMaxDiff + "' is below 0 samples";
        return check;
    }
    struct LevelField {
        const char* name;
        const std::string& text;
        Extended& target;
    };
    for (const LevelField& field : {LevelField{"Input Level LEFT", f.levelLeft, v.levelLeft},
                                    LevelField{"Input Level RIGHT", f.levelRight, v.levelRight}}) {
        const auto value = TryStrToFloat(Trimmed(field.text));
        if (!value) {
            check.message = "\"" + std::string(field.name) + "\": '" + field.text + "' is not a number";
            return check;
        }
        // The negated comparison refuses a NaN along with 0 and negative levels; "*value <= 0"
        // would let a NaN through.
        if (voltageLevels && !(*value > 0)) {
            check.message = "\"" + std::string(field.name) + "\" must be above 0 Volts";
            return check;
        }
        field.target = *value;
    }
    check.values = v;
    return check;
}

}  // namespace velquor
