// Ombrix.so as the host drives it: identity, the exchange scheme, and a
// refresh whose ActionNow hands back both channels aligned on the R1
// channel's peak.

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "mainwin/host/SharedMemory.h"
#include "plugins/common/ExchangeLayout.h"
#include "plugins/common/VelquorPlugin.h"
#include "tests/plugins/impedance/JigChannels.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {
namespace {

class OmbrixLibraryTest : public IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        TestApp();
        ASSERT_TRUE(MapSharedMemory());
        const std::string path = std::string(std::getenv("VQ_BIN_DIR")) + "/plugins/Ombrix.so";
        library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
    }
    void TearDown() override {
        if (library_) {
            Call<VqIntegerFunction>("CloseLocalForm")();
            dlclose(library_);
        }
        UnmapSharedMemory();
        IsolatedEnvironment::TearDown();
    }
    template <typename F>
    F Call(const char* name) {
        auto f = reinterpret_cast<F>(dlsym(library_, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    void* library_ = nullptr;
};

TEST_F(OmbrixLibraryTest, ARefreshHandsBackTheChannelsAlignedOnTheSecondPeak) {
    EXPECT_EQ(Call<VqIntegerFunction>("GetTag")(), 14);
    EXPECT_STREQ(Call<VqTextFunction>("GetName")(), "Impedance Plugin");
    EXPECT_STREQ(Call<VqTextFunction>("GetValidate")(), VQ_PLUGIN_VALIDATE);
    uint8_t toPlug[5], toMain[5];
    Call<VqSchemeFunction>("GetSharedMemoryScheme")(toPlug, toMain);
    EXPECT_EQ(toPlug[1], 0);
    EXPECT_EQ(toPlug[2], 1);
    EXPECT_EQ(toMain[0], 1);
    EXPECT_EQ(toMain[1], 2);

    Call<VqIntegerFunction>("OpenLocalForm")();
    // The host's channels: element k holds lag k - 1 (element 0 unused), as its impulse responses do.
    const int n = 65536;
    std::vector<Extended> channel[2];
    const ImpedanceJig jig;
    for (int c = 0; c < 2; ++c) {
        const std::vector<double> h = JigBranchResponse(jig, c, 48000);
        channel[c].assign(n + 1, 0.0L);
        for (int k = 1; k <= n; ++k) channel[c][k] = h[k - 1];
    }
    const auto share = Call<VqExchangeFunction>("ShareMainToPlugin");
    const auto back = Call<VqExchangeFunction>("SharePluginToMain");
    for (int bank = 0; bank < 2; ++bank) {
        PackTimeElements(channel[bank].data(), n + 1, SharedMemoryView());
        share(&n, &bank);
    }
    Call<VqActionFunction>("ActionNow")(&n);
    std::vector<Extended> returned[2];
    for (int bank = 0; bank < 2; ++bank) {
        back(&n, &bank);
        returned[bank].resize(n + 1);
        UnpackTimeElements(SharedMemoryView(), n + 1, returned[bank].data());
    }
    // The R1 channel peaks at lag JigDelay (element JigDelay + 1); it comes back at sample 100.
    int peak = 0;
    for (int k = 0; k <= n; ++k)
        if (std::fabs(returned[1][k]) > std::fabs(returned[1][peak])) peak = k;
    EXPECT_EQ(peak, 100);
    // Elements 1..n are rotated as one period; element 0 stays unused.
    const int shift = 100 - (JigDelay + 1);
    EXPECT_EQ(returned[0][0], 0);
    for (int k : {1, 50, 400, 30000, n})
        EXPECT_EQ(returned[0][k], channel[0][1 + ((k - 1 - shift) % n + n) % n]) << k;
}

}  // namespace
}  // namespace velquor::test
