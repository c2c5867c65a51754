#include "libs/prelith/ScratchBuffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <memory>

namespace velquor::prelith {
namespace {

struct FreeDeleter {
    void operator()(std::int64_t* p) const { std::free(p); }
};

// Both permutations reach all over the scratch at random; on one huge page
// (where the system grants it on request) they miss no address translation.
constexpr std::size_t HugePageBytes = std::size_t{1} << 21;
constexpr std::size_t ScratchBytes =
    (ScratchWords * sizeof(std::int64_t) + HugePageBytes - 1) / HugePageBytes * HugePageBytes;

}  // namespace

std::int64_t* Scratch()
{
    thread_local std::unique_ptr<std::int64_t, FreeDeleter> buffer;
    if (!buffer) {
        buffer.reset(static_cast<std::int64_t*>(std::aligned_alloc(HugePageBytes, ScratchBytes)));
        // Advice only: without it the scratch works the same, on small pages.
        if (buffer) madvise(buffer.get(), ScratchBytes, MADV_HUGEPAGE);
    }
    return buffer.get();
}

}  // namespace velquor::prelith
