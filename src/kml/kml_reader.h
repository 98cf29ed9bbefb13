#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "coords/coordinate_converter.h"
#include "core/records.h"
#include "kml/kml_writer.h"

namespace pugi {
class xml_document;
class xml_node;
}

namespace platform {
class TZipReader;
}

struct LookAt_Type {
  bool Defined = false;
  double Longitude = 0, Latitude = 0, Altitude = 0, Range = 0, Tilt = 0, Heading = 0;
  std::int32_t AltitudeMode = 1, gx_AltitudeMode = 1;
};

struct Icon_Type {
  bool Defined = false;
  std::string Href;
};

struct IconStyle_type {
  bool Defined = false;
  std::string Color;
  double Scale = 1;
  Icon_Type Icon;
  bool Hotspot = false;
};

struct LabelStyle_Type {
  bool Defined = false;
  std::string Color;
  double Scale = 1;
};

struct LineStyle_Type {
  bool Defined = false;
  std::string Color;
  double Width = 1;
};

struct PolyStyle_Type {
  bool Defined = false;
  std::string Color;
};

struct Style_Type {
  std::string Id;
  IconStyle_type IconStyle;
  LabelStyle_Type LabelStyle;
  LineStyle_Type LineStyle;
  PolyStyle_Type PolyStyle;
  bool BalloonStyle_Defined = false;
  bool ListStyle_Defined = false;
};

struct Placemark_Type {
  std::string Name;
  std::string Description;
  LookAt_Type LookAt;
  std::string StyleUrl;
  bool Style_Defined = false;
  Style_Type Style;
};

struct Point_Type {
  std::string Id;
  bool Extrude = false;
  std::int32_t AltitudeMode = 1;
  xyz_type Tuple{0, 0, 0};
};

struct LineString_type {
  bool Extrude = false;
  bool Tessellate = false;
  std::int32_t AltitudeMode = 1;
};
using Polygon_Type = LineString_type;

// One field of a Schema: the schema's name and id, the field's type, name
// and display name, and a number subclasses may use (a datasheet column).
struct TKmlSchemaField {
  std::string Schema_Name;
  std::string Schema_Id;
  std::string Type;
  std::string Name;
  std::string Display_Name;
  std::int32_t Tag = 0;
};

// Reads a KML document, a KMZ package or KML text from the clipboard and
// walks it in document order, filling the records below and calling one
// virtual operation per element kind; subclasses override them to take the
// data. Coordinates arrive converted from longitude/latitude to Unitz.
class kml_reader_object {
 public:
  kml_reader_object();
  virtual ~kml_reader_object();
  kml_reader_object(const kml_reader_object&) = delete;
  kml_reader_object& operator=(const kml_reader_object&) = delete;

  bool import_from_clipboard = false;
  std::string input_file_name;
  TUnitz Unitz;

  std::vector<Style_Type> style_table;
  std::vector<TKmlSchemaField> schema_table;
  Placemark_Type Placemark;
  std::string schema_data_url;
  std::string simple_data_name, simple_data_text;
  Style_Type Style;
  Point_Type Point;
  LineString_type LineString;
  Polygon_Type Polygon;
  // The coordinates of the last line or polygon ring read.
  TKmlPoints Particles;
  bool MultiGeometry_Mode = false;
  std::int32_t MultiGeometry_Counter = 0;
  std::int32_t MultiGeometry_Nodes = 0;

  virtual void process_schema(const pugi::xml_node& node);
  virtual void process_schema_data(const pugi::xml_node& node);
  virtual void process_simple_data(const pugi::xml_node& node);
  virtual void process_placemark(const pugi::xml_node& node);
  virtual void Process_Point(const pugi::xml_node& node);
  virtual void Process_LineString(const pugi::xml_node& node);
  virtual void Process_MultiGeometry(const pugi::xml_node& node);
  virtual void Process_Polygon(const pugi::xml_node& node);
  virtual void Process_Style(const pugi::xml_node& node);
  // Reads the whole input, with progress; false (after its message) when it
  // could not be loaded as KML, and false when the user cancelled. The style and schema tables are emptied at the end. In a
  // KMZ package, a NetworkLink to another KML document of the package is
  // read where it stands (each document once); links that leave the package
  // are not followed.
  virtual bool Process_File();

  // Element text: the text or CDATA child (the last one), CDATA with its
  // upper-case <B>, </B> removed and <BR> turned into a blank.
  static std::string Element_Text(const pugi::xml_node& node);
  // "1" only is true.
  static bool Kml_Bool(const std::string& text);
  // 2 relativeToGround, 3 absolute, 1 anything else.
  static std::int32_t Kml_Altitude_Mode(const std::string& text);
  // A number with "." decimals; -1.7E308 when the text is not one.
  static double Kml_Number(const std::string& text);

 protected:
  // One tuple "lon,lat[,alt]" converted to the output units.
  xyz_type Convert_Tuple(const std::string& tuple);
  // The whitespace-separated tuples of a coordinates element into Particles.
  void Read_Coordinate_List(const pugi::xml_node& node);

 private:
  // False when the user cancelled. Progress follows the place in the first
  // document, `size` bytes long.
  bool Walk(const pugi::xml_node& root, const std::string& entry, std::size_t size);
  // The root of the package document a NetworkLink names; null when it
  // names none, or one already read. `entry` is the linking document's
  // entry and becomes the linked one's.
  pugi::xml_node Linked_Document(const pugi::xml_node& link, std::string& entry);
  void Read_View(const pugi::xml_node& node);
  std::unique_ptr<TCoordinateConverter> m_converter;
  // While a KMZ package is read: the package, the entries read so far and
  // the documents they hold.
  std::unique_ptr<platform::TZipReader> m_package;
  std::vector<std::string> m_entries_read;
  std::vector<std::unique_ptr<pugi::xml_document>> m_linked;
};
