#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/records.h"

// Small procedures on packed colours (red + 256 x green + 65536 x blue; a
// value with the top byte set refers to a system colour).

inline constexpr int Red_Of(TColor color) { return color & 0xFF; }
inline constexpr int Green_Of(TColor color) { return (color >> 8) & 0xFF; }
inline constexpr int Blue_Of(TColor color) { return (color >> 16) & 0xFF; }
inline constexpr TColor RGB_Color(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

// The value's place on the 1280-step ramp magenta - blue - cyan - green -
// yellow - red over [min, min + range]; black for no range or no data.
TColor Spectrum_Color(double value, double min, double range);

// Hue 0 to 359 degrees, saturation and value 0 to 255.
void Color_To_HSV(TColor color, int& hue, int& saturation, int& value);
TColor HSV_To_Color(int hue, std::uint8_t saturation, std::uint8_t value);

TColor Scale_Color_Saturation(TColor color, double factor);
// Adds the offset to each channel, held within 0 to 255.
TColor Shift_Color_Brightness(TColor color, int offset);
// The low 24 bits.
TColor Color_To_RGB(TColor color);
// Per channel 255 when the channel is at most 128, else 0: text over a fill.
TColor Contrasting_Color(TColor color);
// Halfway to white, rounded down.
TColor Lighten_Color(TColor color);
// Each channel 0 to 254 from the program's generator, red first.
TColor Random_Color();

// --- The user's custom colours of the colour dialogs -------------------------

// Sixteen custom colours; an entry without a colour is empty.
using TCustomColors = std::array<std::optional<TColor>, 16>;

// "CustColor.txt" in the maker's configuration folder (the environment's
// when it exists, else the maker's folder under the local application data);
// computed once per run.
std::string Custom_Colors_File_Name();
// The file's lines "ColorA=RRGGBB" ... "ColorP=RRGGBB" (hexadecimal red, green,
// blue); lines it does not understand are skipped. A missing file gives no
// colours.
TCustomColors Load_Custom_Colors(const std::string& file_name);
// Writes every entry, "FFFFFF" for an empty one, through a safe save.
void Save_Custom_Colors(const std::string& file_name, const TCustomColors& colors);

// The standard colour dialog, starting at the colour, with the custom colours
// of Custom_Colors_File_Name (saved back on OK); the given colour on Cancel;
// a system colour reference is answered as black. The dialog is installed by
// the window side (graphics_tables/ui); without it the given colour is
// returned unchanged, as a cancelled dialog would.
TColor Pick_Custom_Color(TColor color);

// The dialog proper: true with the chosen colour on OK; the custom colours
// may be changed by the dialog.
using TColorDialogFace = bool (*)(TColor start, TCustomColors& custom_colors, TColor& chosen);
void Set_Color_Dialog_Face(TColorDialogFace face);
