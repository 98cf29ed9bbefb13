#include "coords/plattora_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"

std::int32_t Encode_Grid_Number(double v) {
  if (v == Failed_Conversion_Value) return 0;
  const double whole = std::trunc(v);
  const double quarters = std::trunc((v - whole) * 4);
  return static_cast<std::int32_t>(whole * 10 + quarters);
}

// The points of one surveyed township, for its outline.
struct TPlattoraWriter::TOutline {
  struct TPoint {
    std::int32_t number;
    double x, y;
  };
  std::vector<TPoint> points;
  double x_min = 1E27, x_max = -1E27, y_min = 1E27, y_max = -1E27;
};

namespace {

void Widen(float& x_min, float& x_max, float& y_min, float& y_max, double x, double y) {
  x_min = std::min(x_min, static_cast<float>(x));
  x_max = std::max(x_max, static_cast<float>(x));
  y_min = std::min(y_min, static_cast<float>(y));
  y_max = std::max(y_max, static_cast<float>(y));
}

std::vector<std::string> Lines_Of(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Elapsed_Text(std::chrono::steady_clock::duration elapsed) {
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  return Format_Text("%d hr, %d min, %d sec %d ms", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
}

}  // namespace

TPlattoraWriter::TPlattoraWriter(ILandGridTable& table) : LandGrid(table) {}

void TPlattoraWriter::CreateFiles() {
  if (Path.empty()) {
    Zardoz_Error("No path has been set write files.");
    return;
  }
  Prepare_LandGrid();
  Write_Files();
}

void TPlattoraWriter::Prepare_LandGrid() {
  rows = LandGrid.Read_All();
  for (TLandGridRow& row : rows) {
    row.Township_num = Encode_Grid_Number(Township_Text_To_Real(row.Township));
    row.Range_num = Encode_Grid_Number(Range_Text_To_Real(row.Range));
  }
  LandGrid.Post_Grid_Codes(rows);
  std::stable_sort(rows.begin(), rows.end(), [](const TLandGridRow& a, const TLandGridRow& b) {
    if (a.Meridian != b.Meridian) return a.Meridian < b.Meridian;
    if (a.Township_num != b.Township_num) return a.Township_num < b.Township_num;
    if (a.Range_num != b.Range_num) return a.Range_num < b.Range_num;
    return a.Section < b.Section;
  });
}

void TPlattoraWriter::Open_Output_Files() {
  Zardoz_Log_Line("Initializing Plattora files: " + Path);
  std::error_code error;
  const std::filesystem::path folder(Path);
  if (!std::filesystem::is_directory(folder, error) && !std::filesystem::create_directory(folder, error))
    throw EOvError("Cannot create folder " + Path);
  TRecordFile* files[8] = {&meridian_file, &township_file, &range_file,     &section_file,
                           &plist_file,    &point_file,    &town_indx_file, &sect_indx_file};
  const int sizes[8] = {meridian_type::size, township_type::size, range_type::size, section_type::size,
                        plist_type::size,    point_type::size,    indx_type::size,  indx_type::size};
  for (int i = 0; i < 8; ++i) files[i]->Create(folder / Land_Grid_File_Name(i + 1), sizes[i]);
}

void TPlattoraWriter::Close_Output_Files() {
  for (TRecordFile* file : {&meridian_file, &township_file, &range_file, &section_file, &plist_file, &point_file,
                            &town_indx_file, &sect_indx_file})
    if (!file->Close()) Zardoz_Show_Line("I/O error while closing a land-grid file");
}

void TPlattoraWriter::Write_Files() {
  StartTime = std::chrono::steady_clock::now();
  Zardoz_Show_Line("Writing Plattora Files ");
  auto finish = [this] {
    Zardoz_Show_Line("Job completed at " + Elapsed_Text(std::chrono::steady_clock::now() - StartTime));
    Close_Output_Files();
  };
  try {
    Open_Output_Files();
    const std::size_t n = rows.size();
    std::size_t i = 0;
    bool stopped = false;
    while (i < n && !stopped) {
      std::size_t m_end = i;
      while (m_end < n && rows[m_end].Meridian == rows[i].Meridian) ++m_end;
      meridian_rec = meridian_type{};
      meridian_rec.meridian = static_cast<std::uint8_t>(rows[i].Meridian);
      meridian_rec.start = townships_written;
      meridian_rec.x_min = meridian_rec.y_min = 1E27f;
      meridian_rec.x_max = meridian_rec.y_max = -1E27f;
      for (std::size_t j = i; j < m_end && !stopped;) {
        std::size_t t_end = j;
        while (t_end < m_end && rows[t_end].Township_num == rows[j].Township_num) ++t_end;
        township_rec = township_type{static_cast<std::int16_t>(rows[j].Township_num), ranges_written, 0};
        for (std::size_t k = j; k < t_end && !stopped;) {
          std::size_t r_end = k;
          while (r_end < t_end && rows[r_end].Range_num == rows[k].Range_num) ++r_end;
          range_rec = range_type{static_cast<std::int16_t>(rows[k].Range_num), sections_written, 0};
          if (!Write_Sections(k, r_end) || Zardoz_Cancelled) {
            stopped = true;
            break;
          }
          range_rec.stop = sections_written - 1;
          range_file.Write(range_rec);
          ++ranges_written;
          k = r_end;
        }
        if (stopped || Zardoz_Cancelled) {
          stopped = true;
          break;
        }
        township_rec.stop = ranges_written - 1;
        township_file.Write(township_rec);
        ++townships_written;
        j = t_end;
      }
      if (stopped || Zardoz_Cancelled) break;
      meridian_rec.stop = townships_written - 1;
      meridian_file.Write(meridian_rec);
      i = m_end;
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

bool TPlattoraWriter::Write_Sections(std::size_t first, std::size_t end) {
  TOutline outline;
  std::int32_t m = std::abs(rows[first].Section);
  for (std::size_t idx = first; idx < end; ++idx) {
    const TLandGridRow& row = rows[idx];
    if (idx > first && row.Section == rows[idx - 1].Section) continue;  // only a section's first row counts
    Zardoz_Show_Line(Format_Text("Writing - Meridian: %d T%s R%s Section: %d ...", row.Meridian, row.Township,
                                 row.Range, row.Section));
    Zardoz_Progress(static_cast<double>(idx + 1), static_cast<double>(rows.size()));
    section_rec = section_type{static_cast<std::int16_t>(row.Section), entries_written, 0};
    index_rec = indx_type{meridian_rec.meridian, township_rec.township, range_rec.range,
                          static_cast<std::int16_t>(row.Section), sections_written, 1E27f, -1E27f, 1E27f, -1E27f};
    Write_Section_Points(row, outline);
    m = std::min(m, std::abs(row.Section));
    section_rec.stop = entries_written - 1;
    section_file.Write(section_rec);
    (row.Section != 0 ? sect_indx_file : town_indx_file).Write(index_rec);
    ++sections_written;
    if (Zardoz_Cancelled) return false;
  }
  if (m > 0 && !outline.points.empty()) {
    // The township's points nearest to the corners of their box.
    const double corners[4][2] = {{outline.x_min, outline.y_min},
                                  {outline.x_min, outline.y_max},
                                  {outline.x_max, outline.y_max},
                                  {outline.x_max, outline.y_min}};
    std::int32_t nearest[4] = {};
    for (int c = 0; c < 4; ++c) {
      double best = 1E27;
      for (const auto& p : outline.points) {
        const double d = std::hypot(p.x - corners[c][0], p.y - corners[c][1]);
        if (d < best) {
          best = d;
          nearest[c] = p.number;
        }
      }
    }
    section_rec = section_type{0, entries_written, 0};
    for (int c : {0, 1, 2, 3, 0}) Write_Entry(nearest[c]);
    section_rec.stop = entries_written - 1;
    section_file.Write(section_rec);
    town_indx_file.Write(indx_type{meridian_rec.meridian, township_rec.township, range_rec.range, 0,
                                   sections_written, static_cast<float>(outline.x_min),
                                   static_cast<float>(outline.x_max), static_cast<float>(outline.y_min),
                                   static_cast<float>(outline.y_max)});
    ++sections_written;
  }
  return true;
}

void TPlattoraWriter::Write_Section_Points(const TLandGridRow& row, TOutline& outline) {
  const std::vector<std::string> lines = Lines_Of(Trim_Text(row.PointStream.value_or(std::string())));
  if (lines.size() >= 6) {
    std::int32_t first = -1;
    double first_x = 0, first_y = 0, last_x = 0, last_y = 0;
    for (std::size_t k = 0; k + 1 < lines.size(); k += 2) {
      const double x = Text_To_Real_Def_Settings(lines[k], US_Format_Settings(), 0);
      const double y = Text_To_Real_Def_Settings(lines[k + 1], US_Format_Settings(), 0);
      if (x == 0 || y == 0)
        throw EOvError(Format_Text("Conversion error: please review the point \"%s\", \"%s\"", lines[k], lines[k + 1]));
      const std::int32_t number = Write_Point(x, y, outline);
      if (first < 0) {
        first = number;
        first_x = x;
        first_y = y;
      }
      last_x = x;
      last_y = y;
    }
    if (last_x != first_x || last_y != first_y) Write_Entry(first);
    return;
  }
  const std::int32_t sw = Write_Point(row.SWLongitude, row.SWLatitude, outline);
  Write_Point(row.NWLongitude, row.NWLatitude, outline);
  Write_Point(row.NELongitude, row.NELatitude, outline);
  Write_Point(row.SELongitude, row.SELatitude, outline);
  Write_Entry(sw);
}

std::int32_t TPlattoraWriter::Write_Point(double x, double y, TOutline& outline) {
  const std::int32_t number = points_written++;
  outline.points.push_back({number, x, y});
  outline.x_min = std::min(outline.x_min, x);
  outline.x_max = std::max(outline.x_max, x);
  outline.y_min = std::min(outline.y_min, y);
  outline.y_max = std::max(outline.y_max, y);
  Widen(index_rec.x_min, index_rec.x_max, index_rec.y_min, index_rec.y_max, x, y);
  Widen(meridian_rec.x_min, meridian_rec.x_max, meridian_rec.y_min, meridian_rec.y_max, x, y);
  point_file.Write(point_type{static_cast<float>(x), static_cast<float>(y)});
  Write_Entry(number);
  return number;
}

void TPlattoraWriter::Write_Entry(std::int32_t point) {
  plist_file.Write(plist_type{point});
  ++entries_written;
}
