#pragma once

#include <cstdio>
#include <cstdlib>

namespace selvane::fuzz {

// A broken property is a finding like a crash: report it and stop, so that libFuzzer
// keeps the input that shows it.
inline void Require(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

} // namespace selvane::fuzz
