#pragma once

#include <string>

#if defined(_WIN32) || defined(__EMSCRIPTEN__)

namespace selvane::test {

// Windows has no FIFOs to block on, nor has Node (and the WebAssembly build has no threads).
template <class Work> auto WithoutBlockingOn(const std::string&, Work work)
{
    return work();
}

} // namespace selvane::test

#else

#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <unistd.h>

namespace selvane::test {

// Runs `work`, which must not open the FIFO at `pipe`. Should it block there, a
// writer opens the pipe to release it, so that the test fails instead of hanging.
template <class Work> auto WithoutBlockingOn(const std::string& pipe, Work work)
{
    auto pending = std::async(std::launch::async, std::move(work));
    if (pending.wait_for(std::chrono::seconds(30)) == std::future_status::timeout) {
        ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
        ADD_FAILURE() << "blocked on opening the pipe " << pipe;
    }
    return pending.get();
}

} // namespace selvane::test

#endif
