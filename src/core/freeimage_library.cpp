#include "core/freeimage_library.h"

#include <dlfcn.h>

#include <string>

#include "core/errors/ov_error.h"

namespace {

const char* const freeimage_library_name = "libfreeimage.so.3";

// Every function or none: a table with holes would fail at a call far from
// the cause.
bool freeimage_resolve(void* library, TFreeImage_Library& table, std::string& missing) {
#define OV_FREEIMAGE_RESOLVE(name)                                           \
  table.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name)); \
  if (table.name == nullptr) {                                               \
    missing = #name;                                                         \
    return false;                                                            \
  }
  OV_FREEIMAGE_FUNCTIONS(OV_FREEIMAGE_RESOLVE)
#undef OV_FREEIMAGE_RESOLVE
  return true;
}

// The table, or why there is none; made once, on the first call.
struct freeimage_opening {
  TFreeImage_Library table;
  std::string failure;
};

const freeimage_opening& freeimage_open() {
  static const freeimage_opening opening = [] {
    freeimage_opening result;
    void* library = ::dlopen(freeimage_library_name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* why = ::dlerror();
      result.failure = std::string("The image library (") + freeimage_library_name +
                       ") could not be loaded: " + (why ? why : "not found") + ".";
      return result;
    }
    // The library stays loaded: bitmaps it made may live until the program ends.
    std::string missing;
    if (!freeimage_resolve(library, result.table, missing))
      result.failure = std::string("The image library (") + freeimage_library_name + ") has no function " + missing +
                       "; it is too old.";
    return result;
  }();
  return opening;
}

}  // namespace

const TFreeImage_Library& FreeImage_Library() {
  const freeimage_opening& opening = freeimage_open();
  if (!opening.failure.empty()) throw EOvError(opening.failure);
  return opening.table;
}
