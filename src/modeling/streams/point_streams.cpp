/*
 * Moves points, segments and one profile line between memory, TAB-separated text, datasheets and
 * the project tables. Point and segment loads go through add_point or add_pair, which write a
 * record and raise the count; nothing is cleared first. Saves rewind with ResetStream and read
 * whole records until none is left, so they move the shared stream position and finish at the end,
 * where further adding appends. The profile has no stream and is read and written field by field.
 */
#include "modeling/streams/point_streams.h"

#include <charconv>
#include <cstring>
#include <filesystem>

#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/zardoz.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"
#include "modeling/streams/xyz_loader.h"

namespace {

// An empty name comes back empty, and a name that already has a folder part is left as it is.
std::string resolved(const std::string& file_name) {
  if (file_name.empty() || Has_Folder_Part(file_name)) return file_name;
  return Current_Project_Folder() + "/" + file_name;
}

// The result does not depend on the locale, so the decimal sign is a point whatever the user's
// settings: 1.5 gives "1.500000". The longest finite double needs 309 digits, a sign, the point
// and 6 decimals, 317 characters, which fit the buffer.
std::string fixed(double value) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

// Cuts the field off the front of the line, so successive calls on one string walk through its
// columns.
double field_value(std::string& line) { return Text_To_Real_Def(Cut_Field(line, '\t'), Failed_Conversion_Value); }

}  // namespace

// --- xy_object ----------------------------------------------------------------------

void xy_object::add_point(double x, double y) {
  Add(xy_type{x, y});
  ++Total_Points;
}

void xy_object::load_point() { Read(&point, rec_size); }

bool xy_object::GetNextPoint(xy_type& pt) {
  // Tested before reading, so a failed call changes neither pt nor `point`. With two records (32
  // bytes) the reads start at 0 and 16, and the third call returns false.
  if (Get_Position() + rec_size > Get_Size()) return false;
  Read(&pt, rec_size);
  point = pt;
  return true;
}

void xy_object::load_from_file(const std::string& file_name) {
  Zardoz_Show_Line("Loading xy data from " + file_name + " ...");
  const std::string name = resolved(file_name);
  std::error_code error;
  // The error_code form reports a failed lookup as false and does not throw.
  if (!std::filesystem::is_regular_file(name, error)) return;
  // The line is a copy because Cut_Field shortens it.
  for (std::string line : Read_Text_File_Lines(name)) {
    const std::string first = Cut_Field(line, '\t');
    if (first.empty()) continue;
    const double x = Text_To_Real_Def(first, Failed_Conversion_Value);
    // A failed conversion yields a value that counts as no data, so this one test drops both words
    // and nulls.
    if (Is_No_Data(x)) continue;
    const std::string second = Cut_Field(line, '\t');
    if (second.empty()) continue;
    const double y = Text_To_Real_Def(second, Failed_Conversion_Value);
    if (Is_No_Data(y)) continue;
    add_point(x, y);
  }
  Zardoz_Show_Line("Done loading xy data from " + file_name + ".");
}

bool xy_object::load_from_ovdat_file(const std::string& file_name) {
  Zardoz_Show_Line("Loading xy data from " + file_name + " ...");
  const std::string name = resolved(file_name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(name, error)) return false;
  const TModeling_Project_Units project = Modeling_Services().Project_Units();
  TParticles particles;
  // Elevation is overridden with 0, since only X and Y are used. The minimum of 0 points lets an
  // empty set pass the loader, hence the separate Population test.
  if (!Load_Datasheet_File_Particles(name, particles, true, project.Out_Z_Units, project.Out_XY_Units, 0, false, false,
                                     0, 0) ||
      particles.Population == 0) {
    Zardoz_Error("Unable to load particles from " + file_name);
    return false;
  }
  // A virtual call: on a polygon it also nudges the vertices and measures them.
  load_from_particles(particles);
  return true;
}

void xy_object::load_from_db() {
  for (const xy_type& p : Modeling_Services().Read_Section_Table()) add_point(p.x, p.y);
}

void xy_object::load_from_particles(const TParticles& Particles) {
  for (std::int32_t k = 0; k < Particles.Population; ++k)
    add_point(Particles.X3.Dat[static_cast<std::size_t>(k)], Particles.Y3.Dat[static_cast<std::size_t>(k)]);
}

void xy_object::save_to_db() {
  std::vector<xy_type> points;
  ResetStream();
  for (xy_type p{}; GetNextPoint(p);) points.push_back(p);
  Modeling_Services().Write_Section_Table(points);
}

void xy_object::save_to_file(const std::string& file_name) {
  std::string text;
  ResetStream();
  for (xy_type p{}; GetNextPoint(p);) text += fixed(p.x) + '\t' + fixed(p.y) + "\r\n";
  Save_File_Safely(resolved(file_name), text);
}

// --- xy_pair_object -------------------------------------------------------------------

xy_pair_object::xy_pair_object() : TOVMemoryStream("Streams", "xy_pair_object.Create") {}

void xy_pair_object::add_pair(double x1, double y1, double x2, double y2) {
  const xy_line_type added{x1, y1, x2, y2};
  // The count guards the first pair: without it a segment of four zeros would equal the initial
  // `pair` and be lost. Only neighbours are compared, so A, A, B, A is stored as A, B, A.
  if (total_pairs > 0 && std::memcmp(&added, &pair, sizeof added) == 0) return;
  Write(&added, rec_size);
  pair = added;
  ++total_pairs;
}

// The caller makes sure that a whole record lies ahead; GetNextPair tests this itself.
void xy_pair_object::load_pair() { Read(&pair, rec_size); }

bool xy_pair_object::GetNextPair(xy_line_type& pr) {
  if (Get_Position() + rec_size > Get_Size()) return false;
  Read(&pr, rec_size);
  pair = pr;
  return true;
}

void xy_pair_object::load_from_file(const std::string& file_name) {
  Zardoz_Show_Line("Loading xy pair data " + file_name + " ...");
  for (std::string line : Read_Text_File_Lines(resolved(file_name))) {
    double values[4];
    bool usable = true;
    // All four fields are cut even after a bad one. "1, 2, abc, 4" in four columns clears `usable`
    // at the third, and the whole line is dropped; columns after the fourth are ignored.
    for (double& value : values) {
      value = field_value(line);
      usable = usable && !Is_No_Data(value);
    }
    if (usable) add_pair(values[0], values[1], values[2], values[3]);
  }
  Zardoz_Show_Line("Done loading xy pair data from " + file_name + ".");
}

void xy_pair_object::load_from_db() {
  for (const xy_line_type& s : Modeling_Services().Read_Fence_Table()) add_pair(s.x1, s.y1, s.x2, s.y2);
}

void xy_pair_object::save_to_db() {
  std::vector<xy_line_type> segments;
  ResetStream();
  for (xy_line_type s{}; GetNextPair(s);) segments.push_back(s);
  Modeling_Services().Write_Fence_Table(segments);
}

void xy_pair_object::save_to_file(const std::string& file_name) {
  std::string text;
  ResetStream();
  for (xy_line_type s{}; GetNextPair(s);)
    text += fixed(s.x1) + '\t' + fixed(s.y1) + '\t' + fixed(s.x2) + '\t' + fixed(s.y2) + "\r\n";
  Save_File_Safely(resolved(file_name), text);
}

// --- profile_object ---------------------------------------------------------------------

void profile_object::load_from_file(const std::string& file_name) {
  const std::vector<std::string> lines = Read_Text_File_Lines(resolved(file_name));
  // Only the first line counts. No field is rejected here: one that is not a number reaches its
  // member as Failed_Conversion_Value.
  std::string line = lines.empty() ? std::string() : lines.front();
  x1 = field_value(line);
  y1 = field_value(line);
  x2 = field_value(line);
  y2 = field_value(line);
  swath = field_value(line);
  Zardoz_Show_Line("Done loading profile data from " + file_name + ".");
}

void profile_object::save_to_file(const std::string& file_name) {
  Save_File_Safely(resolved(file_name),
                   fixed(x1) + '\t' + fixed(y1) + '\t' + fixed(x2) + '\t' + fixed(y2) + '\t' + fixed(swath) + "\r\n");
}
