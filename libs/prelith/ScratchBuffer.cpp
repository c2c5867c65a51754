#include "libs/prelith/ScratchBuffer.h"

#include <cstdlib>
#include <memory>

namespace velquor::prelith {
namespace {

struct FreeDeleter {
    void operator()(std::int64_t* p) const { std::free(p); }
};

}  // namespace

std::int64_t* Scratch()
{
    thread_local std::unique_ptr<std::int64_t, FreeDeleter> buffer;
    if (!buffer) {
        buffer.reset(static_cast<std::int64_t*>(std::aligned_alloc(64, ScratchWords * sizeof(std::int64_t))));
    }
    return buffer.get();
}

}  // namespace velquor::prelith
