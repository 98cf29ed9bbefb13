/*
 * Looks up two fixed tables by file extension, one giving a help topic number and the other a
 * description. The keys are lower case without a dot, so both lookups lower-case their argument
 * before they scan. An extension absent from a table yields the fallback, 0 or "Data".
 */
#include "core/file_types.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace {

// std::tolower is undefined for negative values, which bytes above 127 have where char is signed;
// hence the cast.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

constexpr std::array<std::pair<std::string_view, int>, 6> help_contexts{
    {{"atd", 1008}, {"ovdat", 1008}, {"ovgrd", 769}, {"ovmod", 773}, {"tem", 116}, {"wrl", 704}}};

// The count is part of the type: with fewer rows than 23 the rest would be empty pairs, and an
// empty extension would match one instead of reaching "Data".
constexpr std::array<std::pair<std::string_view, std::string_view>, 23> descriptions{{
    {"atd", "ATD (Vantorel DataSheet Tab-Delimited)"},
    {"ovdat", "ovDat (Vantorel DataSheet)"},
    {"agl", "AGL (Vantorel Graphics Language)"},
    {"csv", "Comma Separated Values Text"},
    {"bmp", "BMP (Bitmap)"},
    {"dlg", "DLG (Digital line graph)"},
    {"dxf", "AutoCAD DXF"},
    {"gpl", "DeLorme GPL"},
    {"ovgrd", "Vantorel Grid"},
    {"ini", "INI (Menu Settings)"},
    {"jpg", "JPEG (Bitmap)"},
    {"klm", "KLM (Google Earth Placemark)"},
    {"las", "LAS (Log ASCII Standard)"},
    {"ovmod", "Vantorel Solid"},
    {"du3z", "Vantorel OpenGL"},
    {"ocl", "OCL (Vantorel Command Language)"},
    {"ov2d", "Vantorel 2D Graphic"},
    {"shp", "GIS Shape"},
    {"tab", "Vantorel Table"},
    {"txt", "Text"},
    {"udl", "UDL (Universal Data Link)"},
    {"xls", "XLS (Excel)"},
    {"xml", "XML (Extensible Markup Language)"},
}};

}  // namespace

void Help_Context_Of_Extension(std::string& extension, int& context) {
  extension = lower(extension);
  context = 0;
  for (const auto& [name, topic] : help_contexts)
    if (extension == name) context = topic;
}

std::string File_Type_Description(const std::string& extension) {
  const std::string key = lower(extension);
  for (const auto& [name, text] : descriptions)
    if (key == name) return std::string(text);
  return "Data";
}
