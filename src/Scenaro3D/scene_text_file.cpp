/*
 * Reads and writes scenes in the line-based text format, in which each record is a header line,
 * one value per line and a closing line. LoadToTree loads the whole file into m_lines and walks it
 * with the shared cursor m_line. For each header it adds a tree item and an object, then passes
 * both to the reader for that kind, which takes its values in strict file order. The Write methods
 * put out the same fields in the same order, so a change to one side needs the matching change in
 * the other. While reading, widen grows the world extents. A failed record is dropped and noted in
 * Problems, and loading goes on unless the caller asks to stop.
 */
#include "Scenaro3D/scene_text_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "Scenaro3D/base_grid.h"
#include "Scenaro3D/elev_grid.h"
#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/iso_surface.h"
#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_images.h"
#include "Scenaro3D/scene_primitives.h"
#include "Scenaro3D/scene_labels.h"
#include "Scenaro3D/scene_legends.h"
#include "Scenaro3D/scene_solids.h"
#include "Scenaro3D/scene_texts.h"
#include "Scenaro3D/scene_xml_values.h"
#include "Scenaro3D/slice.h"
#include "Scenaro3D/solid_model.h"
#include "platform/errors/ov_error.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"

namespace fs = std::filesystem;

namespace {

// Radians per degree: the file holds disk angles in degrees, while the objects hold them in
// radians.
constexpr double text_deg = M_PI / 180.0;
// These names are the keys of the reference block, and their order is the index into
// Reference.Planes. Reading and saving both use the table, so reordering it would attach the
// settings to other planes.
const char* const text_plane_names[6] = {"Top", "Base", "West", "North", "East", "South"};

std::string text_first_token(const std::string& text) { return FirstToken(Trim_Text(text)); }

// Matches anywhere in the line, so the indentation in front of a closing line does not matter.
bool text_contains(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

// Accepts a line only if its first token is a whole number from end to end: "12" gives 12, while
// "12x", an empty line or a value too large for 64 bits throws. In a record reader the exception
// costs the record, so this is for values that have no sensible fallback.
std::int64_t text_strict_integer(const std::string& line) {
  const std::string token = text_first_token(line);
  std::int64_t value = 0;
  const char* first = token.data();
  const char* last = first + token.size();
  // from_chars takes a minus sign but not a plus sign, so a leading plus is stepped over first.
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  if (token.empty() || error != std::errc() || end != last)
    throw EConvertError("'" + token + "' is not a valid integer value");
  return value;
}

// The lenient form, used for colours: an unreadable number becomes 0 instead of costing the whole
// record.
std::int64_t text_integer_or_zero(const std::string& line) {
  try {
    return text_strict_integer(line);
  } catch (const EConvertError&) {
    return 0;
  }
}

// Only the first letter counts, in either case: "True" and "yes" are true. Everything else is
// false, including an empty line and "1"; the reference block, which uses 1 and 0, tests for that
// itself.
bool text_boolean(const std::string& line) {
  const std::string t = Trim_Text(line);
  return !t.empty() && (t[0] == 'T' || t[0] == 't' || t[0] == 'Y' || t[0] == 'y');
}


// to_chars ignores the locale, so the decimal sign is a point on every machine: 0.5 gives "0.50".
std::string text_fixed2(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return std::string(buffer, result.ptr);
}

// Writes one record: its header, the body lines and the closing line, as
// the grid and model records are written (Scene_Record_Header).
class TRecordWriter {
 public:
  TRecordWriter(std::ostream& F, std::int32_t level, const char* tag, bool checked, const std::string& caption)
      : m_out(F), m_level(level), m_tag(tag) {
    Scene_Record_Header(F, level, tag, checked, caption);
  }
  // The closing line is written when the writer goes out of scope, so it follows whatever the
  // method put out, even after an early return. The stream must outlive the writer.
  ~TRecordWriter() { T3DBase::Write_Text_Line(m_out, T3DBase::IndentTabs(m_level) + "</" + m_tag + ">"); }
  TRecordWriter(const TRecordWriter&) = delete;
  TRecordWriter& operator=(const TRecordWriter&) = delete;
  void line(const std::string& value) { T3DBase::Write_Text_Line(m_out, T3DBase::IndentTabs(m_level) + value); }

 private:
  std::ostream& m_out;
  std::int32_t m_level;
  std::string m_tag;
};

// The tree item's text is preferred because that is the caption shown in the tree; an object
// without an item falls back on its ID.
std::string text_caption(const T3DBase& object) { return object.FParent ? object.FParent->Text : object.ID; }

}  // namespace

// --- Values ---------------------------------------------------------------------

double Scene_Text_To_Real(const std::string& text) {
  // Never throws: an empty, malformed or partly numeric token gives 0, so "1.5m" is 0 and not 1.5.
  // The conversion does not depend on the locale, and a leading plus sign is skipped as in
  // text_strict_integer.
  const std::string token = text_first_token(text);
  double value = 0;
  const char* first = token.data();
  const char* last = first + token.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  if (token.empty() || error != std::errc() || end != last) return 0;
  return value;
}

// The file puts the height last, while in scene space y is the vertical axis. A point with x 10, y
// 5 and z 20 is therefore written in the order 10, 20, 5. Scene_Text_To_Vector makes the same swap
// on the way back.
std::string Scene_Text_Vector(const TVector3& v) {
  return Scene_Record_Real(v.x) + "\t" + Scene_Record_Real(v.z) + "\t" + Scene_Record_Real(v.y);
}

// Takes three fields off the front of the text, so the caller can go on reading the fields behind
// the point from the same string. A caller that still needs the full line must pass a copy. The
// three calls are separate statements because their order decides which field is which.
TVector3 Scene_Text_To_Vector(std::string& text) {
  TVector3 v;
  v.x = Scene_Text_To_Real(NextToken(text));
  v.z = Scene_Text_To_Real(NextToken(text));
  v.y = Scene_Text_To_Real(NextToken(text));
  return v;
}

std::string Scene_Text_Colour(const T3DColor& colour) { return std::to_string(RGBAFloatToColor(colour)); }

// --- Records of the scene objects -------------------------------------------------

void T3DGroup::Write(std::ostream& F, std::int32_t level, bool checked) const {
  // The record stays open while the children are written, which is what nests them between the
  // group's header and its closing line.
  TRecordWriter record(F, level, "GROUP", checked, text_caption(*this));
  if (!FParent) return;
  for (std::int32_t i = 0; i < FParent->Count(); ++i) {
    const TSceneTreeItem* child = FParent->Child(i);
    // Each child goes out with its own level and check mark, not the group's. A child without data
    // is left out together with anything below it, since only its object could write them.
    if (child->Data()) child->Data()->Write(F, child->Level(), child->Checked);
  }
}

void T3DInfo::Write(std::ostream& F, std::int32_t level, bool) const {
  // This header carries no on or off mark, so it does not go through TRecordWriter. It is indented
  // one level less than its closing line, and max keeps the indentation from going negative at
  // level 0.
  Write_Text_Line(F, IndentTabs(std::max(level - 1, 0)) + "<INFO> " + text_caption(*this));
  Write_Text_Line(F, IndentTabs(level) + "</INFO>");
}

void T3DLegendItem::Write(std::ostream& F, std::int32_t level, bool checked) const {
  TRecordWriter record(F, level, "LEGENDITEM", checked, text_caption(*this));
  record.line(std::to_string(Color));
}

void T3DLine::Write(std::ostream& F, std::int32_t level, bool checked) const {
  TRecordWriter record(F, level, "LINE", checked, text_caption(*this));
  record.line(Scene_Text_Colour(Color));
  record.line(Scene_Record_Real(Thickness));
  record.line(Scene_Text_Vector(v0));
  record.line(Scene_Text_Vector(v1));
}

void T3DPolyline::Write(std::ostream& F, std::int32_t level, bool checked) const {
  // One method serves polylines, line sets and polygons, with ElementTag supplying the record
  // name.
  TRecordWriter record(F, level, ElementTag(), checked, text_caption(*this));
  record.line(Scene_Text_Colour(Color));
  // The second value depends on the kind: transparency for a polygon, line thickness otherwise.
  // Read_Polyline_Record makes the same choice by key, so both must agree.
  record.line(Scene_Record_Real(Key == tdPolygon ? FTransparency : Thickness));
  for (std::int32_t i = 0; i < Count; ++i) record.line(Scene_Text_Vector(Data[static_cast<std::size_t>(i)]));
}

void T3DTriangle::Write(std::ostream& F, std::int32_t level, bool checked) const {
  TRecordWriter record(F, level, "TRIANGLE", checked, text_caption(*this));
  record.line(Scene_Text_Colour(Color));
  record.line(Scene_Record_Real(FTransparency));
  for (const TVector3* p : {&v0, &v1, &v2}) record.line(Scene_Text_Vector(*p));
}

// No point count is written; the reader finds it by counting the lines up to the closing line. The
// points must therefore stay the last values of the record. The same holds for the other records
// that end in a list.
void T3DTriangleList::Write(std::ostream& F, std::int32_t level, bool checked) const {
  TRecordWriter record(F, level, "TRI_LIST", checked, text_caption(*this));
  record.line(Scene_Text_Colour(Color));
  record.line(Scene_Record_Real(FTransparency));
  for (std::int32_t i = 0; i < Count; ++i) {
    record.line(Scene_Text_Vector(Data[static_cast<std::size_t>(i)]));
  }
}

void T3DHeightCube::Write(std::ostream& F, std::int32_t level, bool checked) const {
  TRecordWriter record(F, level, "HT_CUBE", checked, text_caption(*this));
  record.line(Scene_Text_Colour(Color));
  record.line(Scene_Record_Real(FTransparency));
  record.line(Scene_Record_Real(Height));
  for (const TVector3* p : {&v0, &v1, &v2, &v3}) record.line(Scene_Text_Vector(*p));
}

void T3DBoring::Write(std::ostream& F, std::int32_t level, bool checked) const {
  TRecordWriter record(F, level, "BORING", checked, text_caption(*this));
  record.line(Scene_Record_Real(Radius));
  record.line(Scene_Text_Colour(ValueColor1));
  record.line(Scene_Text_Colour(ValueColor2));
  record.line(Scene_Record_Flag(PlotValue1));
  record.line(Scene_Record_Flag(PlotValue2));
  // Count, not the size of Data, decides how many stations are written, so Count must never exceed
  // that size. The other list records with a Count rely on the same rule.
  for (std::int32_t i = 0; i < Count; ++i) {
    const TSectionRec& s = Data[static_cast<std::size_t>(i)];
    record.line(Scene_Text_Colour(s.Color) + "\t" + Scene_Text_Vector(s.Top) + "\t" + Scene_Record_Real(s.Value1) +
                "\t" + Scene_Record_Real(s.Value2));
  }
}

void T3DBoring::SetSectionData(const std::string& line, std::int32_t index) {
  std::string rest = line;
  TSectionRec& s = Data.at(static_cast<std::size_t>(index));
  s.Color = TextToRGBAFloat(NextToken(rest));
  s.Top = Scene_Text_To_Vector(rest);
  s.Value1 = Scene_Text_To_Real(NextToken(rest));
  s.Value2 = Scene_Text_To_Real(NextToken(rest));
}

void T3DRadiusBoring::Write(std::ostream& F, std::int32_t level, bool checked) const {
  TRecordWriter record(F, level, "RBORING", checked, text_caption(*this));
  record.line(Scene_Record_Flag(Capped));
  for (std::int32_t i = 0; i < Count; ++i) {
    const TSectionRec& s = Data[static_cast<std::size_t>(i)];
    record.line(Scene_Text_Colour(s.Color) + "\t" + Scene_Text_Vector(s.Top) + "\t" + Scene_Text_Vector(s.Base) +
                "\t" + Scene_Record_Real(s.Radius));
  }
}

// Hides nothing of the base layout: this record has its own, with a top and a base point and then
// a radius, eight fields in all. Read_Radius_Boring_Record reaches it through the virtual call.
void T3DRadiusBoring::SetSectionData(const std::string& line, std::int32_t index) {
  std::string rest = line;
  TSectionRec& s = Data.at(static_cast<std::size_t>(index));
  s.Color = TextToRGBAFloat(NextToken(rest));
  s.Top = Scene_Text_To_Vector(rest);
  s.Base = Scene_Text_To_Vector(rest);
  s.Radius = Scene_Text_To_Real(NextToken(rest));
}

void T3DCones::Write(std::ostream& F, std::int32_t level, bool checked) const {
  TRecordWriter record(F, level, "CONES", checked, text_caption(*this));
  record.line(std::to_string(static_cast<int>(FillType)));
  record.line(Scene_Record_Real(Radius));
  for (std::int32_t i = 0; i < Count; ++i) {
    const TConeRec& c = Data[static_cast<std::size_t>(i)];
    // The base point comes before the top here, the reverse of the sections of a boring with
    // radii.
    record.line(Scene_Text_Colour(c.Color) + "\t" + Scene_Text_Vector(c.Base) + "\t" + Scene_Text_Vector(c.Top));
  }
}

void T3DCones::SetSectionData(const std::string& line, std::int32_t index) {
  std::string rest = line;
  TConeRec& c = Data.at(static_cast<std::size_t>(index));
  c.Color = TextToRGBAFloat(NextToken(rest));
  c.Base = Scene_Text_To_Vector(rest);
  c.Top = Scene_Text_To_Vector(rest);
}

void T3DSpheres::Write(std::ostream& F, std::int32_t level, bool checked) const {
  // The key alone decides the record name and whether a vertical radius follows, so one method
  // writes both kinds.
  const bool oblate = Key == tdOblates;
  TRecordWriter record(F, level, oblate ? "OBLATES" : "SPHERES", checked, text_caption(*this));
  record.line(std::to_string(static_cast<int>(FillType)));
  for (std::int32_t i = 0; i < Count; ++i) {
    const TSPhereRec& s = Data[static_cast<std::size_t>(i)];
    std::string item = Scene_Text_Colour(s.Color) + "\t" + Scene_Text_Vector(s.XYZ) + "\t" + Scene_Record_Real(s.HorzRadius);
    if (oblate) item += "\t" + Scene_Record_Real(s.VertRadius);
    record.line(item);
  }
}

void T3DSpheres::SetSectionData(const std::string& line, std::int32_t index) {
  std::string rest = line;
  TSPhereRec& s = Data.at(static_cast<std::size_t>(index));
  s.Color = TextToRGBAFloat(NextToken(rest));
  s.XYZ = Scene_Text_To_Vector(rest);
  // A sphere has a single radius in the file. Both radii are set from it, so code that reads
  // VertRadius, such as Read_Spheres_Record, works for either kind.
  s.HorzRadius = s.VertRadius = Scene_Text_To_Real(NextToken(rest));
}

// The base method parses the line first and sets both radii from the fifth field. The line is then
// parsed again from the start, the five fields of colour, position and horizontal radius are
// dropped, and the sixth replaces the vertical radius.
void T3DOblates::SetSectionData(const std::string& line, std::int32_t index) {
  T3DSpheres::SetSectionData(line, index);
  std::string rest = line;
  for (int i = 0; i < 5; ++i) NextToken(rest);
  Data.at(static_cast<std::size_t>(index)).VertRadius = Scene_Text_To_Real(NextToken(rest));
}

void T3DDisks::Write(std::ostream& F, std::int32_t level, bool checked) const {
  TRecordWriter record(F, level, "DISKS", checked, text_caption(*this));
  record.line(Scene_Record_Real(FTransparency));
  for (std::int32_t i = 0; i < Count; ++i) {
    const TDiskRec& d = Data[static_cast<std::size_t>(i)];
    // Both angles go out in degrees, and the dip is shifted by 90: a dip of -30 degrees is stored
    // as 60, and one of 30 degrees as 120.
    record.line(Scene_Text_Vector(d.xyz) + "\t" + Scene_Record_Real(d.Azi / text_deg) + "\t" +
                Scene_Record_Real(d.Dip / text_deg + 90) + "\t" + Scene_Text_Colour(d.Color) + "\t" +
                Scene_Record_Real(d.Radius) + "\t" + Scene_Record_Real(d.Thickness));
  }
}

void T3DDisks::SetDiskData(const std::string& line, std::int32_t index) {
  std::string rest = line;
  TDiskRec& d = Data.at(static_cast<std::size_t>(index));
  d.xyz = Scene_Text_To_Vector(rest);
  // The stored azimuth and plunge describe the opposite end of the axis.
  double azimuth = Scene_Text_To_Real(NextToken(rest)) - 180;
  // Brings the turned azimuth back above zero: a stored 30 becomes -150 and then 210.
  if (azimuth < 0) azimuth += 360;
  d.Azi = azimuth * text_deg;
  // A stored 60 gives a dip of 30 degrees and a stored 120 gives -30. Together with the half turn
  // of the azimuth this names the other end of the same axis, so the disk keeps its orientation.
  d.Dip = (90 - Scene_Text_To_Real(NextToken(rest))) * text_deg;
  d.Color = TextToRGBAFloat(NextToken(rest));
  d.Radius = Scene_Text_To_Real(NextToken(rest));
  d.Thickness = Scene_Text_To_Real(NextToken(rest));
}

void T3DVTank::Write(std::ostream& F, std::int32_t level, bool checked) const {
  TRecordWriter record(F, level, "VTANK", checked, text_caption(*this));
  record.line(Scene_Text_Colour(Color));
  record.line(Scene_Record_Real(FTransparency));
  record.line(Scene_Record_Real(Height));
  record.line(Scene_Record_Real(Radius));
  record.line(Scene_Text_Vector(Center));
}

void T3DHTank::Write(std::ostream& F, std::int32_t level, bool checked) const {
  TRecordWriter record(F, level, "HTANK", checked, text_caption(*this));
  record.line(Scene_Text_Colour(Color));
  record.line(Scene_Record_Real(FTransparency));
  record.line(Scene_Record_Real(Radius));
  // The file holds the tank's bottom line; the object keeps its axis.
  record.line(Scene_Text_Vector({V0.x, V0.y - Radius, V0.z}));
  // Read_Horizontal_Tank_Record undoes this shift with AdjustBase(false). With a radius of 2, an
  // axis at height 12 is stored as 10 and raised to 12 again.
  record.line(Scene_Text_Vector({V1.x, V1.y - Radius, V1.z}));
}

namespace {

// Folds an angle into one turn from 0 to 360. fmod keeps the sign of its input, so a negative
// remainder needs another turn added: -90 gives 270, and 450 gives 90.
double text_angle_360(double angle) {
  angle = std::fmod(angle, 360.0);
  return angle < 0 ? angle + 360 : angle;
}

// The quotes hold a text with blanks together as one field, which QuotedToken then reads back.
std::string text_quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

void T3DText::Write(std::ostream& F, std::int32_t level, bool checked) const {
  TRecordWriter record(F, level, "TEXT", checked, text_caption(*this));
  record.line(text_quoted(FontName));
  record.line(Scene_Record_Flag(WireFrame));
  record.line(Scene_Record_Real(Thickness));
  record.line(Scene_Record_Real(FTransparency));
  // The stored azimuth is a quarter turn ahead of the object's, and SetTextRec takes the quarter
  // turn off again. An azimuth of 300 is written as 30; reading gives 30 - 90 = -60, which folds
  // back to 300.
  for (const TTextRec& item : Data)
    record.line(Scene_Text_Vector(item.Position) + "\t" + Scene_Record_Real(item.Scaler) + "\t" +
                Scene_Record_Real(text_angle_360(item.Azimuth + 90)) + "\t" + Scene_Record_Real(item.Angle) + "\t" +
                Scene_Text_Colour(item.Color) + "\t" + text_quoted(item.Text));
}

// Appends an item instead of filling a prepared slot, so calls must come in file order, and the
// reader finds the new item with Data.back().
void T3DText::SetTextRec(const std::string& line) {
  std::string rest = line;
  TTextRec item;
  item.Position = Scene_Text_To_Vector(rest);
  item.Scaler = static_cast<float>(Scene_Text_To_Real(NextToken(rest)));
  item.Azimuth = static_cast<float>(text_angle_360(Scene_Text_To_Real(NextToken(rest)) - 90));
  item.Angle = static_cast<float>(text_angle_360(Scene_Text_To_Real(NextToken(rest))));
  item.Color = TextToRGBAFloat(NextToken(rest));
  item.Text = QuotedToken(rest);
  Data.push_back(item);
}

void TBmpText::Write(std::ostream& F, std::int32_t level, bool checked) const {
  TRecordWriter record(F, level, "BMPTEXT", checked, text_caption(*this));
  record.line(text_quoted(FontName));
  record.line(std::to_string(Size));
  record.line(Scene_Record_Real(FTransparency));
  record.line(Scene_Record_Flag(LeaderLines));
  for (const TTextRec& item : Data)
    record.line(Scene_Text_Vector(item.Position) + "\t" + Scene_Text_Colour(item.Color) + "\t" + text_quoted(item.Text));
}

// This layout has only position, colour and text, so scale and angles keep the defaults of
// TTextRec.
void TBmpText::SetTextRec(const std::string& line) {
  std::string rest = line;
  TTextRec item;
  item.Position = Scene_Text_To_Vector(rest);
  item.Color = TextToRGBAFloat(NextToken(rest));
  item.Text = QuotedToken(rest);
  Data.push_back(item);
}

void T3DBitmap::Write(std::ostream& F, std::int32_t level, bool checked) const {
  TRecordWriter record(F, level, "BITMAP", checked, text_caption(*this));
  record.line(Scene_Record_Name(Filename));
  record.line(std::to_string(Color));
  // The four corners are written in the order v0 to v3, and the reader assigns them in that order.
  for (const TVector3* p : {&v0, &v1, &v2, &v3}) record.line(Scene_Text_Vector(*p));
}

// --- The file -------------------------------------------------------------------------

TS3DFile::TS3DFile(TS3DScene& scene) : m_scene(scene) {}

// Grows the world extents to take in a point, with an optional margin in the ground plane. The
// margin applies to x and z only, as y is the height: the point (10, 5, 20) with margin 2 covers 8
// to 12, 5 to 5 and 18 to 22. A caller with a vertical size passes a second point.
void TS3DFile::widen(const TVector3& p, double horizontal) {
  const double lo[3] = {p.x - horizontal, p.y, p.z - horizontal};
  const double hi[3] = {p.x + horizontal, p.y, p.z + horizontal};
  for (int i = 0; i < 3; ++i) {
    // The test is per axis: a huge or infinite coordinate is left out while the other two still
    // count.
    if (std::fabs(lo[i]) > 9.99999E26 || std::fabs(hi[i]) > 9.99999E26) continue;
    // With the current extent as first argument, min and max keep it when the new value is not a
    // number, so such a value cannot spoil the extents.
    WorldMin[i] = std::min(WorldMin[i], lo[i]);
    WorldMax[i] = std::max(WorldMax[i], hi[i]);
  }
}

// Reads the settings between the opening line, index 0, and the closing line at index end, which
// the caller has already found. Lines without an equals sign and unknown keys are ignored.
// Settings that are not mentioned keep the values they had in Reference.
void TS3DFile::Read_Reference_Block(std::size_t end) {
  ReferenceRead = true;
  for (std::size_t i = 1; i < end; ++i) {
    const std::string line = Trim_Text(m_lines[i]);
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    // Flags count as set only if the value starts with 1, matching the 1 and 0 that SaveTreeAsText
    // writes.
    const bool one = !value.empty() && value[0] == '1';
    if (key == "Background") Reference.Background = static_cast<TColor>(text_integer_or_zero(value));
    else if (key == "Orientation") Reference.Orientation = one;
    else if (key == "Axes") Reference.Axes = one;
    else if (key == "World Outline") Reference.WorldOutline = one;
    else if (key == "Labels") Reference.Labels = one;
    // Plane settings have keys made of the plane's name and a suffix, as in "Top.Fill". The keys
    // are compared whole, so "Top.Fill" and "Top.Filled" cannot be confused, and the order of the
    // lines is free.
    for (int p = 0; p < 6; ++p) {
      const std::string name = text_plane_names[p];
      TSceneGridPlane& plane = Reference.Planes[static_cast<std::size_t>(p)];
      if (key == name) plane.Checked = one;
      else if (key == name + ".Line") plane.LineColor = RGBAFloatToColor(TextToRGBAFloat(value));
      else if (key == name + ".Fill") plane.FillColor = RGBAFloatToColor(TextToRGBAFloat(value));
      else if (key == name + ".Filled") plane.Filled = one;
      else if (key == name + ".Alpha") plane.Alpha = std::clamp(Scene_Text_To_Real(value), 0.0, 1.0);
      else if (key == name + ".Columns") plane.Columns = static_cast<std::int32_t>(text_strict_integer(value));
      else if (key == name + ".Rows") plane.Rows = static_cast<std::int32_t>(text_strict_integer(value));
    }
  }
}

// Notes the problem and returns true only if loading should stop. Without an Ask_Abort callback
// the answer is always to carry on, so the caller learns of the damage from Problems.
bool TS3DFile::Damaged_Record(const std::string& problem) {
  Problems.push_back(problem);
  return Ask_Abort && Ask_Abort(problem);
}

// --- Reading, one record kind at a time -----------------------------------------------

namespace {

// An unreadable value becomes 0, and one outside the range moves to the nearer end.
double text_fraction(const std::string& line) { return std::clamp(Scene_Text_To_Real(line), 0.0, 1.0); }

// The upper bound is at least 64 even if the graphics limit is lower. With a limit of 10, a width
// of 20 stays 20 and a width of 100 becomes 64.
double text_line_width(const std::string& line) {
  const TSceneGLLimits& limits = Scene_GL_Limits();
  return std::clamp(Scene_Text_To_Real(line), static_cast<double>(limits.SmallestLineWidth),
                    std::max(static_cast<double>(limits.LargestLineWidth), 64.0));
}

TVector3 text_vector(const std::string& line) {
  std::string rest = line;
  return Scene_Text_To_Vector(rest);
}

template <typename Enum>
Enum text_clamped(const std::string& line, std::int64_t highest) {
  // Limiting the number before the cast keeps the result within the range the caller gives: with a
  // highest value of 3, a 7 becomes 3 and a -1 becomes 0. A line that is not a number throws
  // instead.
  return static_cast<Enum>(std::clamp<std::int64_t>(text_strict_integer(line), 0, highest));
}

// A record header "<TAG> <ON> caption" (or <OFF>); false for a line that is
// no header (a value, a closing line, a blank).
bool parse_record_header(const std::string& raw, std::string& tag, std::string& caption, bool& on) {
  // The first pair of angle brackets in the line delimits the tag, so indentation in front of it
  // is harmless. The slash test rejects closing lines, which lets the main loop step over any that
  // are left behind by a skipped or damaged record.
  const std::size_t open = raw.find('<'), close = raw.find('>');
  if (open == std::string::npos || close == std::string::npos || close < open || open + 1 >= raw.size() ||
      raw[open + 1] == '/')
    return false;
  tag = raw.substr(open + 1, close - open - 1);
  caption = raw.substr(close + 1);
  // A header without a mark counts as on, which is the case for information records.
  on = true;
  if (const std::size_t off = caption.find("<OFF>"); off != std::string::npos) {
    // The mark is cut out by its length, five characters for off and four for on, and the rest is
    // trimmed, so the caption comes back without it.
    caption.erase(off, 5);
    on = false;
  } else if (const std::size_t o = caption.find("<ON>"); o != std::string::npos) {
    caption.erase(o, 4);
  }
  caption = Trim_Text(caption);
  return true;
}

// The kinds this reader makes objects of; a slice only inside a block model.
bool text_record_readable(T3DKey key, const TSceneTreeItem& parent) {
  // A slice needs the model it cuts, so it depends on the parent as well as the key. The cast of a
  // parent without data gives null, which makes the slice unreadable there.
  return key == tdGroup || key == tdInfo || key == tdLegendItem || key == tdLine || key == tdPolyline ||
         key == tdLines || key == tdPolygon || key == tdTriangle || key == tdTriangleList || key == tdHtCube ||
         key == tdBoring || key == tdRadiusBoring || key == tdDisks || key == tdVTank || key == tdHTank ||
         key == tdCones || key == tdSpheres || key == tdOblates || key == tdText || key == tdBmpText ||
         key == tdBitmap || key == tdElevGrid || key == tdFlatGrid || key == tdVertGrid || key == td3DModel ||
         key == tdIsoSurface || key == tdDrapeGrid || key == tdTranspDrapeGrid || key == tdLegend ||
         (key == tdSlice && dynamic_cast<T3DSolidModel*>(parent.Data()));
}

// The class built here must match the static_cast that Read_Record_Values makes for the same key.
// For a slice, text_record_readable has already established that the parent holds a block model,
// so the pointer passed on is not null. Keys without a line of their own go to
// Scene_Create_Object.
std::unique_ptr<T3DBase> create_record_object(T3DKey key, const std::string& caption, TSceneTreeItem* item,
                                              TSceneTreeItem& parent) {
  if (key == tdBoring) return std::make_unique<T3DBoring>(key, caption, item);
  if (key == tdSlice)
    return std::make_unique<T3DSlice>(key, caption, item, dynamic_cast<T3DSolidModel*>(parent.Data()));
  if (key == td3DModel) return std::make_unique<T3DSolidModel>(key, caption, item);
  if (key == tdTranspDrapeGrid) return std::make_unique<T3DDrapeGrid>(key, caption, item);
  if (key == tdLegendItem) return std::make_unique<T3DLegendItem>(key, caption, item);
  if (key == tdLegend) return std::make_unique<T3DColorLegend>(key, caption, item);
  return Scene_Create_Object(key, item);
}

}  // namespace

// Returns the line at the cursor and moves on by one. At the end of the file it throws, which
// LoadToTree turns into a dropped record, so the readers need no end checks of their own.
std::string TS3DFile::Next_Value() {
  if (m_line >= m_lines.size()) throw EOvError("The record ends before its values.");
  return m_lines[m_line++];
}

// Counts the lines from the cursor to the next closing line, or to the end of the file, without
// moving the cursor. It must be called after the fixed values have been read, or they would be
// counted as items.
std::int32_t TS3DFile::Item_Count() const {
  std::size_t n = 0;
  while (m_line + n < m_lines.size() && !text_contains(m_lines[m_line + n], "</")) ++n;
  return static_cast<std::int32_t>(n);
}

// Checks that the cursor is at the closing line for the tag and moves past that line either way. A
// mismatch is reported but does not throw, so the object already read stays in the tree; m_abort
// is set only if the caller chose to stop.
bool TS3DFile::Check_End(const std::string& tag) {
  const std::size_t index = m_line;
  const bool ok = index < m_lines.size() && text_contains(m_lines[index], ("/" + tag).c_str());
  ++m_line;
  if (ok) return true;
  if (Damaged_Record("Missing record end </" + tag + "> at line " + std::to_string(index) + ".")) m_abort = true;
  return false;
}

void TS3DFile::Skip_Record(const std::string& tag, T3DKey key) {
  // For an unknown tag the cursor stops at the next closing line without passing it. The main loop
  // then finds that the line is no header and moves on, and the tag is not listed in Skipped.
  if (key == tdNone) {
    while (m_line < m_lines.size() && !text_contains(m_lines[m_line], "</")) ++m_line;
    return;
  }
  Skipped.push_back(tag);
  // A container holds records with closing lines of their own, so only its own closing line may
  // end the skip.
  const char* container = key == td3DModel ? "</MODEL3D>" : key == tdIsoSurface ? "</ISOSURFACE>" : nullptr;
  while (m_line < m_lines.size() && !text_contains(m_lines[m_line], container ? container : "</")) ++m_line;
  if (m_line < m_lines.size()) ++m_line;
}

// The calls stand in file order, one line each, and must not be rearranged. Enumerations are
// limited to their range, numbers such as decimals and font size must be valid integers, and the
// reals fall back to 0.
void TS3DFile::Read_Color_Legend_Record(T3DColorLegend& o, const std::string& tag) {
  o.FColorType = text_clamped<TColorType>(Next_Value(), 14);
  o.FTableName = QuotedToken(Next_Value());
  o.FMinV = Scene_Text_To_Real(Next_Value());
  o.FMaxV = Scene_Text_To_Real(Next_Value());
  o.FInterval = Scene_Text_To_Real(Next_Value());
  o.FDecimals = static_cast<std::int32_t>(text_strict_integer(Next_Value()));
  o.SetFontName(QuotedToken(Next_Value()));
  o.SetFontSize(static_cast<std::int32_t>(text_strict_integer(Next_Value())));
  o.SetFontStyle(static_cast<std::int32_t>(text_strict_integer(Next_Value())));
  o.SetFontColor(static_cast<TColor>(text_strict_integer(Next_Value())));
  o.SetLocation(text_clamped<TLocation>(Next_Value(), 3));
  o.SetVOffset(Scene_Text_To_Real(Next_Value()));
  o.SetHOffset(Scene_Text_To_Real(Next_Value()));
  o.SetScaler(Scene_Text_To_Real(Next_Value()));
  // Files written before the outline existed end the record here.
  o.SetOutline(m_line < m_lines.size() && !text_contains(m_lines[m_line], "</") && text_boolean(Next_Value()));
  // The record is closed before the image is built. If building it throws, the cursor is already
  // behind the record, and reading resumes at the next one. Readers that load files keep the same
  // order.
  Check_End(tag);
  if (!m_abort) o.UpdateImage();
}

void TS3DFile::Read_Line_Record(T3DLine& o) {
  o.Color = TextToRGBAFloat(Next_Value());
  o.Thickness = static_cast<float>(text_line_width(Next_Value()));
  o.v0 = text_vector(Next_Value());
  o.v1 = text_vector(Next_Value());
  widen(o.v0);
  widen(o.v1);
}

void TS3DFile::Read_Polyline_Record(T3DPolyline& o, T3DKey key) {
  o.Color = TextToRGBAFloat(Next_Value());
  if (key == tdPolygon) o.SetTransparency(text_fraction(Next_Value()));
  else o.Thickness = static_cast<float>(text_line_width(Next_Value()));
  const std::int32_t n = Item_Count();
  for (std::int32_t i = 0; i < n; ++i) {
    o.Data.push_back(text_vector(Next_Value()));
    widen(o.Data.back());
  }
  // Count is set once all points are in Data, and before the normals are calculated, so that the
  // two agree when CalculateNormals runs.
  o.Count = n;
  if (key == tdPolygon) static_cast<T3DPolygon&>(o).CalculateNormals();
}

void TS3DFile::Read_Triangle_Record(T3DTriangle& o) {
  o.Color = TextToRGBAFloat(Next_Value());
  o.SetTransparency(text_fraction(Next_Value()));
  for (TVector3* p : {&o.v0, &o.v1, &o.v2}) {
    *p = text_vector(Next_Value());
    widen(*p);
  }
  // The normal depends on all three corners, so it is made last.
  o.CreateNormal();
}

void TS3DFile::Read_Triangle_List_Record(T3DTriangleList& o) {
  o.Color = TextToRGBAFloat(Next_Value());
  o.SetTransparency(text_fraction(Next_Value()));
  const std::int32_t n = Item_Count();
  for (std::int32_t i = 0; i < n; ++i) {
    const TVector3 p = text_vector(Next_Value());
    o.Data.push_back(p);
    widen(p);
  }
  o.Count = n;
  // Points and Count must be complete before the normals are made from them.
  o.CreateNormals();
}

void TS3DFile::Read_Height_Cube_Record(T3DHeightCube& o) {
  o.Color = TextToRGBAFloat(Next_Value());
  o.SetTransparency(text_fraction(Next_Value()));
  o.Height = Scene_Text_To_Real(Next_Value());
  for (TVector3* p : {&o.v0, &o.v1, &o.v2, &o.v3}) {
    *p = text_vector(Next_Value());
    widen(*p);
  }
  // The corners already cover the ground area, so one raised point is enough to add the top: with
  // v0 at height 100 and a Height of 20, the extents reach 120.
  widen({o.v0.x, o.v0.y + o.Height, o.v0.z});
}

void TS3DFile::Read_Boring_Record(T3DBoring& o) {
  o.Radius = Scene_Text_To_Real(Next_Value());
  o.ValueColor1 = TextToRGBAFloat(Next_Value());
  o.ValueColor2 = TextToRGBAFloat(Next_Value());
  o.PlotValue1 = text_boolean(Next_Value());
  o.PlotValue2 = text_boolean(Next_Value());
  o.Count = Item_Count();
  // SetSectionData fills existing items by index, so Data is sized first; assign also replaces
  // anything it held.
  o.Data.assign(static_cast<std::size_t>(o.Count), TSectionRec{});
  for (std::int32_t i = 0; i < o.Count; ++i) {
    o.SetSectionData(Next_Value(), i);
    widen(o.Data[static_cast<std::size_t>(i)].Top, o.Radius);
  }
}

// Each section has its own radius, so both of its ends widen the extents by that radius and not by
// a common one.
void TS3DFile::Read_Radius_Boring_Record(T3DRadiusBoring& o) {
  o.Capped = text_boolean(Next_Value());
  o.Count = Item_Count();
  o.Data.assign(static_cast<std::size_t>(o.Count), TSectionRec{});
  for (std::int32_t i = 0; i < o.Count; ++i) {
    o.SetSectionData(Next_Value(), i);
    const TSectionRec& s = o.Data[static_cast<std::size_t>(i)];
    widen(s.Top, s.Radius);
    widen(s.Base, s.Radius);
  }
}

void TS3DFile::Read_Disks_Record(T3DDisks& o) {
  o.SetTransparency(text_fraction(Next_Value()));
  o.Count = Item_Count();
  o.Data.assign(static_cast<std::size_t>(o.Count), TDiskRec{});
  for (std::int32_t i = 0; i < o.Count; ++i) {
    o.SetDiskData(Next_Value(), i);
    // The radius is added around the centre in the ground plane, whatever the tilt of the disk.
    widen(o.Data[static_cast<std::size_t>(i)].xyz, o.Data[static_cast<std::size_t>(i)].Radius);
  }
}

void TS3DFile::Read_Vertical_Tank_Record(T3DVTank& o) {
  o.Color = TextToRGBAFloat(Next_Value());
  o.SetTransparency(text_fraction(Next_Value()));
  o.Height = Scene_Text_To_Real(Next_Value());
  o.Radius = Scene_Text_To_Real(Next_Value());
  o.Center = text_vector(Next_Value());
  widen(o.Center, o.Radius);
  // Center is the middle of the tank's bottom, so the top is a second point raised by Height: a
  // centre at 50 with a height of 10 covers 50 to 60.
  widen({o.Center.x, o.Center.y + o.Height, o.Center.z}, o.Radius);
}

void TS3DFile::Read_Horizontal_Tank_Record(T3DHTank& o) {
  o.Color = TextToRGBAFloat(Next_Value());
  o.SetTransparency(text_fraction(Next_Value()));
  o.Radius = Scene_Text_To_Real(Next_Value());
  o.V0 = text_vector(Next_Value());
  o.V1 = text_vector(Next_Value());
  // The file gives the bottom line. The ends are raised to the axis before they are used for the
  // extents, because the object works with its axis from here on.
  o.AdjustBase(false);
  widen(o.V0, o.Radius);
  widen(o.V1, o.Radius);
}

void TS3DFile::Read_Text_Record(T3DText& o) {
  o.FontName = QuotedToken(Next_Value());
  o.WireFrame = text_boolean(Next_Value());
  o.Thickness = static_cast<float>(Scene_Text_To_Real(Next_Value()));
  o.SetTransparency(text_fraction(Next_Value()));
  const std::int32_t n = Item_Count();
  // The font is made only if there is text to show, and after the name and thickness have been
  // read.
  if (n > 0) o.CreateFont();
  for (std::int32_t i = 0; i < n; ++i) {
    o.SetTextRec(Next_Value());
    widen(o.Data.back().Position);
  }
}

void TS3DFile::Read_Bitmap_Text_Record(TBmpText& o) {
  o.FontName = QuotedToken(Next_Value());
  o.Size = static_cast<std::int32_t>(text_strict_integer(Next_Value()));
  o.SetTransparency(text_fraction(Next_Value()));
  o.LeaderLines = text_boolean(Next_Value());
  const std::int32_t n = Item_Count();
  // Unlike the solid text record, an empty one is refused here: the exception makes LoadToTree
  // remove the item and note the problem.
  if (n == 0) throw EOvError("No text in BMPTEXT");
  o.CreateFont();
  for (std::int32_t i = 0; i < n; ++i) {
    o.SetTextRec(Next_Value());
    widen(o.Data.back().Position);
  }
}

void TS3DFile::Read_Bitmap_Record(T3DBitmap& o, const std::string& tag) {
  o.Filename = QuotedToken(Next_Value());
  o.Color = static_cast<TColor>(text_integer_or_zero(Next_Value()));
  for (TVector3* p : {&o.v0, &o.v1, &o.v2, &o.v3}) {
    *p = text_vector(Next_Value());
    widen(*p);
  }
  Check_End(tag);
  // If the user stopped at a missing closing line, the picture is not loaded.
  if (!m_abort) o.LoadBitmapData();
}

// Reads three kinds whose layouts differ in places: a vertical grid has two end points and no fill
// colour, and a flat grid has an extra elevation. The values are followed by the closing line, the
// colour table, the model file and finally the colours, which need both of the former.
void TS3DFile::Read_Grid_Record(T3DBaseGrid& o, T3DKey key, const std::string& tag) {
  o.ModelName = QuotedToken(Next_Value());
  o.FillType = text_clamped<TFillType>(Next_Value(), 3);
  o.ColorType = text_clamped<TColorType>(Next_Value(), 14);
  o.ColorTabName = QuotedToken(Next_Value());
  o.gmin = Scene_Text_To_Real(Next_Value());
  o.gmax = Scene_Text_To_Real(Next_Value());
  if (key == tdVertGrid) {
    auto& v = static_cast<T3DVerticalGrid&>(o);
    // The end points stand between the value range and the smoothing flag, so they must be read at
    // this place for the later lines to match.
    v.p0 = VectorToFVector3(text_vector(Next_Value()));
    v.p1 = VectorToFVector3(text_vector(Next_Value()));
  }
  o.SmoothFill = text_boolean(Next_Value());
  o.Filter = text_boolean(Next_Value());
  o.MinFilter = Scene_Text_To_Real(Next_Value());
  o.MaxFilter = Scene_Text_To_Real(Next_Value());
  if (key != tdVertGrid) o.FillColor = TextToRGBAFloat(Next_Value());
  o.SetTransparency(text_fraction(Next_Value()));
  if (key == tdFlatGrid) static_cast<T3DFlatGrid&>(o).Elevation = static_cast<float>(Scene_Text_To_Real(Next_Value()));
  o.PtSize = static_cast<float>(Scene_Text_To_Real(Next_Value()));
  o.LineWidth = static_cast<float>(text_line_width(Next_Value()));
  Check_End(tag);
  if (m_abort) return;
  o.LoadColorTable();
  o.ReadModel();
  // A grid without its model has nothing to show, so the exception removes the item. The record's
  // closing line has been passed by then, and the records behind it are still read.
  if (!o.IsLoaded()) throw EOvError("loading surface model " + o.ModelName);
  if (key == tdVertGrid) {
    const auto& v = static_cast<T3DVerticalGrid&>(o);
    widen({v.p0.x, v.p0.y, v.p0.z});
    widen({v.p1.x, v.p1.y, v.p1.z});
  } else {
    // A flat grid lies at one height, so low and high are the same there; an elevation of 250
    // covers 250 to 250. Otherwise the grid values are heights, and gmin to gmax is the vertical
    // range.
    const double low = key == tdFlatGrid ? static_cast<T3DFlatGrid&>(o).Elevation : o.gmin;
    const double high = key == tdFlatGrid ? static_cast<T3DFlatGrid&>(o).Elevation : o.gmax;
    // The model's y runs along the ground, so ymin and ymax become the scene's z.
    widen({o.xmin, low, o.ymin});
    widen({o.xmax, high, o.ymax});
  }
  o.UpdateGridColors();
}

void TS3DFile::Read_Drape_Grid_Record(T3DDrapeGrid& o, T3DKey key, const std::string& tag) {
  o.BitmapName = QuotedToken(Next_Value());
  o.ModelName = QuotedToken(Next_Value());
  o.SetTransparency(text_fraction(Next_Value()));
  // Only the transparent kind has a colour line.
  if (key == tdTranspDrapeGrid) o.Color = static_cast<TColor>(text_integer_or_zero(Next_Value()));
  Check_End(tag);
  if (m_abort) return;
  o.ReadModel();
  if (!o.IsLoaded()) throw EOvError("loading surface model " + o.ModelName);
  // The surface file must be loaded by now, since it supplies the extents used here.
  widen({o.xmin, o.gmin, o.ymin});
  widen({o.xmax, o.gmax, o.ymax});
  o.LoadBitmapData();
}

// Serves block models and isosurfaces, which differ in a few lines. The record is a container: no
// closing line is checked here, because slices or other records may follow before it. Parent is
// changed for the main loop, which goes back up when it meets the container's closing line.
void TS3DFile::Read_Solid_Model_Record(T3DSolidModel& o, T3DKey key, TSceneTreeItem* item,
                                       TSceneTreeItem*& parent) {
  o.ModelName = QuotedToken(Next_Value());
  // Null for a block model, so the pointer serves both as the test for the kind and as access to
  // the isosurface's own values.
  T3DIsoSurface* iso = key == tdIsoSurface ? static_cast<T3DIsoSurface*>(&o) : nullptr;
  if (iso) {
    iso->FDrawStyle = text_clamped<TDrawStyle>(Next_Value(), 2);
    iso->FCapStyle = text_clamped<TCapStyle>(Next_Value(), 2);
  } else {
    o.ModelType = text_clamped<TModelType>(Next_Value(), 4);
  }
  o.ColorType = text_clamped<TColorType>(Next_Value(), 14);
  o.ColorTabName = QuotedToken(Next_Value());
  o.gmin = Scene_Text_To_Real(Next_Value());
  o.gmax = Scene_Text_To_Real(Next_Value());
  o.SmoothFill = text_boolean(Next_Value());
  if (iso) {
    iso->SetIsoLevel(Scene_Text_To_Real(Next_Value()));
  } else {
    o.Filter = text_boolean(Next_Value());
    o.MinFilter = Scene_Text_To_Real(Next_Value());
    o.MaxFilter = Scene_Text_To_Real(Next_Value());
  }
  o.FillColor = TextToRGBAFloat(Next_Value());
  o.SetTransparency(text_fraction(Next_Value()));
  if (!iso) o.PtSize = static_cast<float>(Scene_Text_To_Real(Next_Value()));
  o.LineWidth = static_cast<float>(text_line_width(Next_Value()));
  // The records up to the container's closing line belong to it.
  parent = item;
  o.LoadColorTable();
  o.ReadModel();
  if (!o.IsLoaded()) {
    // LoadToTree deletes the item after this exception. Parent is set back first, or the following
    // records would be added below an item that no longer exists.
    parent = item->Parent();
    throw EOvError("loading 3D model " + o.ModelName);
  }
  // A block model reaches half a cell beyond its outer nodes: with xmin at 0 and a spacing of 10
  // it starts at -5. An isosurface ends at the nodes, so nothing is added.
  const double hx = iso ? 0 : o.xspacing / 2, hy = iso ? 0 : o.yspacing / 2, hz = iso ? 0 : o.zspacing / 2;
  // The model's z is the height and becomes the scene's y, while its y becomes the scene's z.
  widen({o.xmin - hx, o.zmin - hz, o.ymin - hy});
  widen({o.xmax + hx, o.zmax + hz, o.ymax + hy});
  o.UpdateGridColors();
}

// The item is already below its block model when this runs, and the record holds only how the
// slice is cut and drawn; it names no data file.
void TS3DFile::Read_Slice_Record(T3DSlice& o) {
  o.SetSliceType(text_clamped<TSliceType>(Next_Value(), 3));
  o.SetSliceIndex(static_cast<std::int32_t>(text_strict_integer(Next_Value())));
  o.ColorType = text_clamped<TColorType>(Next_Value(), 14);
  o.FillType = text_clamped<TFillType>(Next_Value(), 3);
  o.SmoothFill = text_boolean(Next_Value());
  o.Filter = text_boolean(Next_Value());
  o.MinFilter = Scene_Text_To_Real(Next_Value());
  o.MaxFilter = Scene_Text_To_Real(Next_Value());
  o.SetTransparency(text_fraction(Next_Value()));
  o.PtSize = static_cast<float>(Scene_Text_To_Real(Next_Value()));
  o.LineWidth = static_cast<float>(text_line_width(Next_Value()));
}

void TS3DFile::Read_Cones_Record(T3DCones& o) {
  o.FillType = text_clamped<TFillType>(Next_Value(), 3);
  o.Radius = Scene_Text_To_Real(Next_Value());
  o.Count = Item_Count();
  o.Data.assign(static_cast<std::size_t>(o.Count), TConeRec{});
  for (std::int32_t i = 0; i < o.Count; ++i) {
    o.SetSectionData(Next_Value(), i);
    // The top is the tip and adds no width; the base is widened by the radius shared by all cones
    // of the record.
    widen(o.Data[static_cast<std::size_t>(i)].Top);
    widen(o.Data[static_cast<std::size_t>(i)].Base, o.Radius);
  }
}

void TS3DFile::Read_Spheres_Record(T3DSpheres& o) {
  o.FillType = text_clamped<TFillType>(Next_Value(), 3);
  o.Count = Item_Count();
  o.Data.assign(static_cast<std::size_t>(o.Count), TSPhereRec{});
  for (std::int32_t i = 0; i < o.Count; ++i) {
    // The call is virtual, so an oblate object also reads its sixth field, and both radii are set
    // before they are used below.
    o.SetSectionData(Next_Value(), i);
    const TSPhereRec& s = o.Data[static_cast<std::size_t>(i)];
    // The larger radius is used in every direction, so the box always contains the shape. For an
    // oblate with radii 5 and 2 it is roomier than needed vertically.
    const double r = std::max(s.HorzRadius, s.VertRadius);
    widen({s.XYZ.x, s.XYZ.y - r, s.XYZ.z}, r);
    widen({s.XYZ.x, s.XYZ.y + r, s.XYZ.z}, r);
  }
}

// Sends a new object to the reader for its kind. The casts are unchecked and rely on
// create_record_object having made the matching class. Cases that break have their closing line
// checked at the end, while those that return have dealt with it or leave it to the main loop.
void TS3DFile::Read_Record_Values(T3DKey key, const std::string& tag, T3DBase& object, TSceneTreeItem* item,
                                  TSceneTreeItem*& parent) {
  switch (key) {
    case tdGroup:
      // A group has no values: the records that follow become its children until the main loop
      // meets its closing line.
      parent = item;
      return;
    case tdInfo:
      break;
    case tdLegendItem:
      static_cast<T3DLegendItem&>(object).Color = static_cast<TColor>(text_integer_or_zero(Next_Value()));
      break;
    case tdLine:
      Read_Line_Record(static_cast<T3DLine&>(object));
      break;
    case tdPolyline:
    case tdLines:
    case tdPolygon:
      Read_Polyline_Record(static_cast<T3DPolyline&>(object), key);
      break;
    case tdTriangle:
      Read_Triangle_Record(static_cast<T3DTriangle&>(object));
      break;
    case tdTriangleList:
      Read_Triangle_List_Record(static_cast<T3DTriangleList&>(object));
      break;
    case tdHtCube:
      Read_Height_Cube_Record(static_cast<T3DHeightCube&>(object));
      break;
    case tdBoring:
      Read_Boring_Record(static_cast<T3DBoring&>(object));
      break;
    case tdRadiusBoring:
      Read_Radius_Boring_Record(static_cast<T3DRadiusBoring&>(object));
      break;
    case tdDisks:
      Read_Disks_Record(static_cast<T3DDisks&>(object));
      break;
    case tdVTank:
      Read_Vertical_Tank_Record(static_cast<T3DVTank&>(object));
      break;
    case tdHTank:
      Read_Horizontal_Tank_Record(static_cast<T3DHTank&>(object));
      break;
    case tdText:
      Read_Text_Record(static_cast<T3DText&>(object));
      break;
    case tdBmpText:
      Read_Bitmap_Text_Record(static_cast<TBmpText&>(object));
      break;
    // The kinds below close their record themselves, before their data
    // files are read, or contain the records that follow.
    case tdLegend:
      Read_Color_Legend_Record(static_cast<T3DColorLegend&>(object), tag);
      return;
    case tdBitmap:
      Read_Bitmap_Record(static_cast<T3DBitmap&>(object), tag);
      return;
    case tdElevGrid:
    case tdFlatGrid:
    case tdVertGrid:
      Read_Grid_Record(static_cast<T3DBaseGrid&>(object), key, tag);
      return;
    case tdDrapeGrid:
    case tdTranspDrapeGrid:
      Read_Drape_Grid_Record(static_cast<T3DDrapeGrid&>(object), key, tag);
      return;
    case td3DModel:
    case tdIsoSurface:
      Read_Solid_Model_Record(static_cast<T3DSolidModel&>(object), key, item, parent);
      return;
    case tdSlice:
      Read_Slice_Record(static_cast<T3DSlice&>(object));
      break;
    case tdCones:
      Read_Cones_Record(static_cast<T3DCones&>(object));
      break;
    case tdSpheres:
    case tdOblates:
      Read_Spheres_Record(static_cast<T3DSpheres&>(object));
      break;
    default:
      break;
  }
  Check_End(tag);
}

bool TS3DFile::Read_Lines(const std::string& fn) {
  std::error_code ec;
  // The error code form does not throw; a missing file, a folder and an unreadable path all end in
  // this message.
  if (!fs::is_regular_file(fn, ec)) {
    Error = "The file [" + fn + "] does not exist.";
    return false;
  }
  // Binary mode leaves the bytes as they are, so splitting into lines is up to Split_Text_Lines
  // alone.
  std::ifstream in(fn, std::ios::binary);
  if (!in) {
    Error = std::string("Cannot open file. -  Unable to open file [") + fn + "]";
    return false;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  m_lines = Split_Text_Lines(bytes.str());
  if (m_lines.empty()) {
    Error = "ERROR - The file [" + fn + "] is empty.";
    return false;
  }
  return true;
}

// Returns false only when the file cannot be used at all, with the reason in Error. Damaged
// records still give true, and so does a load the user stopped, with what was read so far left in
// the tree. Callers should look at Problems as well as the result.
bool TS3DFile::LoadToTree(const std::string& fn, bool Append) {
  Error.clear();
  Problems.clear();
  m_abort = false;
  if (!Read_Lines(fn)) return false;
  // A reference block without its end is refused before the open scene is
  // touched: nothing after it can be told from its settings.
  const bool has_reference = Trim_Text(m_lines[0]) == "<REFERENCE>";
  std::size_t reference_end = 0;
  if (has_reference) {
    reference_end = 1;
    while (reference_end < m_lines.size() && !text_contains(m_lines[reference_end], "</REFERENCE>")) ++reference_end;
    if (reference_end >= m_lines.size()) {
      Error = fn + "  is missing the Refernce Terminator: <</REFERENCE>";
      return false;
    }
  }
  // Data files named without a folder lie beside the scene.
  const std::string previous_folder = m_scene.CurrDir;
  m_scene.CurrDir = fs::absolute(fs::path(fn)).parent_path().string();
  // The two roots stay in place for the whole load; only their children are replaced or added to.
  const TSceneRoots roots = Scene_Roots(m_scene);
  if (!Append) {
    for (TSceneTreeItem* root : {roots.Data, roots.Legends})
      while (root->Count() > 0) root->DeleteChild(root->Child(root->Count() - 1));
  }
  m_line = 0;
  if (has_reference) {
    // An appended file leaves the settings of the open scene alone, but its block is still passed
    // over, or its lines would be taken for records.
    if (!Append) Read_Reference_Block(reference_end);
    m_line = reference_end + 1;
  }

  TSceneTreeItem* parent = roots.Data;
  while (!m_abort && m_line < m_lines.size()) {
    // The cursor moves before the line is examined, so every path through the loop makes progress,
    // and the readers start at the first value.
    const std::string raw = m_lines[m_line++];
    if (text_contains(raw, "/GROUP") || text_contains(raw, "/ISOSURFACE") || text_contains(raw, "/MODEL3D")) {
      // A container's closing line leads back to the enclosing item. The comparison with the data
      // root keeps a surplus closing line from climbing out of the data branch.
      if (parent != roots.Data && parent->Parent()) parent = parent->Parent();
      continue;
    }
    std::string tag, caption;
    bool on = true;
    if (!parse_record_header(raw, tag, caption, on)) continue;
    const T3DKey key = SceneTagToObjectType(tag);
    if (!text_record_readable(key, *parent)) {
      // Kinds whose objects this build cannot read from text yet are kept
      // out whole, so the records after them are still read.
      Skip_Record(tag, key);
      continue;
    }
    // The difference in level is the number of enclosing items below the data root, 0 for a group
    // at the top. It is checked before the item is added.
    if (key == tdGroup && parent->Level() - roots.Data->Level() >= Scene_Group_Depth_Limit)
      Scene_Group_Depth_Exceeded();
    // A colour legend belongs to the legends whatever group it was written in.
    TSceneTreeItem* const owner = key == tdLegend ? roots.Legends : parent;
    // The item comes first because the object's constructor takes it as its parent.
    TSceneTreeItem* item = owner->AddChild(caption);
    try {
      std::unique_ptr<T3DBase> object = create_record_object(key, caption, item, *parent);
      object->ID = caption;
      // The reference is taken before ownership goes to the item. Moving the pointer does not move
      // the object, so it stays valid as long as the item keeps its data.
      T3DBase& record = *object;
      item->SetData(std::move(object));
      // Lines and triangles take the mark from the header directly. Information and legend items
      // ignore it, and a colour legend is switched on whatever the header says.
      if (key == tdLine || key == tdTriangle) item->Checked = on;
      else if (key == tdInfo || key == tdLegendItem) SetTreeItemCheckBox(*item, false);
      else SetTreeItemCheckBox(*item, on || key == tdLegend);
      Read_Record_Values(key, tag, record, item, parent);
    } catch (const std::exception& error) {
      // Deleting the item also gives up the half-filled object. The cursor stays where reading
      // failed, and the remaining value lines are passed over because they are no headers.
      owner->DeleteChild(item);
      if (Damaged_Record("Error: " + std::string(error.what()) + "\r\n has occured loading " + tag + ": " + caption +
                         " in file [" + fn + "] on line " + std::to_string(m_line) + "."))
        m_abort = true;
    }
  }
  // An appended file does not move the open scene's folder.
  if (Append) m_scene.CurrDir = previous_folder;
  return true;
}

bool TS3DFile::SaveTreeAsText(const std::string& fn) {
  // The whole file is built in memory and saved in one step at the end, so nothing is written to
  // disk before every record has been produced.
  std::ostringstream F;
  T3DBase::Write_Text_Line(F, "<REFERENCE>");
  // Only the lower 24 bits of the background colour are kept.
  T3DBase::Write_Text_Line(F, "Background=" + std::to_string(Reference.Background & 0xFFFFFF));
  const auto flag = [&](const std::string& name, bool on) { T3DBase::Write_Text_Line(F, name + "=" + (on ? "1" : "0")); };
  flag("Orientation", Reference.Orientation);
  flag("Axes", Reference.Axes);
  flag("World Outline", Reference.WorldOutline);
  for (int p = 0; p < 6; ++p) {
    const std::string name = text_plane_names[p];
    const TSceneGridPlane& plane = Reference.Planes[static_cast<std::size_t>(p)];
    flag(name, plane.Checked);
    T3DBase::Write_Text_Line(F, name + ".Line=" + std::to_string(plane.LineColor));
    T3DBase::Write_Text_Line(F, name + ".Filled=" + (plane.Filled ? "1" : "0"));
    T3DBase::Write_Text_Line(F, name + ".Fill=" + std::to_string(plane.FillColor));
    // Two decimals are kept, so an alpha of 0.333 comes back as 0.33.
    T3DBase::Write_Text_Line(F, name + ".Alpha=" + text_fixed2(plane.Alpha));
    T3DBase::Write_Text_Line(F, name + ".Columns=" + std::to_string(plane.Columns));
    T3DBase::Write_Text_Line(F, name + ".Rows=" + std::to_string(plane.Rows));
  }
  flag("Labels", Reference.Labels);
  T3DBase::Write_Text_Line(F, "</REFERENCE>");
  T3DBase::Write_Text_Line(F, "");
  const TSceneRoots roots = Scene_Roots(m_scene);
  // The legends go first. Their place in the file does not matter on reading, since colour legends
  // are put below the legends root wherever they are found.
  for (TSceneTreeItem* root : {roots.Legends, roots.Data})
    for (std::int32_t i = 0; i < root->Count(); ++i) {
      const TSceneTreeItem* item = root->Child(i);
      if (item->Data()) item->Data()->Write(F, item->Level(), item->Checked);
    }
  try {
    Save_File_Safely(fn, F.str());
  } catch (const std::exception& error) {
    Error = std::string(error.what()) + " - Unable to save " + fn;
    return false;
  }
  return true;
}

bool TS3DFile::SaveTreeAsXML(const std::string& fn, TSceneDocumentState& state) {
  // The reference settings are copied into the state before the document is built, because
  // Write_Scene_Document receives them only through it.
  state.Reference = Reference;
  state.HasReference = true;
  pugi::xml_document document;
  Write_Scene_Document(m_scene, state, document);
  try {
    Save_Scene_File(fn, document);
  } catch (const std::exception& error) {
    Error = std::string(error.what()) + " - Unable to save " + fn;
    return false;
  }
  return true;
}

std::vector<std::string> TS3DFile::LinkedDataFiles() const {
  std::vector<std::string> names;
  // Lists a name only if the file is there, so that an entry without a file does not end up in a
  // package.
  const auto existing = [&](const std::string& name) {
    std::error_code ec;
    if (!name.empty() && fs::exists(name, ec)) names.push_back(name);
  };
  // Held in a std::function because a lambda needs a name by which to call itself for the
  // children. It visits every item at any depth, and the list may contain the same name more than
  // once.
  const std::function<void(const TSceneTreeItem&)> walk = [&](const TSceneTreeItem& item) {
    for (std::int32_t i = 0; i < item.Count(); ++i) {
      const TSceneTreeItem& child = *item.Child(i);
      if (const auto* bitmap = dynamic_cast<const T3DBitmap*>(child.Data())) existing(bitmap->Filename);
      // A logo's picture belongs to the scene as much as a picture on a
      // plane: a package without it opens with the logo missing.
      if (const auto* logo = dynamic_cast<const T3DLogo*>(child.Data())) existing(logo->Filename);
      if (const auto* grid = dynamic_cast<const T3DBaseGrid*>(child.Data())) {
        // A model that was never loaded or is embedded in the scene needs no file of its own. The
        // loaded flag stands in for the existence check used for the other names.
        if (grid->ModelLoaded && !grid->Embedded && !grid->ModelName.empty()) names.push_back(grid->ModelName);
        if (grid->TableLoaded) existing(grid->ColorTabName);
      }
      walk(child);
    }
  };
  walk(m_scene.Root());
  return names;
}

// The scene file comes first, followed by the linked files without their folders. A name that
// compares equal to one already listed is left out, so a picture used by several objects appears
// once.
std::vector<std::string> TS3DFile::CreateZipList(const std::string& fn) const {
  std::vector<std::string> list{T3DBase::File_Name_Only(fn)};
  for (const std::string& name : LinkedDataFiles()) {
    const std::string bare = T3DBase::File_Name_Only(name);
    if (std::none_of(list.begin(), list.end(), [&](const std::string& listed) { return Texts_Equal(listed, bare, false); }))
      list.push_back(bare);
  }
  return list;
}
