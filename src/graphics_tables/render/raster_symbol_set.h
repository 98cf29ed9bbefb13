#pragma once

#include <filesystem>
#include <string>

#include <QImage>

// The raster symbols the program ships: small icons, one bitmap each, for
// Google Earth placemarks and borehole icons. Six shapes (circle, square,
// triangle, diamond, star, pin) in ten colours (red, orange, yellow, green,
// cyan, blue, purple, magenta, white, black), numbered from 1 shape by
// shape: symbol 1 is a red circle, 11 a red square, 60 a black pin.
inline constexpr int Raster_Symbol_Shapes = 6;
inline constexpr int Raster_Symbol_Colours = 10;
inline constexpr int Raster_Symbol_Count = Raster_Symbol_Shapes * Raster_Symbol_Colours;
inline constexpr int Raster_Symbol_Size = 64;

// The colour that stands for nothing around the shape: every bitmap has it
// in its corners, where the conversion to a transparent picture takes the
// colour to leave out, and no shape or outline uses it.
QColor Raster_Symbol_Background();

// Symbol `number` (1 to Raster_Symbol_Count) drawn on its background.
QImage Raster_Symbol_Image(int number);

// The bitmap's file name in the raster-symbol folder: "0001.bmp".
std::string Raster_Symbol_File_Name(int number);

// Writes every symbol as a 24-bit bitmap into the folder (made when
// missing); false when one cannot be written.
bool Write_Raster_Symbol_Set(const std::filesystem::path& folder);
