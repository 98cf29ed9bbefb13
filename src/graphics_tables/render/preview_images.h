#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"

class QImage;
class QPixmap;

// Previews drawn over a whole image (0, 0, width, height), for the line-type
// and symbol images of option forms and for cells drawn as pictures.
void Draw_Line_Type_On_Image(QImage& Image, const LType& Line);
// The pattern on white; without a pattern library the image stays white
// (picking a pattern is where that is reported).
void Draw_Pattern_On_Image(QImage& Image, const pattern_rec& Pattern);
void Draw_Vector_Symbol_On_Image(const std::string& SymbolFile, std::int32_t Number, TColor Color,
                                 std::int32_t Denominator, QImage& Image);
void Draw_Vector_Symbol_On_Bitmap(const std::string& SymbolFile, std::int32_t Number, TColor Color,
                                  std::int32_t Denominator, QPixmap& Bitmap);
