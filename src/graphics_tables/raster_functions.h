#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/bitmap_info_header.h"
#include "core/records.h"
#include "graphics_tables/raster_image.h"

class TOVMemoryStream;

// The raster image functions through which the system loads, saves, resizes
// and rotates pictures. Drawing them onto a canvas lives in
// graphics_tables/render/raster_drawing.h.

// --- Kinds and colours ------------------------------------------------------------

// By the extension, ignoring case.
TRasterStyle Image_Type_From_Extension(const std::string& file_name);
// Reads the first 10 bytes from the start (the position is left after them)
// and tests the signatures in the order BMP, TIFF, JPEG, PNG, PCX, TGA, GIF,
// WMF, EMF.
TRasterStyle Image_Type_From_Stream(TOVMemoryStream& stream);
// Exchanges the lowest and the third byte and clears the highest.
TColor Color_To_BGR(TColor color);
TColor Swap_Red_Blue(TColor color);

// --- Loading -----------------------------------------------------------------------

// Null when the file does not exist. A picture of the file's kind by its
// extension; a load error is shown as "<reason>: loading [<file>]." and
// gives null, as do GIF and unknown kinds. Metafiles (EMF, WMF) cannot be
// read yet and say so.
std::unique_ptr<TOvGraphic> Load_Graphic_File(const std::string& file_name);
// By signature from the start of the stream; GIF and unknown kinds raise
// EOvError "Unknown image type."; an empty result or a load error gives null.
std::unique_ptr<TOvGraphic> Load_Graphic_From_Stream(TOVMemoryStream& stream);
// The same without any exception.
std::unique_ptr<TOvGraphic> Graphic_From_Stream(TOVMemoryStream& stream) noexcept;
// The picture of a file by its signature, for callers that name the failure
// themselves: null, and nothing said, when the file is missing, empty or
// holds no picture of a kind Graphic_From_Stream reads.
std::unique_ptr<TOvGraphic> Graphic_From_File(const std::string& file_name) noexcept;
// Load_Graphic_File, then the values that fit the kind loaded: a JPEG's
// image format; a TIFF's compression and image format; a bitmap's pixel
// format. The others stay as they were.
std::unique_ptr<TOvGraphic> Load_Graphic_File_Info(const std::string& file_name, TImageFormat& jpeg_format,
                                                   TTiffCompression& tiff_compression, TImageFormat& tiff_format,
                                                   TPixelFormat& bitmap_pixel_format);
bool Get_Graphic_File_Size(const std::string& file_name, std::int32_t& width, std::int32_t& height);

// --- Saving (every file written to a temporary file first) ---------------------------

// By the file's extension: BMP, JPEG, PCX, PNG (white background, opaque,
// not progressive), TGA and TIFF (the picture's vertical resolution); any
// other kind writes nothing and returns false. Errors are raised as
// "<reason> (<width>x<height> pixels)".
bool Save_Graphic_File(const std::string& file_name, const TOvGraphic* graphic, std::int32_t jpeg_quality,
                       TImageFormat jpeg_format, TTiffCompression tiff_compression, TImageFormat tiff_format,
                       TPixelFormat bitmap_pixel_format);
// 1, 4, 8 and 24 bits: the picture converted to the matching image format;
// 15, 16 and 32 bits (and the device format, as 32 bits) as such bitmaps.
bool Save_Bmp_File(const TOvGraphic& graphic, const std::string& file_name, TPixelFormat pixel_format);
// Grey formats are saved as 8-bit grey, colour formats as true colour.
bool Save_Jpeg_File(const TOvGraphic& graphic, const std::string& file_name, std::int32_t quality,
                    TImageFormat image_format);
// Converts the picture itself to true colour. Transparent: pixels of the
// transparent colour are saved fully transparent. Otherwise the background
// colour is recorded in the file, replacing one the picture already has only
// when overwrite_background is set.
// Compression 0, 1, 2: low, medium, high; any other value the writer's default.
bool Save_Png_File(TOvGraphic& graphic, const std::string& file_name, bool progressive, bool transparent,
                   TColor transparent_color, bool overwrite_background, TColor background_color,
                   std::int32_t compression = -1);
// The picture as the bytes of a complete PNG file, as the PNG writer makes
// it with its default options (the picture's own pixel format kept).
// Raises EOvError when it cannot be encoded.
std::string Png_Bytes(const TOvGraphic& graphic);
// CCITT Group 3 and 4 compressions force black and white. The picture's
// Tags are written into the file.
bool Save_Tiff_File(const TOvGraphic& graphic, const std::string& file_name, TTiffCompression compression,
                    TImageFormat image_format, double resolution);
// The bitmap saved beside itself as ".png", transparent in the colour of its
// top-left pixel; false when it cannot be loaded.
bool Bmp_To_Transparent_Png(const std::string& bmp_file_name);
// Always dithered, never quantised: the fixed palettes are black and white,
// 16 and 256 greys, the 16 standard colours and a 6 x 6 x 6 colour cube with
// greys.
void Convert_Image_Format(const TOvGraphic& source, TOvGraphic& destination, TImageFormat image_format);

// --- Resizing, cropping and rotating -----------------------------------------------------

// Errors are raised as "<reason> - output width=%d height=%d".
bool Resize_Graphic_In_Place(TOvGraphic& graphic, std::int32_t width, std::int32_t height, TResizeFilter filter);
std::unique_ptr<TOvGraphic> Resized_Graphic_Copy(const TOvGraphic& graphic, std::int32_t width, std::int32_t height,
                                                 TResizeFilter filter);
void Resize_Graphic_Into(const TOvGraphic& source, TOvGraphic& destination, std::int32_t width, std::int32_t height,
                         TResizeFilter filter);
// The pixels from (left, top) up to but not including (right, bottom).
std::unique_ptr<TOvGraphic> Crop_Graphic(const TOvGraphic& graphic, std::int32_t left, std::int32_t top,
                                         std::int32_t right, std::int32_t bottom);
// Mode 0: the whole rotated picture on the background colour; 1: shrunk so
// that it fits the source's size; 2: the source's size cut from its middle;
// other modes give null. Angle 0 gives a copy.
std::unique_ptr<TOvGraphic> Rotate_Graphic(const TOvGraphic& graphic, std::int32_t mode, TColor background,
                                           double angle);

// --- Multi-page files (TIFF pages, animated GIF frames) ------------------------------------

// Every page of a TIFF or GIF file, with each TIFF page's Tags; empty when
// the file cannot be read.
std::vector<TOvGraphic> Load_Multipage_Graphic_File(const std::string& file_name);
// Writes the pages as one TIFF (with each page's Tags) or animated GIF (the
// frames reduced to 256 colours, shown frame_time_ms each, looping when
// asked) by the file's extension; false for any other kind or no pages.
bool Save_Multipage_Graphic_File(const std::string& file_name, const std::vector<TOvGraphic>& pages,
                                 TTiffCompression compression = tcLZW, std::int32_t frame_time_ms = 100,
                                 bool loop = true);

// --- Video frames ------------------------------------------------------------------------

// The pixels of a picture as one AVI frame (24 bits, rows bottom-up) and
// the header that describes them.
std::vector<unsigned char> AVI_Frame_Bits(const TOvGraphic& picture, TBitmapInfoHeader& header);
