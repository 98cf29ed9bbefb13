#pragma once

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Scenaro3D/scene_types.h"
#include "Scenaro3D/scene_vectors.h"
#include "core/records.h"
#include "plot2d/text_measurer.h"

// The shared writers and readers of the values inside scene-file elements,
// so that every scene object stores a given kind of value the same way.
//
// Conventions: element and attribute names are matched without regard to
// case (except SceneSectionFromTag). A colour element has the attributes
// Red, Green and Blue (0..255). Numbers are written in the fixed settings
// form "1.50000000000000E+0000" and read strictly: a text that is no number
// raises EConvertError "<text> is not a valid number", which ends the
// reading of the scene. Flags are "y"/"n" and read true when they begin
// with Y or y. A point element VERTEX_3D holds X, Y and Z; a scene vector
// (vertical in y) is written X = x, Y = z, Z = y.
//
// Readers never invent values: what is missing leaves the caller's value,
// except where a default is stated.

// Node index bounds of a cutout block (see cutout.h).
struct TCutout {
  std::uint8_t Quadrant = 0;
  std::uint8_t Level = 0;
  std::int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
};

struct TTextRec {
  std::string Text;
  TVector3 Position;
  float Scaler = 0, Azimuth = 0, Angle = 0;
  T3DColor Color;
};
struct TConeRec {
  T3DColor Color;
  TVector3 Base, Top;
};
struct TDiskRec {
  T3DColor Color;
  TVector3 xyz;
  double Azi = 0, Dip = 0, Radius = 0, Thickness = 0;
};
struct TSPhereRec {
  T3DColor Color;
  TVector3 XYZ;
  double HorzRadius = 0, VertRadius = 0;
};
struct TSectionRec {
  T3DColor Color;
  TVector3 Top, Base;
  double Value1 = 0, Value2 = 0, Radius = 0;
};

// --- Values -------------------------------------------------------------------
// The `count` node values (8-byte doubles) of a lattice embedded in a scene,
// decoded from their Base64 text into `values`. Empty when they are whole;
// otherwise what is wrong with them (a text too short for the lattice, which
// is found before anything of the lattice's size is made, or characters that
// are no Base64), and `values` is left empty.
std::string Decode_Embedded_Lattice(std::string_view text, std::size_t count, std::vector<double>& values);

void XMLWriteColor(pugi::xml_node parent, TColor colour, const std::string& name);
TColor XMLReadColor(pugi::xml_node element);
void XMLWriteFloat(pugi::xml_node parent, const std::string& name, double value);
double XMLReadFloat(pugi::xml_node element);
double XMLReadFloatInRange(pugi::xml_node element, double low, double high);
void XMLWriteInteger(pugi::xml_node parent, const std::string& name, std::int64_t value);
std::int32_t XMLReadInteger(pugi::xml_node element);
std::string BoolToYN(bool flag);
bool YNToBool(const std::string& text);
bool XMLReadEnabled(pugi::xml_node element);
std::string XMLReadAttributeText(pugi::xml_node element, const std::string& name);
void XMLWritePenStyle(pugi::xml_node parent, std::int32_t style);
// A child element holding a text, and a flag attribute.
void XMLWriteText(pugi::xml_node parent, const std::string& name, const std::string& text);
void XMLWriteEnabledChild(pugi::xml_node parent, const std::string& name, bool enabled);

// --- Points -------------------------------------------------------------------
void XMLWriteSceneVertex(pugi::xml_node parent, const TVector3& v);
void XMLWriteSceneFVertex(pugi::xml_node parent, const TFVector3& v);
// A geographic point (x, y, z with z vertical), written in its own order.
void XMLWriteVertex3D(pugi::xml_node parent, double x, double y, double z);
bool XMLReadVertex3D(pugi::xml_node element, TVector3& v);
bool XMLReadFVertex3D(pugi::xml_node element, TFVector3& v);
void XMLWriteRectangle3D(pugi::xml_node parent, const std::array<TVector3, 4>& corners);
bool XMLReadRectangle3D(pugi::xml_node element, std::array<TVector3, 4>& corners);
void XMLWriteCorners(pugi::xml_node parent, const TFVector3& first, const TFVector3& second);

// --- Fonts and screen positions -----------------------------------------------
// Style bits: bold 1, italic 4, underline 8, strike-out 16.
void XMLWriteFont(pugi::xml_node parent, const std::string& name, std::int32_t size, std::int32_t style_bits,
                  TColor colour);
void XMLReadFont(pugi::xml_node element, std::string& name, std::int32_t& size, std::int32_t& style_bits,
                 TColor& colour);
std::int32_t XMLReadFontStyle(pugi::xml_node element);
TFontStyles StyleBitsToFontStyles(std::int32_t bits);
std::int32_t FontStylesToStyleBits(TFontStyles styles);
void XMLWritePosition(pugi::xml_node element, std::int32_t code);
// The node's text against the nine position names; 8 for any other text, 0
// for a missing node.
std::int32_t XMLReadLegendPosition(pugi::xml_attribute node);
void XMLWritePixels(pugi::xml_node parent, const TRect& rectangle);
void XMLReadPixels(pugi::xml_node element, TRect& rectangle);

// --- Drawing styles -----------------------------------------------------------
void XMLWriteFillType(pugi::xml_node parent, TFillType fill_type, float line_width, float point_size);
TFillType XMLReadFillType(pugi::xml_node element, float& point_size, float& line_width);
void XMLWriteFillTypeCode(pugi::xml_node parent, std::int32_t code, float line_width, float point_size);
void XMLWriteDrawType(pugi::xml_node parent, TDrawStyle style, float line_width);
TDrawStyle XMLReadDrawType(pugi::xml_node element, float& line_width);
void XMLWriteModelType(pugi::xml_node parent, TModelType model_type, float line_width, float point_size);
TModelType XMLReadModelType(pugi::xml_node element, float& point_size, float& line_width);
void XMLWriteCapScheme(pugi::xml_node parent, TCapStyle style, double value);
TCapStyle XMLReadCapScheme(pugi::xml_node element, double& value);
void XMLWriteSliceOrientation(pugi::xml_node parent, TSliceType slice_type, std::int32_t index);
TSliceType XMLReadSliceOrientation(pugi::xml_node element, std::int32_t& index);

// --- Filters and masks --------------------------------------------------------
void XMLWriteFilter(pugi::xml_node parent, bool enabled, double maximum, double minimum);
bool XMLReadFilter(pugi::xml_node element, double& minimum, double& maximum);
// The MIN_MAX_INTERVAL child of a colour scheme (MINIMUM_VALUE,
// MAXIMUM_VALUE and, for a positive interval only, INTERVAL); the reader
// sets what is present. FILTER elements use the same reader.
void XMLWriteMinMaxInterval(pugi::xml_node parent, double interval, double vmax, double vmin);
void XMLReadMinMaxInterval(pugi::xml_node element, double& vmin, double& vmax, double& interval);
void XMLWriteColorFilter(pugi::xml_node parent, bool enabled, TColor colour, bool inclusive, std::int32_t range);
bool XMLReadColorFilter(pugi::xml_node element, bool& inclusive, TColor& colour, std::int32_t& range);
// A negative colour means no mask.
void XMLWriteMaskColor(pugi::xml_node parent, TColor colour);
TColor XMLReadMaskColor(pugi::xml_node element);
void XMLWriteCutout(pugi::xml_node element, const TCutout& cutout);
// Raises EOvError "Invalid cutout parameters" (cutout unchanged) when a
// maximum is below its minimum.
void XMLReadCutout(pugi::xml_node element, TCutout& cutout);

// --- Shapes and texts ---------------------------------------------------------
void XMLWriteCone(pugi::xml_node parent, TColor colour, const TVector3& base, const TVector3& top);
void XMLWriteCylinder(pugi::xml_node parent, TColor colour, const TVector3& top, double radius, const TVector3& base);
bool XMLReadCylinder(pugi::xml_node element, TSectionRec& section);
void XMLWriteDisk(pugi::xml_node parent, const TVector3& centre, TColor colour, double thickness, double radius,
                  double plunge, double azimuth);
void XMLWriteSphere(pugi::xml_node parent, TColor colour, const TVector3& centre, bool two_radii,
                    double vertical_radius, double horizontal_radius);
bool XMLReadSphere(pugi::xml_node element, TSPhereRec& sphere);
void XMLWriteTextItem(pugi::xml_node parent, const TTextRec& text);
void XMLReadTextItem(pugi::xml_node element, TTextRec& text, std::string& caption);
void XMLWriteTextData(pugi::xml_node parent, const std::string& caption, const TTextRec& text,
                      const TTextRec* second = nullptr);

// --- Models -------------------------------------------------------------------
// The MODEL header element; with a data source its text goes into DATA.
pugi::xml_node XMLWriteModel(pugi::xml_node parent, std::int32_t x_nodes, std::int32_t y_nodes,
                             const std::string* data_source, double z_spacing, std::int32_t z_nodes, double z,
                             double y_spacing, double y, double x_spacing, double x);
void XMLWriteModelStep(pugi::xml_node parent, const std::string& name, std::int32_t steps);
bool XMLReadModelStep(pugi::xml_node element, std::string& name, std::int32_t& steps);

// --- Root sections ------------------------------------------------------------
// "COORDINATES" 1, "REFERENCE" 2, "TABLES" 3, "LEGENDS" 4, "BOOKMARKS" 5,
// "GROUP" 6, "VERT_EXAG" 7, anything else 0; compared exactly.
std::int32_t SceneSectionFromTag(const std::string& tag);

// Helpers of the readers: case-insensitive names.
bool Scene_Name_Is(pugi::xml_node node, const char* name);
pugi::xml_attribute Scene_Attribute(pugi::xml_node node, const char* name);
