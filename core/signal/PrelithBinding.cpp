#include "core/signal/PrelithBinding.h"

#include <dlfcn.h>

#include <string>
#include <type_traits>

#include "core/shared/SharedTypes.h"
#include "libs/prelith/Prelith.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

namespace velquor {

// The program's arrays and constants are the ones the library was written for.
static_assert(MLSArrayCapacity == PRELITH_ARRAY_CAPACITY);
static_assert(MlsWorkAreaElements == PRELITH_WORK_AREA_ELEMENTS);
static_assert(MLSTableEntries == PRELITH_SIGNAL_TYPES);
static_assert(InSamplesElements == PRELITH_ARRAY_CAPACITY);
static_assert(FullScaleValue == PRELITH_FULL_SCALE);
static_assert(DeconvolutionInputBound == PRELITH_INPUT_BOUND);
static_assert(std::is_same_v<PrelithExports::AgFunc, decltype(&::ag)>);
static_assert(std::is_same_v<PrelithExports::AaFunc, decltype(&::aa)>);
static_assert(std::is_same_v<PrelithExports::AbFunc, decltype(&::ab)>);
static_assert(std::is_same_v<PrelithExports::AcFunc, decltype(&::ac)>);
static_assert(std::is_same_v<PrelithExports::AdFunc, decltype(&::ad)>);
static_assert(std::is_same_v<PrelithExports::AeFunc, decltype(&::ae)>);
static_assert(std::is_same_v<PrelithExports::AfFunc, decltype(&::af)>);

std::array<std::int32_t, MLSArrayCapacity> MLSSequence{};
std::array<std::int32_t, MlsWorkAreaElements> MlsWorkArea{};
std::array<std::int32_t, MLSTableEntries> MLSOrderTable{};
std::array<std::int32_t, MLSTableEntries> MLSParamTable{};
std::int32_t MLSOrderIndex = 0;
std::int32_t MLSStart = 0;
std::int32_t MLSLimit = MLSArrayCapacity;
Extended InSamplesScale1 = 0, InSamplesScale2 = 0;
ImpulseResponseData ImpulseResponseWork{};

namespace {

void* Handle = nullptr;
PrelithExports Bound;

// Binds one export; the first name that is missing is kept for the message.
template <typename Func>
void Bind(void* handle, const char* name, Func& target, std::string& missing)
{
    target = reinterpret_cast<Func>(dlsym(handle, name));
    if (!target && missing.empty()) missing = name;
}

}  // namespace

std::filesystem::path PrelithPath() { return ExecutableFolder() / "bin1" / "Prelith.so"; }

bool LoadPrelith() { return LoadPrelith(PrelithPath()); }

bool LoadPrelith(const std::filesystem::path& file)
{
    if (Handle) return true;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        MessageDlg("MLS library not found: " + file.string() + "\rMeasurements need this file.", MsgType::Error);
        return false;
    }
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        MessageDlg("Cannot load the MLS library " + file.string() + "\r" + (reason ? reason : ""), MsgType::Error);
        return false;
    }
    PrelithExports exports;
    std::string missing;
    Bind(handle, "ag", exports.ag, missing);
    Bind(handle, "aa", exports.aa, missing);
    Bind(handle, "ab", exports.ab, missing);
    Bind(handle, "ac", exports.ac, missing);
    Bind(handle, "ad", exports.ad, missing);
    Bind(handle, "ae", exports.ae, missing);
    Bind(handle, "af", exports.af, missing);
    if (!missing.empty()) {
        dlclose(handle);
        MessageDlg("The MLS library " + file.string() + " does not export \"" + missing + "\"", MsgType::Error);
        return false;
    }
    Handle = handle;
    Bound = exports;
    return true;
}

void UnloadPrelith()
{
    if (!Handle) return;
    Bound = PrelithExports{};
    dlclose(Handle);
    Handle = nullptr;
}

bool PrelithLoaded() { return Handle != nullptr; }

const PrelithExports& Prelith() { return Bound; }

}  // namespace velquor
