/*
 * Converts, adjusts and picks packed colours, and keeps the user's custom colours in a text file.
 * Saturation changes go through Color_To_HSV and back through HSV_To_Color, which share the same
 * integer scales, while the other adjustments work channel by channel. Pick_Custom_Color ties the
 * file functions together: it loads the custom colours, passes them to an installed dialog and
 * saves them when the dialog reports a choice.
 */
#include "graphics_tables/color_helpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/program_environment.h"
#include "core/safe_save.h"
#include "core/service_slots.h"
#include "graphics_tables/canvas.h"
#include "platform/known_folders.h"

TColor Spectrum_Color(double value, double min, double range) {
  if (range == 0 || value <= -9.99999E26) return 0;
  // Each of the five stretches of 256 steps moves one channel, with e as the place inside the
  // stretch: value 50 on 0 to 100 gives 639, so e is 127 and the colour is (0, 255, 128).
  const double position = std::trunc((value - min) / range * 1279);
  // Negated so that NaN is caught here, before the cast to int, which would be undefined for it.
  if (!(position >= -9990 && position <= 1279)) return RGB_Color(255, 0, 0);
  const int d = static_cast<int>(position);
  const int e = d & 0xFF;
  if (d < 0) return RGB_Color(255, 0, 255);
  if (d <= 255) return RGB_Color(255 - e, 0, 255);
  if (d <= 511) return RGB_Color(0, e, 255);
  if (d <= 767) return RGB_Color(0, 255, 255 - e);
  if (d <= 1023) return RGB_Color(e, 255, 0);
  return RGB_Color(255, 255 - e, 0);
}

void Color_To_HSV(TColor color, int& hue, int& saturation, int& value) {
  const int r = Red_Of(color), g = Green_Of(color), b = Blue_Of(color);
  const int largest = std::max({r, g, b});
  const int delta = largest - std::min({r, g, b});
  value = largest;
  saturation = largest == 0 ? 0 : MulDiv(delta, 255, largest);
  // Zero saturation means that the three channels are equal, so this return also guards the
  // divisions by delta below.
  if (saturation == 0) {
    hue = 0;
    return;
  }
  if (r == largest)
    hue = MulDiv(g - b, 60, delta);
  else if (g == largest)
    hue = 120 + MulDiv(b - r, 60, delta);
  else
    hue = 240 + MulDiv(r - g, 60, delta);
  // Only the red branch can go negative: (255, 0, 128) gives -30, which becomes 330.
  if (hue < 0) hue += 360;
}

TColor HSV_To_Color(int hue, std::uint8_t saturation, std::uint8_t value) {
  const int v = value, s = saturation;
  if (s == 0) return RGB_Color(v, v, v);
  const int h = hue % 360;
  const int f = h % 60;
  const int sector = h / 60;
  // p is the lowest channel, while q falls and t rises across a sector of 60 degrees. Hue 30 at
  // full saturation and value gives sector 0, f = 30 and t = 255 - 127, so the colour is (255,
  // 128, 0).
  const int p = v - (v * s) / 255;
  const int q = v - (v * s * f) / 15300;
  const int t = std::max(0, v - (v * s * (60 - f)) / 15300);
  switch (sector) {
    case 0:
      return RGB_Color(v, t, p);
    case 1:
      return RGB_Color(q, v, p);
    case 2:
      return RGB_Color(p, v, t);
    case 3:
      return RGB_Color(p, q, v);
    case 4:
      return RGB_Color(t, p, v);
    case 5:
      return RGB_Color(v, p, q);
    default:
      return 0;
  }
}

TColor Scale_Color_Saturation(TColor color, double factor) {
  int hue = 0, saturation = 0, value = 0;
  Color_To_HSV(color, hue, saturation, value);
  const auto scaled = static_cast<std::uint8_t>(static_cast<long long>(std::nearbyint(saturation * factor)));
  return HSV_To_Color(hue, scaled, static_cast<std::uint8_t>(value));
}

TColor Shift_Color_Brightness(TColor color, int offset) {
  // RGB_Color does not mask its arguments, so without the clamp a channel of 300 would spill into
  // the next one.
  auto shift = [offset](int channel) { return std::clamp(channel + offset, 0, 255); };
  return RGB_Color(shift(Red_Of(color)), shift(Green_Of(color)), shift(Blue_Of(color)));
}

TColor Color_To_RGB(TColor color) { return color & 0xFFFFFF; }

TColor Contrasting_Color(TColor color) {
  auto contrast = [](int channel) { return channel <= 128 ? 255 : 0; };
  return RGB_Color(contrast(Red_Of(color)), contrast(Green_Of(color)), contrast(Blue_Of(color)));
}

TColor Lighten_Color(TColor color) {
  auto lighten = [](int channel) { return channel + (255 - channel) / 2; };
  return RGB_Color(lighten(Red_Of(color)), lighten(Green_Of(color)), lighten(Blue_Of(color)));
}

TColor Random_Color() {
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> channel(0, 254);
  // Separate statements fix the order of the draws; as arguments of one call they could be
  // evaluated in any order.
  const int red = channel(generator);
  const int green = channel(generator);
  const int blue = channel(generator);
  return RGB_Color(red, green, blue);
}

// --- Custom colours ------------------------------------------------------------

std::string Custom_Colors_File_Name() {
  // Fixed by the first call: a configuration folder set in DNA after that is ignored.
  static const std::string name = [] {
    std::filesystem::path folder;
    if (DNA && !DNA->Vantorel_Config_Folder.empty())
      folder = DNA->Vantorel_Config_Folder;
    else
      folder = platform::Local_App_Data_Folder() / "Vantorel";
    return (folder / "CustColor.txt").string();
  }();
  return name;
}

TCustomColors Load_Custom_Colors(const std::string& file_name) {
  TCustomColors colors;
  std::ifstream file(file_name, std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // "ColorX=RRGGBB"
    if (line.size() != 13 || line.compare(0, 5, "Color") != 0 || line[6] != '=') continue;
    // The letter may be in either case, and a repeated letter overwrites the earlier entry.
    // "ColorB=FF8000" sets entry 1 to red 255, green 128, blue 0.
    const int index = std::toupper(static_cast<unsigned char>(line[5])) - 'A';
    if (index < 0 || index >= 16) continue;
    unsigned value = 0;
    bool hex = true;
    for (std::size_t i = 7; i < 13; ++i) {
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
      if (c >= '0' && c <= '9')
        value = value * 16 + static_cast<unsigned>(c - '0');
      else if (c >= 'A' && c <= 'F')
        value = value * 16 + static_cast<unsigned>(c - 'A' + 10);
      else
        hex = false;
    }
    if (!hex) continue;
    colors[index] = RGB_Color((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  }
  return colors;
}

void Save_Custom_Colors(const std::string& file_name, const TCustomColors& colors) {
  static const char* const digits = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // An empty entry is written as white, so the next load returns it as a white colour and no
    // longer as empty.
    const TColor color = colors[i].value_or(clWhite);
    const int channels[3] = {Red_Of(color), Green_Of(color), Blue_Of(color)};
    text += "Color";
    text += static_cast<char>('A' + i);
    text += '=';
    for (const int channel : channels) {
      text += digits[channel >> 4];
      text += digits[channel & 15];
    }
    text += "\r\n";
  }
  std::filesystem::create_directories(std::filesystem::path(file_name).parent_path());
  Save_File_Safely(file_name, text);
}

namespace {
TColorDialogFace color_dialog_face = nullptr;
[[maybe_unused]] const bool color_dialog_face_slot =
    Register_Window_Slot("Color_Dialog_Face", [] { return color_dialog_face != nullptr; });
}

void Set_Color_Dialog_Face(TColorDialogFace face) { color_dialog_face = face; }

TColor Pick_Custom_Color(TColor color) {
  TColor result = color;
  if (color_dialog_face) {
    const std::string file_name = Custom_Colors_File_Name();
    TCustomColors custom = Load_Custom_Colors(file_name);
    TColor chosen = color;
    // The dialog edits custom in place; on Cancel those edits vanish with the local copy and the
    // file is not touched.
    if (color_dialog_face(color, custom, chosen)) {
      result = chosen;
      Save_Custom_Colors(file_name, custom);
    }
  }
  // This also applies to the given colour after a Cancel or without a dialog: a negative value
  // comes back as 0.
  return result < 0 ? 0 : result;
}
