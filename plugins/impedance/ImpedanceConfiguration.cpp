/*
 * Loads and stores the plug-in's settings through one table that ties each INI section and key to
 * a member of ImpedanceConfiguration. Both directions walk the same table, and std::visit picks
 * the integer, boolean or floating-point call from the member's type, so reading and writing
 * cannot disagree on a key's name or type.
 */
#include "plugins/impedance/ImpedanceConfiguration.h"

#include <cmath>
#include <variant>
#include <vector>

#include "platform/IniFile.h"

namespace velquor::ombrix {

namespace {

using Target = std::variant<int ImpedanceConfiguration::*, bool ImpedanceConfiguration::*,
                            Extended ImpedanceConfiguration::*>;

// The alternative held in target decides how the key is read and written. A field of another type
// needs a new alternative in Target and its own branch in both visitors, whose final else treats
// the value as floating point.
struct Key {
    const char* section;
    const char* name;
    Target target;
};

using C = ImpedanceConfiguration;

// The keys in the order the loader reads them.
const std::vector<Key>& Keys() {
    // Built on the first call and kept for the rest of the run. A new setting needs a row here as
    // well as its field; without the row it is neither loaded nor saved.
    static const std::vector<Key> keys = {
        {"Impedance", "CalibrationResistor", &C::CalibrationResistor},
        {"Impedance", "PartitiveResistor", &C::PartitiveResistor},
        {"Impedance", "OffsetImp", &C::OffsetImp},
        {"Impedance", "RangeImp", &C::RangeImp},
        {"Impedance", "ImpedWinType", &C::ImpedWinType},
        {"Impedance", "FFTBox", &C::FFTBox},
        {"Impedance", "PlotPhase", &C::PlotPhase},
        {"Global", "TopGraph", &C::TopGraph},
        {"Global", "RangeGraph", &C::RangeGraph},
        {"Global", "YZoom", &C::YZoom},
        {"Global", "AutoScCheck", &C::AutoScCheck},
        {"Global", "MinTimeSpin", &C::MinTimeSpin},
        {"Global", "MaxTimeSpin", &C::MaxTimeSpin},
        {"Global", "TotTimeSpin", &C::TotTimeSpin},
        {"Global", "MinFreqSpin", &C::MinFreqSpin},
        {"Global", "MaxFreqSpin", &C::MaxFreqSpin},
        {"Global", "Smooth", &C::Smooth},
        {"Global", "MifFreq", &C::MifFreq},
        {"Global", "LogCheck", &C::LogCheck},
        {"Global", "WhiteCheck", &C::WhiteCheck},
        {"Global", "ViewData", &C::ViewData},
        {"Global", "ConfMode", &C::ConfMode},
        {"TSinput", "Re", &C::Re},
        {"TSinput", "FreqGetRe", &C::FreqGetRe},
        {"TSinput", "Sd", &C::Sd},
        {"TSinput", "Diameter", &C::Diameter},
        {"TSinput", "TSComputMode", &C::TSComputMode},
        {"TSinput", "Ma", &C::Ma},
        {"TSinput", "Vt", &C::Vt},
    };
    return keys;
}

}  // namespace

ImpedanceConfiguration ReadImpedanceConfiguration(const std::filesystem::path& file) {
    IniFile ini(file);
    ImpedanceConfiguration c;
    ini.ReadString(ConfigurationHeaderSection, "I", "");
    for (const Key& key : Keys()) {
        std::visit(
            [&](auto member) {
                // A reference into c, so the assignments below change the result itself. Until
                // then the field holds its default, which doubles as the fallback: RangeImp passes
                // 48.
                auto& field = c.*member;
                using T = std::remove_reference_t<decltype(field)>;
                if constexpr (std::is_same_v<T, int>) field = ini.ReadInteger(key.section, key.name, field);
                else if constexpr (std::is_same_v<T, bool>) field = ini.ReadBool(key.section, key.name, field);
                else {
                    const Extended v = ini.ReadFloat(key.section, key.name, field);
                    // An infinity or NaN in the file is dropped and the default stays, so
                    // CalibrationResistor would remain 8.5.
                    field = std::isfinite(v) ? v : field;
                }
            },
            key.target);
    }
    return c;
}

bool WriteImpedanceConfiguration(const std::filesystem::path& file, const ImpedanceConfiguration& c) {
    IniFile ini(file);
    ini.BeginUpdate();
    ini.WriteString(ConfigurationHeaderSection, "I", "Velquor impedance configuration");
    for (const Key& key : Keys()) {
        std::visit(
            [&](auto member) {
                // c is const here, so the const must be stripped along with the reference: with T
                // as const int the is_same_v tests would fail and integers would go to WriteFloat.
                const auto& field = c.*member;
                using T = std::remove_cvref_t<decltype(field)>;
                if constexpr (std::is_same_v<T, int>) ini.WriteInteger(key.section, key.name, field);
                else if constexpr (std::is_same_v<T, bool>) ini.WriteBool(key.section, key.name, field);
                else ini.WriteFloat(key.section, key.name, field);
            },
            key.target);
    }
    return ini.EndUpdate();
}

}  // namespace velquor::ombrix
