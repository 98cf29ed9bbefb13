#include "core/freeimage_library.h"

#include <string>

#include "core/errors/ov_error.h"
#include "platform/loaded_library.h"

namespace {

// The table, or why there is none; made once, on the first call.
struct freeimage_opening {
  TFreeImage_Library table;
  std::string failure;
};

const freeimage_opening& freeimage_open() {
  static const freeimage_opening opening = [] {
    freeimage_opening result;
    platform::TLoaded_Library freeimage("The image library", "libfreeimage.so.3");
#define OV_FREEIMAGE_RESOLVE(name) result.table.name = freeimage.Function<decltype(&::name)>(#name);
    OV_FREEIMAGE_FUNCTIONS(OV_FREEIMAGE_RESOLVE)
#undef OV_FREEIMAGE_RESOLVE
    result.failure = freeimage.Failure();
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
