#pragma once
// The target a fuzz executable runs: the entry of its table named by the
// target name it was built with.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velquor {

template <typename Target, std::size_t Count>
const Target& ChooseFuzzTarget(const Target (&targets)[Count], const char* name) {
    for (const Target& t : targets)
        if (std::strcmp(t.name, name) == 0) return t;
    std::fprintf(stderr, "no fuzz target named %s\n", name);
    std::abort();
}

}  // namespace velquor
