#pragma once

// The image library, opened on first use instead of being linked: with its
// codecs it is a dozen shared objects, and it registers every format plugin
// when it is loaded, which every start of every program would pay for
// though most runs never read or write an image.
//
// Include this in place of <FreeImage.h>, in source files only (no header
// may bring in the image library's names). The calls are written as usual;
// the macros below route each through the table of the opened library, so
// the functions keep the names and types of FreeImage.h. A library that
// cannot be opened makes the first call throw EOvError.

#include <FreeImage.h>

#include "platform/loaded_library.h"

// clang-format off
#define OV_FREEIMAGE_FUNCTIONS(X) X(FreeImage_AcquireMemory) X(FreeImage_Allocate) X(FreeImage_AppendPage)     \
  X(FreeImage_Clone) X(FreeImage_CloseMemory) X(FreeImage_CloseMultiBitmap) X(FreeImage_ColorQuantize)         \
  X(FreeImage_ConvertFromRawBits) X(FreeImage_ConvertTo16Bits555) X(FreeImage_ConvertTo16Bits565)              \
  X(FreeImage_ConvertTo24Bits) X(FreeImage_ConvertTo32Bits) X(FreeImage_ConvertToGreyscale) X(FreeImage_Copy)  \
  X(FreeImage_CreateTag) X(FreeImage_DeleteTag) X(FreeImage_FIFSupportsWriting) X(FreeImage_FillBackground)    \
  X(FreeImage_GetBPP) X(FreeImage_GetColorsUsed) X(FreeImage_GetDotsPerMeterX) X(FreeImage_GetDotsPerMeterY)   \
  X(FreeImage_GetHeight) X(FreeImage_GetPageCount) X(FreeImage_GetPalette) X(FreeImage_GetPixelColor)          \
  X(FreeImage_GetPixelIndex) X(FreeImage_GetScanLine) X(FreeImage_GetWidth) X(FreeImage_HasBackgroundColor)    \
  X(FreeImage_Initialise) X(FreeImage_Load) X(FreeImage_LoadFromMemory) X(FreeImage_LockPage)                  \
  X(FreeImage_OpenMemory) X(FreeImage_OpenMultiBitmap) X(FreeImage_Rescale) X(FreeImage_Rotate)                \
  X(FreeImage_SaveMultiBitmapToHandle) X(FreeImage_SaveToHandle) X(FreeImage_SaveToMemory)                     \
  X(FreeImage_SetBackgroundColor) X(FreeImage_SetDotsPerMeterX) X(FreeImage_SetDotsPerMeterY)                  \
  X(FreeImage_SetMetadata) X(FreeImage_SetOutputMessage) X(FreeImage_SetPixelColor) X(FreeImage_SetPixelIndex) \
  X(FreeImage_SetTagCount) X(FreeImage_SetTagKey) X(FreeImage_SetTagLength) X(FreeImage_SetTagType)            \
  X(FreeImage_SetTagValue) X(FreeImage_Unload) X(FreeImage_UnlockPage)
// clang-format on

struct TFreeImage_Library {
  OV_LIBRARY_FUNCTION_MEMBERS(OV_FREEIMAGE_FUNCTIONS)
};

// The opened library; throws EOvError when it cannot be opened or lacks a
// function.
const TFreeImage_Library& FreeImage_Library();

// The functions whose declarations give defaults for trailing arguments
// keep them: a call through the table alone would need every argument.
inline FIBITMAP* Ov_FreeImage_Allocate(int width, int height, int bpp, unsigned red_mask = 0, unsigned green_mask = 0,
                                       unsigned blue_mask = 0) {
  return ::FreeImage_Library().FreeImage_Allocate(width, height, bpp, red_mask, green_mask, blue_mask);
}
inline BOOL Ov_FreeImage_CloseMultiBitmap(FIMULTIBITMAP* bitmap, int flags = 0) {
  return ::FreeImage_Library().FreeImage_CloseMultiBitmap(bitmap, flags);
}
inline FIBITMAP* Ov_FreeImage_ConvertFromRawBits(BYTE* bits, int width, int height, int pitch, unsigned bpp,
                                                 unsigned red_mask, unsigned green_mask, unsigned blue_mask,
                                                 BOOL topdown = FALSE) {
  return ::FreeImage_Library().FreeImage_ConvertFromRawBits(bits, width, height, pitch, bpp, red_mask, green_mask,
                                                            blue_mask, topdown);
}
inline BOOL Ov_FreeImage_FillBackground(FIBITMAP* dib, const void* color, int options = 0) {
  return ::FreeImage_Library().FreeImage_FillBackground(dib, color, options);
}
inline void Ov_FreeImage_Initialise(BOOL load_local_plugins_only = FALSE) {
  return ::FreeImage_Library().FreeImage_Initialise(load_local_plugins_only);
}
inline FIBITMAP* Ov_FreeImage_Load(FREE_IMAGE_FORMAT fif, const char* filename, int flags = 0) {
  return ::FreeImage_Library().FreeImage_Load(fif, filename, flags);
}
inline FIBITMAP* Ov_FreeImage_LoadFromMemory(FREE_IMAGE_FORMAT fif, FIMEMORY* stream, int flags = 0) {
  return ::FreeImage_Library().FreeImage_LoadFromMemory(fif, stream, flags);
}
inline FIMEMORY* Ov_FreeImage_OpenMemory(BYTE* data = 0, DWORD size_in_bytes = 0) {
  return ::FreeImage_Library().FreeImage_OpenMemory(data, size_in_bytes);
}
inline FIMULTIBITMAP* Ov_FreeImage_OpenMultiBitmap(FREE_IMAGE_FORMAT fif, const char* filename, BOOL create_new,
                                                   BOOL read_only, BOOL keep_cache_in_memory = FALSE, int flags = 0) {
  return ::FreeImage_Library().FreeImage_OpenMultiBitmap(fif, filename, create_new, read_only, keep_cache_in_memory,
                                                         flags);
}
inline FIBITMAP* Ov_FreeImage_Rescale(FIBITMAP* dib, int dst_width, int dst_height,
                                      FREE_IMAGE_FILTER filter = FILTER_CATMULLROM) {
  return ::FreeImage_Library().FreeImage_Rescale(dib, dst_width, dst_height, filter);
}
inline FIBITMAP* Ov_FreeImage_Rotate(FIBITMAP* dib, double angle, const void* bkcolor = NULL) {
  return ::FreeImage_Library().FreeImage_Rotate(dib, angle, bkcolor);
}
inline BOOL Ov_FreeImage_SaveMultiBitmapToHandle(FREE_IMAGE_FORMAT fif, FIMULTIBITMAP* bitmap, FreeImageIO* io,
                                                 fi_handle handle, int flags = 0) {
  return ::FreeImage_Library().FreeImage_SaveMultiBitmapToHandle(fif, bitmap, io, handle, flags);
}
inline BOOL Ov_FreeImage_SaveToHandle(FREE_IMAGE_FORMAT fif, FIBITMAP* dib, FreeImageIO* io, fi_handle handle,
                                      int flags = 0) {
  return ::FreeImage_Library().FreeImage_SaveToHandle(fif, dib, io, handle, flags);
}
inline BOOL Ov_FreeImage_SaveToMemory(FREE_IMAGE_FORMAT fif, FIBITMAP* dib, FIMEMORY* stream, int flags = 0) {
  return ::FreeImage_Library().FreeImage_SaveToMemory(fif, dib, stream, flags);
}

#define FreeImage_AcquireMemory(...) (::FreeImage_Library().FreeImage_AcquireMemory(__VA_ARGS__))
#define FreeImage_Allocate(...) (::Ov_FreeImage_Allocate(__VA_ARGS__))
#define FreeImage_AppendPage(...) (::FreeImage_Library().FreeImage_AppendPage(__VA_ARGS__))
#define FreeImage_Clone(...) (::FreeImage_Library().FreeImage_Clone(__VA_ARGS__))
#define FreeImage_CloseMemory(...) (::FreeImage_Library().FreeImage_CloseMemory(__VA_ARGS__))
#define FreeImage_CloseMultiBitmap(...) (::Ov_FreeImage_CloseMultiBitmap(__VA_ARGS__))
#define FreeImage_ColorQuantize(...) (::FreeImage_Library().FreeImage_ColorQuantize(__VA_ARGS__))
#define FreeImage_ConvertFromRawBits(...) (::Ov_FreeImage_ConvertFromRawBits(__VA_ARGS__))
#define FreeImage_ConvertTo16Bits555(...) (::FreeImage_Library().FreeImage_ConvertTo16Bits555(__VA_ARGS__))
#define FreeImage_ConvertTo16Bits565(...) (::FreeImage_Library().FreeImage_ConvertTo16Bits565(__VA_ARGS__))
#define FreeImage_ConvertTo24Bits(...) (::FreeImage_Library().FreeImage_ConvertTo24Bits(__VA_ARGS__))
#define FreeImage_ConvertTo32Bits(...) (::FreeImage_Library().FreeImage_ConvertTo32Bits(__VA_ARGS__))
#define FreeImage_ConvertToGreyscale(...) (::FreeImage_Library().FreeImage_ConvertToGreyscale(__VA_ARGS__))
#define FreeImage_Copy(...) (::FreeImage_Library().FreeImage_Copy(__VA_ARGS__))
#define FreeImage_CreateTag(...) (::FreeImage_Library().FreeImage_CreateTag(__VA_ARGS__))
#define FreeImage_DeleteTag(...) (::FreeImage_Library().FreeImage_DeleteTag(__VA_ARGS__))
#define FreeImage_FIFSupportsWriting(...) (::FreeImage_Library().FreeImage_FIFSupportsWriting(__VA_ARGS__))
#define FreeImage_FillBackground(...) (::Ov_FreeImage_FillBackground(__VA_ARGS__))
#define FreeImage_GetBPP(...) (::FreeImage_Library().FreeImage_GetBPP(__VA_ARGS__))
#define FreeImage_GetColorsUsed(...) (::FreeImage_Library().FreeImage_GetColorsUsed(__VA_ARGS__))
#define FreeImage_GetDotsPerMeterX(...) (::FreeImage_Library().FreeImage_GetDotsPerMeterX(__VA_ARGS__))
#define FreeImage_GetDotsPerMeterY(...) (::FreeImage_Library().FreeImage_GetDotsPerMeterY(__VA_ARGS__))
#define FreeImage_GetHeight(...) (::FreeImage_Library().FreeImage_GetHeight(__VA_ARGS__))
#define FreeImage_GetPageCount(...) (::FreeImage_Library().FreeImage_GetPageCount(__VA_ARGS__))
#define FreeImage_GetPalette(...) (::FreeImage_Library().FreeImage_GetPalette(__VA_ARGS__))
#define FreeImage_GetPixelColor(...) (::FreeImage_Library().FreeImage_GetPixelColor(__VA_ARGS__))
#define FreeImage_GetPixelIndex(...) (::FreeImage_Library().FreeImage_GetPixelIndex(__VA_ARGS__))
#define FreeImage_GetScanLine(...) (::FreeImage_Library().FreeImage_GetScanLine(__VA_ARGS__))
#define FreeImage_GetWidth(...) (::FreeImage_Library().FreeImage_GetWidth(__VA_ARGS__))
#define FreeImage_HasBackgroundColor(...) (::FreeImage_Library().FreeImage_HasBackgroundColor(__VA_ARGS__))
#define FreeImage_Initialise(...) (::Ov_FreeImage_Initialise(__VA_ARGS__))
#define FreeImage_Load(...) (::Ov_FreeImage_Load(__VA_ARGS__))
#define FreeImage_LoadFromMemory(...) (::Ov_FreeImage_LoadFromMemory(__VA_ARGS__))
#define FreeImage_LockPage(...) (::FreeImage_Library().FreeImage_LockPage(__VA_ARGS__))
#define FreeImage_OpenMemory(...) (::Ov_FreeImage_OpenMemory(__VA_ARGS__))
#define FreeImage_OpenMultiBitmap(...) (::Ov_FreeImage_OpenMultiBitmap(__VA_ARGS__))
#define FreeImage_Rescale(...) (::Ov_FreeImage_Rescale(__VA_ARGS__))
#define FreeImage_Rotate(...) (::Ov_FreeImage_Rotate(__VA_ARGS__))
#define FreeImage_SaveMultiBitmapToHandle(...) (::Ov_FreeImage_SaveMultiBitmapToHandle(__VA_ARGS__))
#define FreeImage_SaveToHandle(...) (::Ov_FreeImage_SaveToHandle(__VA_ARGS__))
#define FreeImage_SaveToMemory(...) (::Ov_FreeImage_SaveToMemory(__VA_ARGS__))
#define FreeImage_SetBackgroundColor(...) (::FreeImage_Library().FreeImage_SetBackgroundColor(__VA_ARGS__))
#define FreeImage_SetDotsPerMeterX(...) (::FreeImage_Library().FreeImage_SetDotsPerMeterX(__VA_ARGS__))
#define FreeImage_SetDotsPerMeterY(...) (::FreeImage_Library().FreeImage_SetDotsPerMeterY(__VA_ARGS__))
#define FreeImage_SetMetadata(...) (::FreeImage_Library().FreeImage_SetMetadata(__VA_ARGS__))
#define FreeImage_SetOutputMessage(...) (::FreeImage_Library().FreeImage_SetOutputMessage(__VA_ARGS__))
#define FreeImage_SetPixelColor(...) (::FreeImage_Library().FreeImage_SetPixelColor(__VA_ARGS__))
#define FreeImage_SetPixelIndex(...) (::FreeImage_Library().FreeImage_SetPixelIndex(__VA_ARGS__))
#define FreeImage_SetTagCount(...) (::FreeImage_Library().FreeImage_SetTagCount(__VA_ARGS__))
#define FreeImage_SetTagKey(...) (::FreeImage_Library().FreeImage_SetTagKey(__VA_ARGS__))
#define FreeImage_SetTagLength(...) (::FreeImage_Library().FreeImage_SetTagLength(__VA_ARGS__))
#define FreeImage_SetTagType(...) (::FreeImage_Library().FreeImage_SetTagType(__VA_ARGS__))
#define FreeImage_SetTagValue(...) (::FreeImage_Library().FreeImage_SetTagValue(__VA_ARGS__))
#define FreeImage_Unload(...) (::FreeImage_Library().FreeImage_Unload(__VA_ARGS__))
#define FreeImage_UnlockPage(...) (::FreeImage_Library().FreeImage_UnlockPage(__VA_ARGS__))
