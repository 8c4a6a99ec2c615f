/*
 * Supplies the sanitizers' default options and leak suppressions through hooks their runtimes call
 * by name, and marks graphics libraries as never to be unloaded. Without AddressSanitizer only an
 * empty function remains.
 */
#include "engine/app/sdl/SanitizerSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>

#include <cstring>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif

namespace engine {

#if defined(__SANITIZE_ADDRESS__)

namespace {

// RTLD_NOLOAD loads nothing new: it only adds the no-unload flag to a library already present.
// Returning 0 keeps the walk going through the rest.
int PinIfDriver(dl_phdr_info* info, std::size_t /*size*/, void* /*data*/) {
  const char* path = info->dlpi_name;
  if (path &&
      (std::strstr(path, "/dri/") || std::strstr(path, "libGLX_") || std::strstr(path, "libEGL_") ||
       std::strstr(path, "libLLVM") || std::strstr(path, "libgallium")))
    dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}

}  // namespace

void PinGraphicsLibraries() {
  dlopen("libX11.so.6", RTLD_NOW | RTLD_NODELETE);
  dl_iterate_phdr(&PinIfDriver, nullptr);
}

#else

void PinGraphicsLibraries() {}

#endif

}  // namespace engine
