#pragma once
// Start-up work that can go on while something else does (the window opening): started at once
// on a thread of its own, waited for where its result is needed. Where the build has no threads
// (the browser), the work is done at the first wait instead, so the result is the same.
#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace engine {

/// Starts `work` now on a thread of its own (without threads: at the first get()); its result
/// comes from the returned future. `work` must not touch what the caller goes on using.
template <class Work>
std::shared_future<std::invoke_result_t<Work>> InBackground(Work work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return std::async(std::launch::deferred, std::move(work)).share();
#else
  try {
    return std::async(std::launch::async, work).share();
  } catch (const std::system_error&) {
    // No thread to be had: the same work, done when first waited for.
    return std::async(std::launch::deferred, std::move(work)).share();
  }
#endif
}

}  // namespace engine
