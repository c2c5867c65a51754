// The plug-in side of the exchange: the block found by name, the copies
// between it and the banks, their bounds and the illegal banks.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "plugins/common/ExchangeLayout.h"
#include "plugins/common/PluginExchange.h"
#include "plugins/common/SharedBlock.h"
#include "tests/support/TestSupport.h"

namespace velquor::plugin {
namespace {

// A block as the host makes it, of a chosen size, for this test process alone.
class HostBlock {
public:
    explicit HostBlock(std::size_t size = SharedBlockSize) : size_(size) {
        // O_EXCL refuses a name that exists, so a block left behind by an aborted run has to go
        // first.
        shm_unlink(SharedBlockName().c_str());
        const int fd = shm_open(SharedBlockName().c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
        bytes_ = static_cast<unsigned char*>(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        // The mapping stays valid without the descriptor; the destructor needs only the address
        // and the size.
        close(fd);
    }
    ~HostBlock() {
        munmap(bytes_, size_);
        shm_unlink(SharedBlockName().c_str());
    }
    unsigned char* bytes() { return bytes_; }

private:
    std::size_t size_;
    unsigned char* bytes_ = nullptr;
};

class PluginExchangeTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        // Set before a test makes its block, so that both sides use the same name; the process id
        // keeps test programs running in parallel apart.
        setenv("VQ_SHARED_BLOCK_SUFFIX", ("-plugintest-" + std::to_string(getpid())).c_str(), 1);
        ReleasePluginSharedBlock();
        // 7 marks an element as untouched: the tests read it back to show where a copy stopped or
        // that none took place.
        for (auto& bank : TimeBank) bank.fill(7.0L);
        for (auto& bank : FrequencyBank) bank.fill(VqComplexBin{7.0, 7.0});
        testing_hooks::ClearShownMessages();
    }
    void TearDown() override {
        ReleasePluginSharedBlock();
        IsolatedEnvironment::TearDown();
    }
    static std::vector<std::string> Messages() { return test::ShownMessageTexts(); }
};

// With the suffix variable unset the name ends in the numeric user id, so two users of one machine
// get different blocks.
TEST_F(PluginExchangeTest, BlockNameIsPerUser) {
    unsetenv("VQ_SHARED_BLOCK_SUFFIX");
    EXPECT_EQ(SharedBlockName(), "/mplkjj_jakxwc_______________________________VjYBbQpRo-" + std::to_string(getuid()));
}

TEST_F(PluginExchangeTest, TimeRoundTripIsBitExactAndTouchesNothingBeyond) {
    HostBlock block;
    const int n = 1000;
    // One element more than the copy may take, 0..n + 1, so that an overrun would bring a value
    // other than 7 into the bank.
    for (int k = 0; k <= n + 1; ++k) {
        // Most thirds have no finite binary form, so they fill the low mantissa bits, and a detour
        // through double would change the bytes.
        const Extended v = (k % 7 - 3) * 1.25L + k / 3.0L;
        PackTimeElements(&v, 1, block.bytes() + 10 * k);
    }
    std::vector<unsigned char> sent(block.bytes(), block.bytes() + 10 * (n + 2));
    ShareMainToPlugin(DataKind::Time, n, 1);
    EXPECT_EQ(TimeBank[1][n + 1], 7.0L);  // element N + 1 is not copied
    // Wiping the block makes the comparison below depend on the copy back. That copy covers 10 *
    // 1001 = 10010 bytes, so byte 10010 must still be 0xEE.
    std::memset(block.bytes(), 0xEE, sent.size());
    SharePluginToMain(DataKind::Time, n, 1);
    EXPECT_EQ(0, std::memcmp(block.bytes(), sent.data(), 10 * (n + 1)));
    EXPECT_EQ(block.bytes()[10 * (n + 1)], 0xEE);
    EXPECT_TRUE(Messages().empty());
}

// N is the last index and not a length: N = 0 still moves element 0, which takes ten bytes in the
// block.
TEST_F(PluginExchangeTest, NZeroMovesTenBytesEitherWay) {
    HostBlock block;
    const Extended one = 1.0L;
    PackTimeElements(&one, 1, block.bytes());
    std::memset(block.bytes() + 10, 0x55, 10);
    ShareMainToPlugin(DataKind::Time, 0, 0);
    EXPECT_EQ(TimeBank[0][0], 1.0L);
    EXPECT_EQ(TimeBank[0][1], 7.0L);

    TimeBank[0][0] = -1.0L;
    SharePluginToMain(DataKind::Time, 0, 0);
    unsigned char expected[10];
    PackExtended(-1.0L, expected);
    EXPECT_EQ(0, std::memcmp(block.bytes(), expected, 10));
    EXPECT_EQ(block.bytes()[10], 0x55);
    EXPECT_EQ(block.bytes()[19], 0x55);
}

TEST_F(PluginExchangeTest, FrequencyRoundTripUsesSixteenBytesPerElement) {
    HostBlock block;
    const double bins[6] = {1, 2, 3, 4, 5, 6};
    // Three bins are packed but N = 1 moves only bins 0 and 1, bytes 0..31. Bin 2 stays 7 in the
    // bank, and its 5 in the block survives the copy back.
    PackFrequencyElements(bins, 3, block.bytes());
    ShareMainToPlugin(DataKind::Frequency, 1, 0);
    EXPECT_EQ(FrequencyBank[0][1].re, 3.0);
    EXPECT_EQ(FrequencyBank[0][1].im, 4.0);
    EXPECT_EQ(FrequencyBank[0][2].re, 7.0);
    FrequencyBank[0][1] = {-3, -4};
    SharePluginToMain(DataKind::Frequency, 1, 0);
    double back[6];
    UnpackFrequencyElements(block.bytes(), 3, back);
    EXPECT_EQ(back[2], -3.0);
    EXPECT_EQ(back[3], -4.0);
    EXPECT_EQ(back[4], 5.0);
}

TEST_F(PluginExchangeTest, IllegalBanksAreRefused) {
    HostBlock block;
    std::memset(block.bytes(), 0, 100);
    struct Case {
        bool toPlugin;
        int bank;
        const char* message;  // "" for none
    };
    // Refusal and message are separate matters. Bank 2 is reported on the way in but refused
    // silently on the way out, where 3 is reported; -1 is refused silently both ways.
    const Case cases[] = {{true, 2, "ShareMainToPlugin: Illegal Bank call ERROR"},
                          {true, -1, ""},
                          {false, 2, ""},
                          {false, 3, "SharePluginToMain: Illegal Bank call ERROR"},
                          {false, -1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        testing_hooks::ClearShownMessages();
        // The pattern shows a wrong copy in either direction: copied in, it would replace the 7 in
        // a bank; copied out, a bank would replace the 0x33.
        std::memset(block.bytes(), 0x33, 100);
        if (c.toPlugin) ShareMainToPlugin(DataKind::Time, 5, c.bank);
        else SharePluginToMain(DataKind::Time, 5, c.bank);
        const auto messages = Messages();
        if (*c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.message);
        } else {
            EXPECT_TRUE(messages.empty());
        }
        EXPECT_EQ(TimeBank[0][0], 7.0L);
        EXPECT_EQ(TimeBank[1][0], 7.0L);
        EXPECT_EQ(block.bytes()[0], 0x33);
    }
}

TEST_F(PluginExchangeTest, CountsAreClampedToTheBanks) {
    // The lower bound is -1 and not 0 because N = 0 already moves one element; -1 is the count
    // that moves nothing.
    EXPECT_EQ(ClampExchangeCount(-5), -1);
    EXPECT_EQ(ClampExchangeCount(262176), 262176);
    EXPECT_EQ(ClampExchangeCount(2000000000), 262176);
    HostBlock block;
    std::memset(block.bytes(), 0, SharedBlockSize);
    ShareMainToPlugin(DataKind::Time, 2000000000, 0);  // no overrun of the bank
    EXPECT_EQ(TimeBank[0][262176], 0.0L);
    // Frequency stops one index earlier than time: 262,176 bins of 16 bytes take 4,194,816 bytes,
    // so index 262175 is the last one filled and 262176 keeps its 7.
    ShareMainToPlugin(DataKind::Frequency, 2000000000, 0);  // nor of the block (262,176 bins fit)
    EXPECT_EQ(FrequencyBank[0][262175].re, 0.0);
    EXPECT_EQ(FrequencyBank[0][262176].re, 7.0);
    ShareMainToPlugin(DataKind::Time, -1, 1);
    EXPECT_EQ(TimeBank[1][0], 7.0L);
}

TEST_F(PluginExchangeTest, WithoutABlockReceivingZeroesAndSendingCopiesNothing) {
    shm_unlink(SharedBlockName().c_str());
    // The zeroes cover 0..N only, so a receiver finds neither stale data within the count nor
    // changes beyond it.
    ShareMainToPlugin(DataKind::Time, 3, 0);
    EXPECT_EQ(TimeBank[0][3], 0.0L);
    EXPECT_EQ(TimeBank[0][4], 7.0L);
    SharePluginToMain(DataKind::Time, 3, 1);  // nowhere to write: nothing happens
    EXPECT_EQ(PluginSharedBlock(), nullptr);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PluginExchangeTest, BlockOfAnotherSizeIsNotUsedAndAReplacedBlockIsFound) {
    {
        HostBlock wrongSize(4096);
        EXPECT_EQ(PluginSharedBlock(), nullptr);
    }
    {
        HostBlock first;
        first.bytes()[0] = 1;
        // This call leaves the plug-in side holding a mapping that outlives the first block,
        // because unlinking removes only the name. The next block therefore tests whether a held
        // mapping is checked against the name again.
        ASSERT_NE(PluginSharedBlock(), nullptr);
        EXPECT_EQ(PluginSharedBlock()[0], 1);
    }
    HostBlock second;  // the host made a new block: the old mapping is dropped
    second.bytes()[0] = 2;
    ASSERT_NE(PluginSharedBlock(), nullptr);
    EXPECT_EQ(PluginSharedBlock()[0], 2);
}

// The markers differ in sign, 9999 for third octaves and -9999 for octaves. The checks sit on both
// sides of a boundary, 9 and 10 in one array, 14 and 15 in the other, and 43 is the last element
// of its array.
TEST_F(PluginExchangeTest, NoBandValuesMarkOnlyTheirBands) {
    VqExtended third[44], octave[17];
    std::fill(std::begin(third), std::end(third), 1.0L);
    std::fill(std::begin(octave), std::end(octave), 1.0L);
    WriteNoBandValues(third, octave);
    EXPECT_EQ(third[9], 1.0L);
    EXPECT_EQ(third[10], 9999.0L);
    EXPECT_EQ(third[43], 9999.0L);
    EXPECT_EQ(octave[14], -9999.0L);
    EXPECT_EQ(octave[15], 1.0L);
}

}  // namespace
}  // namespace velquor::plugin
