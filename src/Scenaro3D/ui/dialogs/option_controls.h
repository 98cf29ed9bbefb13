#pragma once

#include <cstdint>
#include <string>

#include "Scenaro3D/scene_types.h"

class QDoubleSpinBox;
class QSpinBox;
class QWidget;

// Controls the scene object forms share: the line width and point size
// edits bounded by what the OpenGL implementation draws, the opacity in
// percent, and a number edit for values of any size.
QSpinBox* Make_Line_Width_Edit(QWidget* parent);
QSpinBox* Make_Point_Size_Edit(QWidget* parent);
QSpinBox* Make_Opacity_Edit(QWidget* parent);
QDoubleSpinBox* Make_Value_Edit(QWidget* parent);
// The caption of the "Color Options" button for a continuous scheme:
// "Color Table (name)", "Direct", "Min - Max (cycles)", "Min - Mid - Max
// (cycles)" or "True - False"; empty for the other schemes.
std::string Color_Options_Caption(TColorType scheme, const std::string& table, std::int32_t cycles);
// Draws attention to a control: a frame of the colour (a style-sheet colour
// name) blinks round it five times.
void Flash_Widget(QWidget* widget, const char* colour = "blue");
