#include "tools/analyses/sieve_analysis.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include "core/composite_options.h"
#include "core/format_text.h"
#include "core/option_read_record.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/token_reader.h"
#include "core/zardoz.h"
#include "core/zardoz_passed_over.h"
#include "datasheet/super_grid.h"
#include "maps/mask_object.h"
#include "plot2d/ov_base_surface.h"
#include "plot2d/ov_surface.h"
#include "plot2d/s2d_object.h"

namespace {

std::string trimmed(const std::string& text) {
  const std::size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const std::size_t b = text.find_last_not_of(" \t");
  return text.substr(a, b - a + 1);
}

// How a mass cell reads: empty (the sieve held nothing that was weighed, 0
// in the sums and no point on the curve), a mass (a finite number, 0 or
// more), or refused. A negative mass would make more than all of the sample
// pass a sieve, and a mass that is no number has no place in the sums.
enum class TMass_Cell { Empty, Mass, Refused };

TMass_Cell mass_cell(const TSuperGrid& sheet, std::int32_t col, std::int32_t row, double& value, std::string& text) {
  value = 0;
  if (col < 1 || col >= sheet.ColCount()) return TMass_Cell::Empty;
  text = trimmed(sheet.Cells(col, row));
  if (text.empty()) return TMass_Cell::Empty;
  double v = 0;
  if (!Try_Text_To_Real(text, v) || !std::isfinite(v) || v < 0) return TMass_Cell::Refused;
  value = v;
  return TMass_Cell::Mass;
}

// A sieve opening with the decimals it was given (at least two, as the
// report's other sizes): 0.425 and 0.075 mm, not 0.42 and 0.07.
std::string sieve_size_text(double size) {
  int decimals = 2;
  while (decimals < 6) {
    const double scale = std::pow(10.0, decimals);
    if (std::fabs(std::round(size * scale) / scale - size) <= 1E-9 * std::max(1.0, std::fabs(size))) break;
    ++decimals;
  }
  return Format_Text("%." + std::to_string(decimals) + "f", size);
}

std::string blanks_for_underscores(std::string text) {
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

// The chart's geometry and one band row stacked above or below it.
struct TChart {
  const TSieve_Options& o;
  double range_min = 0, range_max = 0;
  double xl = 0, xr = 0;
  double x(double size) const {
    const double v = std::log(size) * o.horizontal_scaler;
    return o.x_increases_left_to_right ? v : -v;
  }
  double y(double percent) const { return o.y_increases_bottom_to_top ? percent : 100 - percent; }
  bool in_range(double size) const { return size >= range_min && size <= range_max; }
};

class TBand_Drawer {
 public:
  TBand_Drawer(S2D_Object& plot, const TChart& chart, bool upper, double& edge)
      : plot_(plot), chart_(chart), upper_(upper), edge_(edge) {}

  void row(double height) {
    if (upper_) {
      low_ = edge_;
      high_ = edge_ + height;
      edge_ = high_;
    } else {
      high_ = edge_;
      low_ = edge_ - height;
      edge_ = low_;
    }
    has_row_ = true;
  }
  void font(double size) { font_ = size; }

  void box(double s1, double s2, const std::vector<std::string>& lines) {
    if (!has_row_) return;
    double a = std::min(s1, s2), b = std::max(s1, s2);
    if (b < chart_.range_min || a > chart_.range_max) return;
    a = std::max(a, chart_.range_min);
    b = std::min(b, chart_.range_max);
    const double xa = chart_.x(a), xb = chart_.x(b);
    plot_.Save_Line(0, line_, xa, low_, xa, high_, true);
    plot_.Save_Line(0, line_, xb, low_, xb, high_, true);
    plot_.Save_Line(0, line_, xa, low_, xb, low_, true);
    plot_.Save_Line(0, line_, xa, high_, xb, high_, true);
    std::vector<std::string> shown;
    for (const std::string& line : lines)
      if (!trimmed(line).empty()) shown.push_back(line);
    if (shown.empty()) return;
    const double step = (high_ - low_) / (static_cast<double>(shown.size()) + 1);
    double y = high_ - step;
    for (const std::string& line : shown) {
      // A name wider than its box (a narrow grade, or a box cut at the end
      // of the range) is made smaller until it fits inside.
      double size = font_, w = 0, h = 0;
      measure(line, size, w, h);
      const double room = 0.92 * std::fabs(xb - xa);
      if (w > room && w > 0) size *= room / w;
      plot_.save_txt(0, (xa + xb) / 2, y, 90, size, 1, 1, clBlack, false, clWhite, line);
      y -= step;
    }
  }

  void label(double size, const std::string& text) {
    if (!has_row_ || !chart_.in_range(size)) return;
    const double x = chart_.x(size), middle = (low_ + high_) / 2;
    const double reach = font_ / 2 + 0.1;
    if (upper_)
      plot_.Save_Line(0, line_, x, low_ + 0.2, x, middle - reach, true);
    else
      plot_.Save_Line(0, line_, x, high_ - 0.2, x, middle + reach, true);
    // Labels keep a third of the font size apart, so that neighbours do not
    // read as one number.
    Rectangle_Type r = centred_rect(x, middle, text);
    r.X_Min -= font_ / 6;
    r.X_Max += font_ / 6;
    if (mask_.overlap(r)) return;
    mask_.Add_Mask(r);
    plot_.save_txt(0, x, middle, 90, font_, 1, 1, clBlack, false, clWhite, text);
  }

  void title(const std::string& text) {
    if (!has_row_ || text.empty()) return;
    const double middle = (low_ + high_) / 2;
    double w = 0, h = 0;
    measure(text, w, h);
    double x = chart_.xr + font_;
    // Each step moves one font size right; the band holds few labels, so a
    // free place comes soon, and a bound keeps a zero font from spinning.
    for (int tries = 0; tries < 1000; ++tries) {
      const Rectangle_Type r{x, middle - h / 2, x + w, middle + h / 2};
      if (!mask_.overlap(r)) {
        mask_.Add_Mask(r);
        break;
      }
      x += font_ > 0 ? font_ : 1;
    }
    plot_.save_txt(0, x, middle, 90, font_, 0, 1, clBlack, false, clWhite, text);
  }

 private:
  void measure(const std::string& text, double& w, double& h) { measure(text, font_, w, h); }
  void measure(const std::string& text, double size, double& w, double& h) {
    w = h = 0;
    if (plot_.OVSurface) plot_.OVSurface->get_text_size(text, plot_.Font.name, size, w, h, 1.0);
  }
  Rectangle_Type centred_rect(double x, double y, const std::string& text) {
    double w = 0, h = 0;
    measure(text, w, h);
    return Rectangle_Type{x - w / 2, y - h / 2, x + w / 2, y + h / 2};
  }

  S2D_Object& plot_;
  const TChart& chart_;
  bool upper_;
  double& edge_;
  double low_ = 0, high_ = 0;
  bool has_row_ = false;
  double font_ = 1;
  LType line_{psSolid, 1, clBlack};
  Mask_Object_Type mask_;
};

// One block of the annotation file drawn as band rows.
void draw_block(TBand_Drawer& band, const std::string& file, const std::string& block,
                const std::function<bool(const std::string& question)>& abort_at_bad_value) {
  TAskii reader;
  reader.Abort_At_Bad_Value = abort_at_bad_value;
  reader.LoadFromFile(file, ' ');
  bool inside = false;
  while (reader.MoveNext()) {
    const std::string command = reader.Command();
    if (command.empty()) continue;
    if (!inside) {
      if (command == "BLOCK:") {
        std::string name = trimmed(reader.ToEOL());
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        inside = name == block;
      }
      continue;
    }
    if (command == "END:") return;
    if (command == "HEIGHT:") {
      band.row(reader.R());
    } else if (command == "FONT_SIZE:") {
      band.font(reader.R());
    } else if (command == "BOX:") {
      const double s1 = reader.R(), s2 = reader.R();
      const std::int32_t n = std::clamp(reader.I(), 0, 3);
      std::vector<std::string> lines;
      for (std::int32_t k = 0; k < n; ++k) lines.push_back(blanks_for_underscores(reader.S()));
      band.box(s1, s2, lines);
    } else if (command == "XLAB:") {
      const double s = reader.R();
      band.label(s, blanks_for_underscores(reader.S()));
    } else if (command == "XTITLE:") {
      band.title(blanks_for_underscores(trimmed(reader.ToEOL())));
    }
  }
}

// A drawn curve as its key shows it.
struct TSieve_Key_Entry {
  std::string sample;
  LType line;
  LType symbol_line;
  std::int32_t symbol = 0;
};

// The key beside the chart, below the band titles: for each drawn sample,
// in datasheet order, a stretch of its curve with its symbol and its name,
// so that each curve can be told by its sample.
void draw_key(S2D_Object& plot, const TChart& chart, const TSieve_Options& o,
              const std::vector<TSieve_Key_Entry>& key) {
  if (key.empty()) return;
  constexpr double text_size = 2, row = 4, stretch = 6;
  const double x0 = chart.xr + 3;
  double y = 100 - row / 2;
  plot.save_txt(0, x0, y, 90, text_size, 0, 1, clBlack, false, clWhite, "Samples");
  for (const TSieve_Key_Entry& entry : key) {
    y -= row;
    plot.XyList.Clear();
    plot.XyList.Add(xy_type{x0, y});
    plot.XyList.Add(xy_type{x0 + stretch, y});
    plot.save_polyline(0, entry.line, "", clBlack, 1, true, clWhite, 100, 0, 0, plNone, 1, 10, 14, clBlack, true);
    plot.Save_Symbol(0, entry.symbol_line, x0 + stretch / 2, y, entry.symbol, o.symbol_size, o.symbol_size, 0, true);
    plot.save_txt(0, x0 + stretch + 1.5, y, 90, text_size, 0, 1, clBlack, false, clWhite, entry.sample);
  }
}

}  // namespace

double Sieve_Grain_Size_At(const std::vector<mesh_type>& used, double p) {
  for (std::size_t k = 0; k + 1 < used.size(); ++k) {
    const mesh_type& coarse = used[k];
    const mesh_type& fine = used[k + 1];
    const double hi = std::max(coarse.percent_finer, fine.percent_finer);
    const double lo = std::min(coarse.percent_finer, fine.percent_finer);
    if (p > hi || p < lo || !(coarse.size > 0) || !(fine.size > 0)) continue;
    if (hi == lo) return fine.size;
    const double t = (p - fine.percent_finer) / (coarse.percent_finer - fine.percent_finer);
    return std::exp(std::log(fine.size) + (std::log(coarse.size) - std::log(fine.size)) * t);
  }
  return std::numeric_limits<double>::quiet_NaN();
}

TSieve_Analysis::TSieve_Analysis() = default;
TSieve_Analysis::~TSieve_Analysis() = default;

namespace {

using TSieve_Table = std::array<mesh_type, 50>;

// The sieves of the sieve columns, each with its name and mesh size from
// its title and the number of rows that give it a mass; the smallest and
// largest sizes. False, with the reason shown, for a title without a size.
bool read_sieve_table(const TSuperGrid& sheet, const TSieve_Options& o, TSieve_Table& table, double& smallest,
                      double& largest) {
  for (std::int32_t c = o.first_sieve_column; c <= o.last_sieve_column; ++c) {
    const std::string title = sheet.Cells(c, 0);
    const std::size_t open = title.find('('), close = title.find(')', open == std::string::npos ? 0 : open);
    double size = 0;
    bool readable = open != std::string::npos && close != std::string::npos;
    if (readable) {
      readable = Try_Text_To_Real(title.substr(open + 1, close - open - 1), size) && size > 0;
    }
    if (!readable) {
      const std::string which = Format_Text("column %d of the sieve columns %d to %d (SIEVE FIRST_SIEVE_COLUMN to "
                                            "SIEVE LAST_SIEVE_COLUMN)",
                                            c, o.first_sieve_column, o.last_sieve_column);
      Zardoz_Error((trimmed(title).empty() ? "The datasheet's " + which + " has no title"
                                             : "The title \"" + title + "\" of the datasheet's " + which +
                                                   " gives no mesh size") +
                   ": a sieve column's title names the sieve and its mesh size in millimetres in brackets, such as "
                   "\"No. 10 (2.0)\".");
      return false;
    }
    mesh_type& mesh = table[c];
    mesh.name = trimmed(title.substr(0, open));
    mesh.size = size;
    for (std::int32_t r = sheet.First_Data_Row(); r < sheet.RowCount(); ++r)
      if (!trimmed(sheet.Cells(c, r)).empty()) ++mesh.references;
    smallest = std::min(smallest, size);
    largest = std::max(largest, size);
  }
  return true;
}

// The grain-size range the chart spans and its horizontal extent. False,
// with the reason shown, for a range that a logarithmic axis cannot hold.
bool set_chart_range(const TSieve_Options& o, double smallest, double largest, TChart& chart) {
  if (o.data_range == 1) {
    chart.range_min = 0.001, chart.range_max = 500;
  } else if (o.data_range == 2) {
    chart.range_min = smallest, chart.range_max = largest;
  } else {
    chart.range_min = std::min(o.min_value, o.max_value), chart.range_max = std::max(o.min_value, o.max_value);
  }
  if (!(chart.range_min > 0) || !(chart.range_max > chart.range_min)) {
    Zardoz_Error("The grain-size range of the sieve diagram must run between two sizes greater than 0.");
    return false;
  }
  chart.xl = std::min(chart.x(chart.range_min), chart.x(chart.range_max));
  chart.xr = std::max(chart.x(chart.range_min), chart.x(chart.range_max));
  return true;
}

// The chart's grid: a line at every size 1 to 10 of each decade and at the
// range's ends, and every ten percent with its number.
void draw_chart_grid(S2D_Object& plot, const TChart& chart) {
  const LType grid_line{psSolid, 1, clBlack};
  for (int m = -3; m <= 2; ++m)
    for (int k = 1; k <= 10; ++k) {
      const double size = k * std::pow(10.0, m);
      if (chart.in_range(size)) plot.Save_Line(0, grid_line, chart.x(size), chart.y(0), chart.x(size), chart.y(100), true);
    }
  for (const double size : {chart.range_min, chart.range_max})
    plot.Save_Line(0, grid_line, chart.x(size), chart.y(0), chart.x(size), chart.y(100), true);
  for (int p = 0; p <= 100; p += 10) {
    plot.Save_Line(0, grid_line, chart.xl, chart.y(p), chart.xr, chart.y(p), true);
    plot.save_txt(0, chart.xl - 0.5, chart.y(p), 90, 1.5, 2, 1, clBlack, false, clWhite, std::to_string(p));
  }
  plot.save_txt(0, chart.xl - 4, chart.y(50), 0, 2, 1, 1, clBlack, false, clWhite, "PERCENT FINER BY WEIGHT");
}

// The bands above and then below the chart: the sieves used, then the
// blocks of the annotation file asked for on that side, each stacked
// outwards from the last.
void draw_bands(S2D_Object& plot, const TChart& chart, const TSieve_Options& o, const TSieve_Table& table) {
  std::error_code ec;
  const bool annotation_there = std::filesystem::exists(o.annotation_file, ec);
  for (const bool upper : {true, false}) {
    double edge = upper ? 100 : 0;
    if (upper ? o.sieves_used_upper : o.sieves_used_lower) {
      TBand_Drawer band(plot, chart, upper, edge);
      // As high as the annotation file's rows are for their font.
      band.row(std::max(3.0, 2.6 * o.used_sieves_font_size));
      band.font(o.used_sieves_font_size);
      for (std::int32_t c = o.first_sieve_column; c <= o.last_sieve_column; ++c) {
        const mesh_type& mesh = table[c];
        if (mesh.references == 0 && !o.include_unreferenced_sieves) continue;
        band.label(mesh.size, mesh.name);
        if (o.used_sieves_reference_lines && chart.in_range(mesh.size))
          plot.Save_Line(0, o.used_sieves_line_style, chart.x(mesh.size), chart.y(0), chart.x(mesh.size),
                         chart.y(100), true);
      }
      band.title(o.used_sieves_title);
    }
    for (std::size_t b = 0; b < Sieve_Annotation_Blocks.size(); ++b) {
      if (!(upper ? o.upper[b] : o.lower[b])) continue;
      if (!annotation_there) {
        Zardoz_Error(Missing_Input_File_Text(o.annotation_file, "annotation"));
        continue;
      }
      TBand_Drawer band(plot, chart, upper, edge);
      draw_block(band, o.annotation_file, Sieve_Annotation_Blocks[b], o.Abort_At_Bad_Value);
    }
  }
}

// A sample's masses: what it weighed before sieving and what the sieves
// and the pan held after.
struct TSample_Masses {
  double initial = 0, final_mass = 0;
};

// Reads row r's masses into the sieve table and works out each sieve's
// percentages of the initial mass; `used` gets the sieves that held a
// mass. Returns why the sample is left out, or nothing when it is used.
std::optional<std::string> read_sample(const TSuperGrid& sheet, const TSieve_Options& o, std::int32_t r,
                                       TSieve_Table& table, TSample_Masses& masses, std::vector<mesh_type>& used) {
  double initial = 0;
  std::string total_text;
  const TMass_Cell total = mass_cell(sheet, o.total_mass_column, r, initial, total_text);
  if (total == TMass_Cell::Empty) return "Missing Total mass Definition";
  // Every percentage is of the initial mass: none can be given for a
  // sample that weighed nothing.
  if (total == TMass_Cell::Refused || !(initial > 0))
    return "the total mass '" + total_text + "' is no mass greater than 0";
  std::string bad;
  double retained_total = 0;
  for (std::int32_t c = o.first_sieve_column; c <= o.last_sieve_column; ++c) {
    mesh_type& mesh = table[c];
    std::string text;
    const TMass_Cell read = mass_cell(sheet, c, r, mesh.mass_retained, text);
    if (read == TMass_Cell::Refused)
      bad += (bad.empty() ? "" : ", ") + ("sieve " + mesh.name + " (" + sieve_size_text(mesh.size) + " mm) '" +
                                            text + "'");
    mesh.used = read == TMass_Cell::Mass;
    retained_total += mesh.mass_retained;
  }
  double remainder = 0;
  std::string remainder_text;
  if (mass_cell(sheet, o.remainder_column, r, remainder, remainder_text) == TMass_Cell::Refused)
    bad += (bad.empty() ? "" : ", ") + ("pan '" + remainder_text + "'");
  if (!bad.empty()) return bad + " is no mass of 0 or more";
  masses.initial = initial;
  masses.final_mass = retained_total + remainder;
  double cumulative = 0;
  for (std::int32_t c = o.first_sieve_column; c <= o.last_sieve_column; ++c) {
    mesh_type& mesh = table[c];
    mesh.percent_retained = mesh.mass_retained / initial * 100;
    cumulative += mesh.percent_retained;
    mesh.cumulative_retained = cumulative;
    mesh.percent_finer = 100 - cumulative;
    if (mesh.used) used.push_back(mesh);
  }
  return std::nullopt;
}

// A sample's part of the report: its masses, the table of its sieves and
// the sizes and coefficients read off its curve.
std::string sample_report(const std::string& sample, const TSample_Masses& masses,
                          const std::vector<mesh_type>& used) {
  const double initial = masses.initial, final_mass = masses.final_mass;
  const double lost = initial - final_mass;
  std::string report;
  report += "\r\n" + sample + "\r\n\r\n";
  report += "   Initial Dry Mass .... " + Real_To_Text(2, initial) + "\r\n";
  report += "   Total Final Mass  ... " + Real_To_Text(2, final_mass) + "\r\n";
  report += "   Mass Lost ........... " + Real_To_Text(2, lost) + " (" + Real_To_Text(1, lost / initial * 100) +
            "%)\r\n\r\n";
  report += "     Screen     Screen      Mass               Cumulative\r\n";
  report += "      Name     Size (mm)  Retained  % Retained % Retained  % Finer\r\n";
  report += "   ---------- ---------- ---------- ---------- ---------- ----------\r\n";
  for (const mesh_type& mesh : used)
    report += "   " + Format_Text("%10s %10s %10.2f %10.1f %10.1f %10.1f", mesh.name, sieve_size_text(mesh.size),
                                  mesh.mass_retained, mesh.percent_retained, mesh.cumulative_retained,
                                  mesh.percent_finer) +
              "\r\n";
  // The characteristic sizes read off the curve, and the uniformity
  // (D60 / D10) and curvature (D30 squared / (D10 D60)) coefficients
  // that grade the sample.
  const double d10 = Sieve_Grain_Size_At(used, 10), d30 = Sieve_Grain_Size_At(used, 30);
  const double d50 = Sieve_Grain_Size_At(used, 50), d60 = Sieve_Grain_Size_At(used, 60);
  auto size_text = [](double d) { return std::isnan(d) ? std::string("n/a") : Real_To_Text(4, d) + " mm"; };
  report += "\r\n   D10 ................. " + size_text(d10) + "\r\n";
  report += "   D30 ................. " + size_text(d30) + "\r\n";
  report += "   D50 ................. " + size_text(d50) + "\r\n";
  report += "   D60 ................. " + size_text(d60) + "\r\n";
  const bool coefficients = !std::isnan(d10) && !std::isnan(d30) && !std::isnan(d60) && d10 > 0;
  report += "   Uniformity (Cu) ..... " + (coefficients ? Real_To_Text(2, d60 / d10) : std::string("n/a")) + "\r\n";
  report += "   Curvature (Cc) ...... " +
            (coefficients ? Real_To_Text(2, d30 * d30 / (d10 * d60)) : std::string("n/a")) + "\r\n";
  return report;
}

// A sample's curve through its used sieves with a symbol at each, and its
// entry in the key.
void draw_sample(S2D_Object& plot, const TChart& chart, const TSieve_Options& o, const std::string& sample,
                 const std::vector<mesh_type>& used, const LType& line_type, const TSizeColor& symbol,
                 std::vector<TSieve_Key_Entry>& key) {
  if (used.empty()) return;
  plot.XyList.Clear();
  for (const mesh_type& mesh : used) plot.XyList.Add(xy_type{chart.x(mesh.size), chart.y(mesh.percent_finer)});
  plot.save_polyline(0, line_type, "", clBlack, 1, true, clWhite, 100, 0, 0, plNone, 1, 10, 14, clBlack, true);
  const LType symbol_line{psSolid, o.symbol_thickness, symbol.color};
  for (const mesh_type& mesh : used)
    plot.Save_Symbol(0, symbol_line, chart.x(mesh.size), chart.y(mesh.percent_finer), symbol.size, o.symbol_size,
                     o.symbol_size, 0, true);
  key.push_back({sample, line_type, symbol_line, symbol.size});
}

}  // namespace

bool TSieve_Analysis::Process(const TSieve_Options& o) {
  if (!DataGrid) return false;
  TSuperGrid& sheet = *DataGrid;
  if (o.first_sieve_column < 2 || o.last_sieve_column > 49 || o.first_sieve_column > o.last_sieve_column) {
    Zardoz_Error("The sieve columns must run from a first to a last column between columns 2 and 49.");
    return false;
  }
  Sieve_Table = {};
  double smallest = 1E300, largest = -1E300;
  if (!read_sieve_table(sheet, o, Sieve_Table, smallest, largest)) return false;
  TChart chart{o};
  if (!set_chart_range(o, smallest, largest, chart)) return false;

  S2D = std::make_unique<S2D_Object>(scChart, true, "");
  S2D_Object& plot = *S2D;
  draw_chart_grid(plot, chart);
  draw_bands(plot, chart, o, Sieve_Table);

  std::string report;
  std::vector<TSieve_Key_Entry> key;
  // The samples left out for masses that cannot be weighed into the sums,
  // told once at the end with how many samples were drawn.
  std::vector<std::string> refused;
  std::int64_t drawn = 0;
  Zardoz_Show_Line("Processing ...");
  // A row without a symbol or line style of its own draws with the last
  // one read.
  TSizeColor symbol;
  LType line_type{psSolid, 1, clBlack};
  const std::int32_t rows = sheet.RowCount();
  for (std::int32_t r = sheet.First_Data_Row(); r < rows; ++r) {
    Zardoz_Progress(r, rows);
    if (Zardoz_Cancelled) {
      S2D.reset();
      return false;
    }
    if (trimmed(sheet.Cells(1, r)) != "1") continue;
    const std::string sample = trimmed(sheet.Cells(o.sample_id_column, r));
    if (sample.empty()) continue;
    const std::string symbol_text = trimmed(sheet.Cells(o.symbol_column, r));
    if (symbol_text.empty())
      Zardoz_Error("Missing Symbol Definition");
    else
      symbol = Parse_Size_Color(symbol_text);
    const std::string line_text = trimmed(sheet.Cells(o.line_style_column, r));
    if (line_text.empty())
      Zardoz_Error("Missing Line Style Definition");
    else
      line_type = Parse_Line_Type(line_text);
    TSample_Masses masses;
    std::vector<mesh_type> used;
    if (const std::optional<std::string> why = read_sample(sheet, o, r, Sieve_Table, masses, used)) {
      refused.push_back("sample \"" + sample + "\" (row " + std::to_string(sheet.Data_Row_Of(r)) + "): " + *why);
      continue;
    }
    if (o.generate_report) report += sample_report(sample, masses, used);
    ++drawn;
    draw_sample(plot, chart, o, sample, used, line_type, symbol, key);
  }
  draw_key(plot, chart, o, key);
  if (!refused.empty())
    Zardoz_Error(std::to_string(refused.size()) + (refused.size() == 1 ? " sample was" : " samples were") +
                 " left out: " + Some_Entries(refused) + ".");
  Zardoz_Show_Used_And_Left_Out(drawn, static_cast<std::int64_t>(refused.size()), "sample", "drawn");
  if (o.generate_report) Save_File_Safely(report_file_name, report);
  return true;
}
