#include "core/freeimage_library.h"

#include <string>

#include "platform/errors/ov_error.h"
#include "platform/loaded_library.h"

const TFreeImage_Library& FreeImage_Library() {
  static const platform::TLibrary_Table<TFreeImage_Library> opened = platform::Open_Library_Table<TFreeImage_Library>(
      "The image library", "libfreeimage.so.3", [](platform::TLoaded_Library& library, TFreeImage_Library& table) {
        OV_LIBRARY_FUNCTION_FIND(OV_FREEIMAGE_FUNCTIONS)
      });
  if (!opened.failure.empty()) throw EOvError(opened.failure);
  return opened.table;
}
