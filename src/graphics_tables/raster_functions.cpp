/*
 * Turns picture files and streams into TOvGraphic objects and writes them back, mostly through the
 * FreeImage library. A load settles the kind from the file name or the leading bytes, checks that
 * the kind can be read, then decodes. A save converts the picture to a pixel format the target
 * allows and writes it through Write_Safely. The library's message text is shared state: it is
 * cleared before an operation and read after a failure, so that order matters. TIFF tags travel
 * separately from the pixels and are read or written in a step of their own.
 */
#include "graphics_tables/raster_functions.h"

#include <tiffio.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/file_utilities.h"

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/ov_memory_stream.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_internal.h"
#include "platform/atomic_file.h"

using namespace raster_internal;

// --- Kinds and colours ------------------------------------------------------------

TRasterStyle Image_Type_From_Extension(const std::string& file_name) {
  // Only the name is examined, so this also serves the save functions, whose target may not exist
  // yet.
  const std::string extension = Upper_Extension(file_name);
  if (extension == ".BMP") return rsBmp;
  if (extension == ".EMF") return rsEmf;
  if (extension == ".GIF") return rsGif;
  if (extension == ".JPG" || extension == ".JPEG") return rsJpeg;
  if (extension == ".PCX") return rsPcx;
  if (extension == ".PNG") return rsPng;
  if (extension == ".TGA") return rsTga;
  if (extension == ".TIF" || extension == ".TIFF") return rsTiff;
  if (extension == ".WMF") return rsWmf;
  return rsUnknown;
}

// Tells the kind from at most the first 10 bytes. It rewinds the stream first, so the caller's
// position does not matter, but that position is not restored afterwards.
TRasterStyle Image_Type_From_Stream(TOVMemoryStream& stream) {
  unsigned char b[10] = {};
  stream.Seek(0, TSeekOrigin::Beginning);
  const auto count = stream.Read(b, sizeof b);
  auto starts = [&](std::initializer_list<int> bytes) {
    // A stream shorter than the signature cannot match, even though the unread part of the buffer
    // holds zeros that could look like one.
    if (static_cast<std::int64_t>(bytes.size()) > count) return false;
    int i = 0;
    for (const int v : bytes)
      if (b[i++] != v) return false;
    return true;
  };
  // A JPEG is known by the name inside its first segment, which follows the two start bytes, the
  // two marker bytes and the two length bytes. That makes 6 + 4 = 10 bytes necessary.
  auto marker = [&](const char* text) { return count >= 10 && std::memcmp(b + 6, text, 4) == 0; };
  if (starts({0x42, 0x4D})) return rsBmp;
  // The two byte orders of TIFF, little-endian "II" and big-endian "MM", each with the number 42
  // in its own order.
  if (starts({0x49, 0x49, 0x2A, 0x00}) || starts({0x4D, 0x4D, 0x00, 0x2A})) return rsTiff;
  if (marker("JFIF") || marker("JFXX") || marker("Exif")) return rsJpeg;
  if (starts({0x89, 0x50, 0x4E, 0x47})) return rsPng;
  if (starts({0x0A, 0x05})) return rsPcx;
  // TGA has no signature. These bytes mean no identification text, no colour map and uncompressed
  // true colour, so other TGA variants end as rsUnknown.
  if (starts({0x00, 0x00, 0x02})) return rsTga;
  if (starts({0x47, 0x49, 0x46})) return rsGif;
  if (starts({0xD7, 0xCD, 0xC6, 0x9A})) return rsWmf;
  if (starts({0x01, 0x00, 0x00, 0x00})) return rsEmf;
  return rsUnknown;
}

// Exchanges the lowest and third bytes and drops the highest: 0x112233 becomes 0x332211. Applying
// it twice gives back the lower 24 bits.
TColor Color_To_BGR(TColor color) { return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF); }

TColor Swap_Red_Blue(TColor color) { return Color_To_BGR(color); }

// --- Loading -----------------------------------------------------------------------

namespace {

FREE_IMAGE_FORMAT Library_Format(TRasterStyle kind) {
  switch (kind) {
    case rsBmp:
      return FIF_BMP;
    case rsJpeg:
      return FIF_JPEG;
    case rsPcx:
      return FIF_PCX;
    case rsPng:
      return FIF_PNG;
    case rsTga:
      return FIF_TARGA;
    case rsTiff:
      return FIF_TIFF;
    case rsGif:
      return FIF_GIF;
    default:
      return FIF_UNKNOWN;
  }
}

// The kinds the single-picture loaders accept. GIF is left out although Library_Format knows it;
// it is read by Load_Multipage_Graphic_File.
bool Loadable(TRasterStyle kind) {
  return kind == rsBmp || kind == rsJpeg || kind == rsPcx || kind == rsPng || kind == rsTga || kind == rsTiff;
}

// The picture of a stream's bytes, or null.
std::unique_ptr<TOvGraphic> Decode(TOVMemoryStream& stream, TRasterStyle kind) {
  Install_Message_Handlers();
  // The library reads straight from the stream's own buffer, so the stream must stay unchanged
  // until the load is over. The whole buffer is used, whatever the current position.
  FIMEMORY* memory = FreeImage_OpenMemory(stream.Memory(), static_cast<DWORD>(stream.Get_Size()));
  FIBITMAP* bitmap = memory ? FreeImage_LoadFromMemory(Library_Format(kind), memory, 0) : nullptr;
  if (memory) FreeImage_CloseMemory(memory);
  if (!bitmap) return nullptr;
  auto graphic = std::make_unique<TOvGraphic>(Graphic_Of(bitmap, kind));
  if (graphic->Empty()) return nullptr;
  return graphic;
}

}  // namespace

// The extension alone picks the decoder, so a PNG named .jpg goes to the JPEG reader and fails. A
// missing file or an unsupported extension gives null without a message; metafiles and failed
// decodes also go through Zardoz_Error.
std::unique_ptr<TOvGraphic> Load_Graphic_File(const std::string& file_name) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_name, error)) return nullptr;
  const TRasterStyle kind = Image_Type_From_Extension(file_name);
  if (kind == rsEmf || kind == rsWmf) {
    Zardoz_Error("Metafile pictures (EMF, WMF) cannot be read yet: loading [" + file_name + "].");
    return nullptr;
  }
  if (!Loadable(kind)) return nullptr;
  Install_Message_Handlers();
  // Makes sure that a message found after the load belongs to this load and not to an earlier one.
  Clear_Last_Error();
  FIBITMAP* bitmap = FreeImage_Load(Library_Format(kind), file_name.c_str(), kind == rsJpeg ? JPEG_ACCURATE : 0);
  if (!bitmap) {
    std::string reason = Last_Error();
    if (reason.empty()) reason = "Unable to read the image";
    Zardoz_Error(reason + ": loading [" + file_name + "].");
    return nullptr;
  }
  auto graphic = std::make_unique<TOvGraphic>(Graphic_Of(bitmap, kind));
  if (graphic->Empty()) return nullptr;
  if (kind == rsTiff) {
    // The plain load decodes the first page of a TIFF, so only the first set of tags belongs to
    // it.
    const auto tags = Read_Tiff_Tags(file_name);
    if (!tags.empty()) graphic->Tags = tags.front();
  }
  return graphic;
}

// An unrecognised kind throws, while a recognised kind whose bytes cannot be decoded returns null:
// callers have to handle both.
std::unique_ptr<TOvGraphic> Load_Graphic_From_Stream(TOVMemoryStream& stream) {
  const TRasterStyle kind = Image_Type_From_Stream(stream);
  if (!Loadable(kind)) throw EOvError("Unknown image type.");
  return Decode(stream, kind);
}

// The same steps as Load_Graphic_From_Stream, but every failure becomes null, including exceptions
// raised while decoding.
std::unique_ptr<TOvGraphic> Graphic_From_Stream(TOVMemoryStream& stream) noexcept {
  try {
    const TRasterStyle kind = Image_Type_From_Stream(stream);
    if (!Loadable(kind)) return nullptr;
    return Decode(stream, kind);
  } catch (...) {
    return nullptr;
  }
}

// Reads the whole file into memory and goes by its contents, so unlike Load_Graphic_File it
// accepts a picture whose extension is wrong or absent. An empty or unreadable file gives null.
std::unique_ptr<TOvGraphic> Graphic_From_File(const std::string& file_name) noexcept {
  try {
    std::ifstream in(file_name, std::ios::binary);
    if (!in) return nullptr;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return nullptr;
    TOVMemoryStream stream("raster_functions", "Graphic_From_File");
    stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream.Set_Position(0);
    return Graphic_From_Stream(stream);
  } catch (...) {
    return nullptr;
  }
}

// Loads the picture and reports how it was stored. Only the outputs that belong to its kind are
// assigned: a JPEG sets jpeg_format and leaves the other three as they were, and a failed load
// sets none. Callers should therefore give them starting values.
std::unique_ptr<TOvGraphic> Load_Graphic_File_Info(const std::string& file_name, TImageFormat& jpeg_format,
                                                   TTiffCompression& tiff_compression, TImageFormat& tiff_format,
                                                   TPixelFormat& bitmap_pixel_format) {
  std::unique_ptr<TOvGraphic> graphic = Load_Graphic_File(file_name);
  if (!graphic) return graphic;
  const TImageFormat format = graphic->Format();
  switch (graphic->Kind) {
    case rsJpeg:
      jpeg_format = format;
      break;
    case rsTiff:
      tiff_format = format;
      // The decoded bitmap does not carry the compression scheme, so it is read from the file
      // again. A scheme not listed here is reported as tcNone.
      switch (Read_Tiff_Compression(file_name)) {
        case COMPRESSION_PACKBITS:
          tiff_compression = tcPackBits;
          break;
        case COMPRESSION_LZW:
          tiff_compression = tcLZW;
          break;
        case COMPRESSION_JPEG:
        case COMPRESSION_OJPEG:
          tiff_compression = tcJPEG;
          break;
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE:
          tiff_compression = tcZIP;
          break;
        // Both schemes are reported as tcGroup3_1D; tcGroup3_2D is never the answer.
        case COMPRESSION_CCITTRLE:
        case COMPRESSION_CCITTFAX3:
          tiff_compression = tcGroup3_1D;
          break;
        case COMPRESSION_CCITTFAX4:
          tiff_compression = tcGroup4;
          break;
        default:
          tiff_compression = tcNone;
          break;
      }
      break;
    case rsBmp:
      // Grey and colour pictures share a depth: 256 entries need 8 bits and 16 entries need 4.
      switch (format) {
        case ifBlackWhite:
          bitmap_pixel_format = pf1bit;
          break;
        case ifGray256:
        case ifColor256:
          bitmap_pixel_format = pf8bit;
          break;
        case ifGray16:
        case ifColor16:
          bitmap_pixel_format = pf4bit;
          break;
        default:
          bitmap_pixel_format = pf24bit;
          break;
      }
      break;
    default:
      break;
  }
  return graphic;
}

// Decodes the complete picture to learn its size, so it costs as much as a load. Width and height
// are left untouched when it returns false.
bool Get_Graphic_File_Size(const std::string& file_name, std::int32_t& width, std::int32_t& height) {
  const std::unique_ptr<TOvGraphic> graphic = Load_Graphic_File(file_name);
  if (!graphic) return false;
  width = graphic->Width();
  height = graphic->Height();
  return true;
}

// --- Saving ---------------------------------------------------------------------------

namespace {

// Writes a bitmap in the library's format through a temporary file.
bool Save_Bitmap(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, const std::string& file_name, int flags) {
  Install_Message_Handlers();
  Clear_Last_Error();
  FreeImageIO io = Atomic_File_IO();
  // The address of the atomic file serves as the library's handle, which the callbacks in io
  // receive with each write. Returning false from the lambda reports the save as failed.
  const bool saved = Write_Safely(file_name, [&](platform::TAtomicFile& file) {
    return FreeImage_SaveToHandle(format, bitmap, &io, &file, flags) != FALSE;
  });
  if (!saved) {
    std::string reason = Last_Error();
    throw EOvError(reason.empty() ? "Unable to write " + file_name : reason);
  }
  // A failure has already thrown, so callers never see false from here.
  return true;
}

// A copy of the picture in the image format (the source's own pixels when it
// already has that format).
FIBITMAP* In_Format(const TOvGraphic& graphic, TImageFormat format) {
  // Both branches give a bitmap separate from the picture's own, which the caller has to unload,
  // usually through TBitmapHolder. A null result becomes an exception, so callers need no check.
  FIBITMAP* bitmap =
      graphic.Format() == format ? FreeImage_Clone(Bitmap_Of(graphic)) : Converted_Bitmap(Bitmap_Of(graphic), format);
  if (!bitmap) throw EOvError("Unable to convert the image");
  return bitmap;
}

// Owns one bitmap and unloads it on every way out, exceptions included. Null is allowed. It must
// not be copied, or the same bitmap would be unloaded twice.
struct TBitmapHolder {
  FIBITMAP* bitmap;
  ~TBitmapHolder() {
    if (bitmap) FreeImage_Unload(bitmap);
  }
};

// PCX version 5, three 8-bit planes, run-length encoded: the image library
// reads PCX files but does not write them.
bool Write_Pcx(const TOvGraphic& graphic, const std::string& file_name) {
  const std::int32_t width = graphic.Width(), height = graphic.Height();
  // PCX wants an even number of bytes per line: a width of 5 gives 6, a width of 4 stays 4.
  const std::int32_t bytes_per_line = width + (width & 1);
  const std::vector<std::uint32_t> pixels = graphic.Pixels_ARGB32();
  // The fixed 128-byte header. Fields not set below stay zero, among them the left and top edges.
  std::string data(128, '\0');
  auto put16 = [&data](std::size_t at, int value) {
    data[at] = static_cast<char>(value & 0xFF);
    data[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  };
  data[0] = 0x0A;
  data[1] = 5;
  data[2] = 1;
  data[3] = 8;
  // The header holds the last column and row, not the size: a width of 640 is stored as 639.
  put16(8, width - 1);
  put16(10, height - 1);
  put16(12, static_cast<int>(graphic.Dpi_X()));
  put16(14, static_cast<int>(graphic.Dpi_Y()));
  data[65] = 3;
  put16(66, bytes_per_line);
  put16(68, 1);
  std::vector<unsigned char> plane(static_cast<std::size_t>(bytes_per_line));
  for (std::int32_t y = 0; y < height; ++y) {
    for (int channel = 0; channel < 3; ++channel) {
      // Gives shifts of 16, 8 and 0, which take red, green and blue in turn from a 0xAARRGGBB
      // pixel.
      const int shift = 16 - 8 * channel;
      // Clears the padding byte of an odd width, which the pixel loop does not reach.
      std::fill(plane.begin(), plane.end(), 0);
      for (std::int32_t x = 0; x < width; ++x)
        plane[static_cast<std::size_t>(x)] = static_cast<unsigned char>(
            (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] >>
             shift) &
            0xFF);
      // A count byte has its top two bits set and the count in the other six, hence the limit of
      // 63. Five bytes of 0x20 become C5 20. A single byte of 0xC0 or more would be taken for a
      // count, so it is written as a run of one: 0xC8 becomes C1 C8. Runs end with the plane, so
      // each plane of a line decodes by itself.
      for (std::size_t i = 0; i < plane.size();) {
        std::size_t run = 1;
        while (i + run < plane.size() && plane[i + run] == plane[i] && run < 63) ++run;
        if (run > 1 || plane[i] >= 0xC0) data += static_cast<char>(0xC0 | run);
        data += static_cast<char>(plane[i]);
        i += run;
      }
    }
  }
  return Write_Safely(file_name, [&](platform::TAtomicFile& file) { return file.Write(data); });
}

// Chooses the writer by the target's extension. GIF, metafiles and unknown extensions return false
// without touching the file.
bool Save_By_Kind(const std::string& file_name, const TOvGraphic& graphic, std::int32_t jpeg_quality,
                  TImageFormat jpeg_format, TTiffCompression tiff_compression, TImageFormat tiff_format,
                  TPixelFormat bitmap_pixel_format) {
  switch (Image_Type_From_Extension(file_name)) {
    case rsBmp:
      return Save_Bmp_File(graphic, file_name, bitmap_pixel_format);
    case rsJpeg:
      return Save_Jpeg_File(graphic, file_name, jpeg_quality, jpeg_format);
    case rsPcx:
      return Write_Pcx(graphic, file_name);
    case rsTga: {
      TBitmapHolder copy{FreeImage_Clone(Bitmap_Of(graphic))};
      return Save_Bitmap(copy.bitmap, FIF_TARGA, file_name, 0);
    }
    case rsPng: {
      // Save_Png_File may change the depth and background colour of the picture it is given, so it
      // works on a copy and the caller's picture stays as it was.
      TOvGraphic copy(graphic);
      return Save_Png_File(copy, file_name, false, false, 0, false, clWhite);
    }
    case rsTiff:
      return Save_Tiff_File(graphic, file_name, tiff_compression, tiff_format, graphic.Dpi_Y());
    default:
      return false;
  }
}

}  // namespace

bool Save_Graphic_File(const std::string& file_name, const TOvGraphic* graphic, std::int32_t jpeg_quality,
                       TImageFormat jpeg_format, TTiffCompression tiff_compression, TImageFormat tiff_format,
                       TPixelFormat bitmap_pixel_format) {
  if (!graphic || graphic->Empty()) return false;
  try {
    return Save_By_Kind(file_name, *graphic, jpeg_quality, jpeg_format, tiff_compression, tiff_format,
                        bitmap_pixel_format);
  } catch (const EOvError& error) {
    // Adds the picture's size to the message, since a failure often depends on it.
    throw EOvError(Format_Text("%s (%dx%d pixels)", std::string(error.what()), graphic->Width(), graphic->Height()));
  }
}

bool Save_Bmp_File(const TOvGraphic& graphic, const std::string& file_name, TPixelFormat pixel_format) {
  if (graphic.Empty()) return false;
  FIBITMAP* bitmap = nullptr;
  switch (pixel_format) {
    case pf1bit:
      bitmap = In_Format(graphic, ifBlackWhite);
      break;
    case pf4bit:
      bitmap = In_Format(graphic, ifColor16);
      break;
    case pf8bit:
      bitmap = In_Format(graphic, ifColor256);
      break;
    case pf24bit:
      bitmap = In_Format(graphic, ifTrueColor);
      break;
    case pf15bit:
      bitmap = FreeImage_ConvertTo16Bits555(Bitmap_Of(graphic));
      break;
    case pf16bit:
      bitmap = FreeImage_ConvertTo16Bits565(Bitmap_Of(graphic));
      break;
    default:
      bitmap = FreeImage_ConvertTo32Bits(Bitmap_Of(graphic));
      break;
  }
  // In_Format throws by itself; this check is for the direct conversions to 15, 16 and 32 bits.
  if (!bitmap) throw EOvError("Unable to convert the image");
  TBitmapHolder holder{bitmap};
  return Save_Bitmap(bitmap, FIF_BMP, file_name, 0);
}

bool Save_Jpeg_File(const TOvGraphic& graphic, const std::string& file_name, std::int32_t quality,
                    TImageFormat image_format) {
  if (graphic.Empty()) return false;
  // JPEG stores 8-bit grey or 24-bit colour, so black and white and 16-level grey are widened to
  // 256 greys and everything else becomes true colour.
  const bool grey = image_format == ifBlackWhite || image_format == ifGray16 || image_format == ifGray256;
  TBitmapHolder holder{In_Format(graphic, grey ? ifGray256 : ifTrueColor)};
  // The quality is passed as the library's flags, where 0 stands for its default. The range from 1
  // keeps a request for 0 at the lowest quality, and 150 becomes 100.
  return Save_Bitmap(holder.bitmap, FIF_JPEG, file_name, std::clamp(quality, 1, 100));
}

// Works on the caller's picture, not a copy: a depth other than 24 bits is replaced for good, and
// the transparency fields or the background colour may be set as well.
bool Save_Png_File(TOvGraphic& graphic, const std::string& file_name, bool progressive, bool transparent,
                   TColor transparent_color, bool overwrite_background, TColor background_color,
                   std::int32_t compression) {
  if (graphic.Empty()) return false;
  if (graphic.Bits_Per_Pixel() != 24) graphic.Attach(FreeImage_ConvertTo24Bits(Bitmap_Of(graphic)));
  // Low, medium and high compression: zlib's fastest, default and best levels.
  const int levels[3] = {PNG_Z_BEST_SPEED, PNG_Z_DEFAULT_COMPRESSION, PNG_Z_BEST_COMPRESSION};
  // A compression outside 0 to 2 adds no level, which leaves the library's own default in force.
  const int flags = (progressive ? PNG_INTERLACED : PNG_DEFAULT) |
                    (compression >= 0 && compression <= 2 ? levels[compression] : 0);
  if (transparent) {
    TBitmapHolder alpha{FreeImage_ConvertTo32Bits(Bitmap_Of(graphic))};
    const unsigned width = FreeImage_GetWidth(alpha.bitmap), height = FreeImage_GetHeight(alpha.bitmap);
    for (unsigned y = 0; y < height; ++y) {
      BYTE* line = FreeImage_GetScanLine(alpha.bitmap, static_cast<int>(y));
      for (unsigned x = 0; x < width; ++x) {
        BYTE* p = line + 4 * x;
        // Builds the colour with red in the lowest byte, the layout of TColor. The FI_RGBA
        // constants give each channel's place in the bitmap, which depends on the platform.
        const TColor color = p[FI_RGBA_RED] | (p[FI_RGBA_GREEN] << 8) | (p[FI_RGBA_BLUE] << 16);
        // Only an exact match turns transparent; a shade that differs by one step stays fully
        // opaque. The mask drops the highest byte of the requested colour, which no pixel value
        // has.
        p[FI_RGBA_ALPHA] = color == (transparent_color & 0xFFFFFF) ? 0 : 255;
      }
    }
    graphic.Transparent = true;
    graphic.Transparent_Color = transparent_color;
    return Save_Bitmap(alpha.bitmap, FIF_PNG, file_name, flags);
  }
  FIBITMAP* bitmap = Bitmap_Of(graphic);
  // A background colour already in the picture is kept unless the caller asks for it to be
  // replaced. The transparent branch has returned by now and sets none.
  if (overwrite_background || !FreeImage_HasBackgroundColor(bitmap)) {
    RGBQUAD colour{};
    colour.rgbRed = static_cast<BYTE>(background_color & 0xFF);
    colour.rgbGreen = static_cast<BYTE>((background_color >> 8) & 0xFF);
    colour.rgbBlue = static_cast<BYTE>((background_color >> 16) & 0xFF);
    FreeImage_SetBackgroundColor(bitmap, &colour);
  }
  return Save_Bitmap(bitmap, FIF_PNG, file_name, flags);
}

std::string Png_Bytes(const TOvGraphic& graphic) {
  if (graphic.Empty()) throw EOvError("There is no image to encode.");
  Install_Message_Handlers();
  Clear_Last_Error();
  FIMEMORY* memory = FreeImage_OpenMemory(nullptr, 0);
  if (!memory) throw EOvError("Out of memory - Unable to encode the image");
  std::string bytes;
  if (FreeImage_SaveToMemory(FIF_PNG, Bitmap_Of(graphic), memory, PNG_DEFAULT)) {
    BYTE* data = nullptr;
    DWORD size = 0;
    // The library lends a pointer to its own buffer, valid only until the memory is closed, so the
    // bytes are copied first.
    if (FreeImage_AcquireMemory(memory, &data, &size) && data) bytes.assign(reinterpret_cast<const char*>(data), size);
  }
  FreeImage_CloseMemory(memory);
  // Covers a failed encoding and a failed access to the buffer alike, since both leave the string
  // empty. The library's memory has been released before the throw.
  if (bytes.empty())
    throw EOvError(Format_Text("Unable to encode the image as PNG: %s (%dx%d pixels)", Last_Error(), graphic.Width(),
                               graphic.Height()));
  return bytes;
}

namespace {

// Both Group 3 variants map to the same library flag. The CCITT flags need a black and white
// bitmap, which Tiff_Format provides, so the two functions must be kept in step.
int Tiff_Flags(TTiffCompression compression) {
  switch (compression) {
    case tcPackBits:
      return TIFF_PACKBITS;
    case tcLZW:
      return TIFF_LZW;
    case tcJPEG:
      return TIFF_JPEG;
    case tcZIP:
      return TIFF_ADOBE_DEFLATE;
    case tcGroup3_1D:
    case tcGroup3_2D:
      return TIFF_CCITTFAX3;
    case tcGroup4:
      return TIFF_CCITTFAX4;
    default:
      return TIFF_NONE;
  }
}

// JPEG compression only takes 8-bit grey or true colour, CCITT only black and white.
TImageFormat Tiff_Format(TTiffCompression compression, TImageFormat format) {
  // A true-colour picture saved with tcGroup4 is therefore reduced to black and white, whatever
  // format was asked for.
  if (compression == tcGroup3_1D || compression == tcGroup3_2D || compression == tcGroup4) return ifBlackWhite;
  if (compression == tcJPEG)
    return (format == ifBlackWhite || format == ifGray16 || format == ifGray256) ? ifGray256 : ifTrueColor;
  return format;
}

}  // namespace

bool Save_Tiff_File(const TOvGraphic& graphic, const std::string& file_name, TTiffCompression compression,
                    TImageFormat image_format, double resolution) {
  if (graphic.Empty()) return false;
  TBitmapHolder holder{In_Format(graphic, Tiff_Format(compression, image_format))};
  // Dots per inch become dots per metre: 300 / 0.0254 is about 11811.02 and is stored as 11811.
  // Zero or less keeps the resolution the bitmap already has.
  if (resolution > 0) {
    FreeImage_SetDotsPerMeterX(holder.bitmap, static_cast<unsigned>(std::lround(resolution / 0.0254)));
    FreeImage_SetDotsPerMeterY(holder.bitmap, static_cast<unsigned>(std::lround(resolution / 0.0254)));
  }
  Install_Message_Handlers();
  Clear_Last_Error();
  FreeImageIO io = Atomic_File_IO();
  const bool saved = Write_Safely(file_name, [&](platform::TAtomicFile& file) {
    if (!FreeImage_SaveToHandle(FIF_TIFF, holder.bitmap, &io, &file, Tiff_Flags(compression))) return false;
    // The tags are added once the library has written the image, into the same still open file, so
    // they are part of the same save.
    Write_Tiff_Tags(file, {graphic.Tags});
    return true;
  });
  if (!saved) throw EOvError(Last_Error().empty() ? "Unable to write " + file_name : Last_Error());
  return true;
}

// Takes the colour of pixel (0, 0) as the transparent one and writes the result beside the source:
// "a/b.bmp" gives "a/b.png". Every other pixel of exactly that colour becomes transparent too.
bool Bmp_To_Transparent_Png(const std::string& bmp_file_name) {
  std::unique_ptr<TOvGraphic> graphic = Load_Graphic_File(bmp_file_name);
  if (!graphic || graphic->Empty()) return false;
  const TColor corner = graphic->Pixel(0, 0);
  const std::string png = std::filesystem::path(bmp_file_name).replace_extension(".png").string();
  return Save_Png_File(*graphic, png, false, true, corner, false, clWhite);
}

// --- Multi-page files -----------------------------------------------------------------------

std::vector<TOvGraphic> Load_Multipage_Graphic_File(const std::string& file_name) {
  std::vector<TOvGraphic> pages;
  const TRasterStyle kind = Image_Type_From_Extension(file_name);
  if (kind != rsTiff && kind != rsGif) return pages;
  Install_Message_Handlers();
  // Opened as an existing file, read-only, with the page cache in memory. GIF_PLAYBACK yields each
  // frame as it appears during play instead of only the part that changed.
  FIMULTIBITMAP* multi = FreeImage_OpenMultiBitmap(Library_Format(kind), file_name.c_str(), FALSE, TRUE, TRUE,
                                                   kind == rsGif ? GIF_PLAYBACK : 0);
  if (!multi) return pages;
  const int count = FreeImage_GetPageCount(multi);
  for (int i = 0; i < count; ++i) {
    FIBITMAP* page = FreeImage_LockPage(multi, i);
    if (!page) continue;
    // A locked page belongs to the multi-page bitmap and has to be given back, so the graphic is
    // made from a clone that outlives the file.
    pages.push_back(Graphic_Of(FreeImage_Clone(page), kind));
    FreeImage_UnlockPage(multi, page, FALSE);
  }
  FreeImage_CloseMultiBitmap(multi, 0);
  if (kind == rsTiff) {
    const auto tags = Read_Tiff_Tags(file_name);
    for (std::size_t i = 0; i < pages.size() && i < tags.size(); ++i) pages[i].Tags = tags[i];
  }
  return pages;
}

namespace {

// Attaches one value to a frame. Count and length must be set before the value, because the
// library uses them to check and copy it. The bitmap gets its own copy of the tag, so the tag made
// here is deleted.
void Set_Animation_Tag(FIBITMAP* bitmap, const char* key, FREE_IMAGE_MDTYPE type, const void* value, DWORD bytes) {
  FITAG* tag = FreeImage_CreateTag();
  FreeImage_SetTagKey(tag, key);
  FreeImage_SetTagType(tag, type);
  FreeImage_SetTagCount(tag, 1);
  FreeImage_SetTagLength(tag, bytes);
  FreeImage_SetTagValue(tag, value);
  FreeImage_SetMetadata(FIMD_ANIMATION, bitmap, key, tag);
  FreeImage_DeleteTag(tag);
}

}  // namespace

bool Save_Multipage_Graphic_File(const std::string& file_name, const std::vector<TOvGraphic>& pages,
                                 TTiffCompression compression, std::int32_t frame_time_ms, bool loop) {
  const TRasterStyle kind = Image_Type_From_Extension(file_name);
  if ((kind != rsTiff && kind != rsGif) || pages.empty()) return false;
  Install_Message_Handlers();
  Clear_Last_Error();
  // The library writes a multi-page file it holds by name when it closes it:
  // the pages are gathered under a scratch name in the temporary folder and
  // written into our file through the stream functions, which see every
  // failed write; the scratch copy is then removed.
  const std::string scratch = Make_System_Temp_File_Name("OV_multipage_");
  if (scratch.empty()) throw EOsError("Unable to make a temporary file in " + Get_Temp_Folder());
  struct TScratch {
    std::string name;
    ~TScratch() {
      std::error_code ignored;
      // The overload with an error code is used because a destructor must not throw; a file that
      // is already gone is no error.
      std::filesystem::remove(name, ignored);
    }
  } scratch_file{scratch};
  FreeImageIO io = Atomic_File_IO();
  const bool saved = Write_Safely(file_name, [&](platform::TAtomicFile& file) {
    FIMULTIBITMAP* multi = FreeImage_OpenMultiBitmap(Library_Format(kind), scratch.c_str(), TRUE, FALSE, TRUE);
    if (!multi) return false;
    std::vector<std::map<std::string, std::string>> tags;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const TOvGraphic& page = pages[i];
      // An empty page is left out before its tags are gathered, so the list of tags still matches
      // the pages really written.
      if (page.Empty()) continue;
      FIBITMAP* bitmap = nullptr;
      if (kind == rsGif) {
        TBitmapHolder colour{FreeImage_ConvertTo24Bits(Bitmap_Of(page))};
        // GIF allows at most 256 colours per frame, and the quantizer is given the 24-bit copy
        // made just before.
        bitmap = FreeImage_ColorQuantize(colour.bitmap, FIQ_WUQUANT);
        const LONG frame_time = frame_time_ms;
        Set_Animation_Tag(bitmap, "FrameTime", FIDT_LONG, &frame_time, 4);
        if (i == 0) {
          // In the library's animation data 0 means repeat without end and 1 means play once.
          const LONG loops = loop ? 0 : 1;
          Set_Animation_Tag(bitmap, "Loop", FIDT_LONG, &loops, 4);
        }
      } else {
        bitmap = In_Format(page, Tiff_Format(compression, page.Format()));
        tags.push_back(page.Tags);
      }
      if (!bitmap) {
        FreeImage_CloseMultiBitmap(multi, 0);
        return false;
      }
      // The library stores its own copy of the page, so the bitmap can be unloaded at once.
      FreeImage_AppendPage(multi, bitmap);
      FreeImage_Unload(bitmap);
    }
    const int flags = kind == rsTiff ? Tiff_Flags(compression) : 0;
    const bool written = FreeImage_SaveMultiBitmapToHandle(Library_Format(kind), multi, &io, &file, flags) != FALSE;
    // The multi-page bitmap is closed on both outcomes, before the result is tested, and before
    // the scratch file is removed at the end of the function.
    FreeImage_CloseMultiBitmap(multi, 0);
    if (!written) return false;
    if (kind == rsTiff) Write_Tiff_Tags(file, tags);
    return true;
  });
  if (!saved) throw EOvError(Last_Error().empty() ? "Unable to write " + file_name : Last_Error());
  return true;
}

// Produces the pixels of an uncompressed 24-bit frame and fills in the matching header. A positive
// height in this header means that rows are stored from the bottom up.
std::vector<unsigned char> AVI_Frame_Bits(const TOvGraphic& picture, TBitmapInfoHeader& header) {
  header = TBitmapInfoHeader();
  header.biWidth = picture.Width();
  header.biHeight = picture.Height();
  header.biBitCount = 24;
  // The size is computed from the header itself, so width, height and bit count have to be set
  // first.
  header.biSizeImage = static_cast<std::uint32_t>(Bitmap_Image_Bytes(header));
  const std::size_t row_bytes = Bitmap_Row_Bytes(header);
  // Starting from zeros gives any padding at the end of a row a fixed value, as the loop writes
  // only three bytes per pixel.
  std::vector<unsigned char> bits(Bitmap_Image_Bytes(header), 0);
  const std::vector<std::uint32_t> pixels = picture.Pixels_ARGB32();
  const std::int32_t w = picture.Width(), h = picture.Height();
  for (std::int32_t y = 0; y < h; ++y) {
    // Flips the picture: with a height of 3, row 0 goes to place 2 and row 2 to place 0.
    unsigned char* row = bits.data() + static_cast<std::size_t>(h - 1 - y) * row_bytes;
    for (std::int32_t x = 0; x < w; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * w + x];
      // Blue comes first, then green and red, the byte order of a device-independent bitmap. The
      // alpha byte is dropped.
      row[3 * x] = p & 0xFF;
      row[3 * x + 1] = (p >> 8) & 0xFF;
      row[3 * x + 2] = (p >> 16) & 0xFF;
    }
  }
  return bits;
}
