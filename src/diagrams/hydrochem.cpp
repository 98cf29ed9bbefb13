#include "diagrams/hydrochem.h"

#include <algorithm>
#include <cmath>

#include "core/composite_options.h"
#include "core/output_contents.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "core/zardoz_passed_over.h"
#include "datasheet/super_grid.h"
#include "plot2d/s2d_object.h"

namespace {

// How a cell of an ion column reads. An empty cell (or a column the options
// do not set) holds no value: the ion was not reported and takes no part in
// the sample. A value must be a concentration, a finite number of mg/l, 0 or
// more; anything else ("abc", "inf", a negative number) is refused: counted
// as 0 it would move the sample's balance and its place on every diagram
// with no one told.
enum class TIon_Cell { Absent, Empty, Value, Refused };

TIon_Cell read_ion(const TSuperGrid& sheet, std::int32_t col, std::int32_t row, double& value, std::string& text) {
  value = 0;
  if (col < 2 || col >= sheet.ColCount()) return TIon_Cell::Absent;
  text = Trim_Text(std::string(sheet.Cell(col, row)));
  if (text.empty()) return TIon_Cell::Empty;
  const double read = Text_To_Real_Def_Settings(text, sheet.NumericFormat, Failed_Conversion_Value);
  if (read == Failed_Conversion_Value || !std::isfinite(read) || read < 0) return TIon_Cell::Refused;
  value = read;
  return TIon_Cell::Value;
}

bool row_holds_text(const TSuperGrid& sheet, std::int32_t row) {
  for (std::int32_t col = 2; col < sheet.ColCount(); ++col)
    if (!Trim_Text(std::string(sheet.Cell(col, row))).empty()) return true;
  return false;
}

// The sample as a message names it: its name and its data row.
std::string sample_name(const std::string& id, std::int32_t data_row) {
  return "sample \"" + Trim_Text(id) + "\" (row " + std::to_string(data_row) + ")";
}

}  // namespace

THydroChem::THydroChem(const THydroChem_Columns& columns) : m_columns(columns) {}

THydroChem::~THydroChem() = default;

std::int32_t THydroChem::create_ion_list(std::int32_t starting_line, std::int32_t polygons_per_page) {
  Zardoz_Show_Line("Creating ion list ...");
  ion_list.clear();
  const THydroChem_Columns& c = m_columns;
  const TSuperGrid& sheet = *DataGrid;
  std::int32_t r = starting_line;
  for (; static_cast<std::int32_t>(ion_list.size()) < polygons_per_page && r < sheet.RowCount(); ++r) {
    if (!sheet.RowEnabled(r) || !row_holds_text(sheet, r)) continue;
    ion_type s;
    s.row = r;
    if (c.id_column >= 0 && c.id_column < sheet.ColCount()) s.id = std::string(sheet.Cell(c.id_column, r));
    // "number/colour": a colour name or number; an empty cell gives 14 in black.
    const TSizeColor symbol = Parse_Size_Color(
        c.symbol_column >= 0 && c.symbol_column < sheet.ColCount() ? Trim_Text(sheet.Cell(c.symbol_column, r)) : "");
    s.symbol = symbol.size;
    s.color = symbol.color;
    std::string refused, empty;
    const auto ion = [&](std::int32_t col, double& value) {
      std::string text;
      switch (read_ion(sheet, col, r, value, text)) {
        case TIon_Cell::Refused:
          refused += (refused.empty() ? "" : ", ") + sheet.Column_Name(col) + " '" + text + "'";
          break;
        case TIon_Cell::Empty:
          empty += (empty.empty() ? "" : ", ") + sheet.Column_Name(col);
          break;
        default:
          break;
      }
    };
    ion(c.na_column, s.na);
    ion(c.k_column, s.k);
    ion(c.ca_column, s.ca);
    ion(c.mg_column, s.mg);
    ion(c.cl_column, s.cl);
    ion(c.hco3_column, s.hco3);
    ion(c.co3_column, s.co3);
    ion(c.so4_column, s.so4);
    s.c_defined = c.cation_include;
    s.a_defined = c.anion_include;
    for (std::size_t n = 0; n < 4; ++n) {
      if (c.cation_include[n]) ion(c.cation_column[n], s.c[n]);
      if (c.anion_include[n]) ion(c.anion_column[n], s.a[n]);
      s.c_a[n] = s.c[n] * c.cation_factor[n];
      s.a_a[n] = s.a[n] * c.anion_factor[n];
    }
    const std::int32_t data_row = sheet.Data_Row_Of(r);
    // A sample with a cell that is no concentration is left out whole: any
    // balance, total or place computed without that ion would be wrong.
    if (!refused.empty()) {
      m_refused[r] = sample_name(s.id, data_row) + ": " + refused;
      continue;
    }
    if (!empty.empty()) m_empty[r] = sample_name(s.id, data_row) + ": " + empty;
    namespace f = hydrochem_factor;
    s.na_a = s.na * f::Na;
    s.k_a = s.k * f::K;
    s.ca_a = s.ca * f::Ca;
    s.mg_a = s.mg * f::Mg;
    s.cl_a = s.cl * f::Cl;
    s.hco3_a = s.hco3 * f::HCO3;
    s.co3_a = s.co3 * f::CO3;
    s.so4_a = s.so4 * f::SO4;
    s.tds = s.na + s.k + s.ca + s.mg + s.cl + s.hco3 + s.co3 + s.so4;
    double cations = s.na_a + s.k_a + s.ca_a + s.mg_a, anions = s.cl_a + s.hco3_a + s.co3_a + s.so4_a;
    for (std::size_t n = 0; n < 4; ++n) {
      s.tds += s.c[n] + s.a[n];
      cations += s.c_a[n];
      anions += s.a_a[n];
    }
    s.ion_balance = cations + anions == 0 ? Ion_Balance_Unset : (cations - anions) / (cations + anions) * 100;
    ion_list.push_back(std::move(s));
  }
  return r;
}

std::vector<std::string> THydroChem::keep_trilinear_samples() {
  std::vector<std::string> passed_over;
  std::vector<ion_type> kept;
  for (ion_type& s : ion_list) {
    const bool cations = s.na_a + s.k_a + s.ca_a + s.mg_a > 0, anions = s.cl_a + s.hco3_a + s.co3_a + s.so4_a > 0;
    if (cations && anions) {
      kept.push_back(std::move(s));
      continue;
    }
    passed_over.push_back(sample_name(s.id, DataGrid->Data_Row_Of(s.row)) +
                          (!cations && !anions ? ": no ions" : !cations ? ": no cations" : ": no anions"));
  }
  ion_list = std::move(kept);
  return passed_over;
}

bool THydroChem::place_trilinear_samples(const std::string& diagram, const std::vector<std::string>& passed_over) {
  if (!ion_list.empty()) return true;
  report_samples("drawn", 0, passed_over);
  Zardoz_Error("No sample has both the cations and the anions a " + diagram + " diagram places.");
  S2D.reset();
  return false;
}

void THydroChem::report_samples(const std::string& verb, std::size_t used,
                                const std::vector<std::string>& passed_over) const {
  const auto values_of = [](const std::map<std::int32_t, std::string>& rows) {
    std::vector<std::string> entries;
    for (const auto& [row, entry] : rows) entries.push_back(entry);
    return entries;
  };
  const auto count = [](std::size_t n) {
    return std::to_string(n) + (n == 1 ? " sample was" : " samples were") + " left out";
  };
  if (!m_refused.empty())
    Zardoz_Error(count(m_refused.size()) + ": a cell holds no concentration (a number of mg/l, 0 or more): " +
                 Some_Entries(values_of(m_refused)) + ".");
  if (!passed_over.empty())
    Report_Run_Warning(count(passed_over.size()) + ": the diagram places a sample by its cations and its anions: " +
                       Some_Entries(passed_over) + ".");
  if (!m_empty.empty())
    Zardoz_Show_Passed_Over("Empty ion cells count as no ion (0 mg/l): " + Some_Entries(values_of(m_empty)) + ".");
  Zardoz_Show_Used_And_Left_Out(static_cast<std::int64_t>(used),
                                static_cast<std::int64_t>(m_refused.size() + passed_over.size()), "sample", verb);
}

void THydroChem::create_full_ion_list() { create_ion_list(DataGrid->First_Data_Row(), DataGrid->RowCount() - 1); }

void THydroChem::compute_ion_ranges() {
  create_full_ion_list();
  ion_min = 1E27;
  ion_max = -1E27;
  for (const ion_type& s : ion_list) {
    if (s.ion_balance == Ion_Balance_Unset) continue;
    for (const double v : {-(s.na_a + s.k_a), -s.ca_a, -s.mg_a, s.cl_a, s.hco3_a + s.co3_a, s.so4_a}) {
      ion_min = std::min(ion_min, v);
      ion_max = std::max(ion_max, v);
    }
  }
}

bool THydroChem::no_samples() {
  if (!ion_list.empty()) return false;
  // Nothing computed: the sheet stays as it was and the command says why.
  Report_No_Data(m_refused.empty() ? "the datasheet has no data rows (every row is blank or switched off)"
                                   : "every sample was refused (" + std::to_string(m_refused.size()) + " rows)");
  return true;
}

void THydroChem::compute_ion_balances() {
  create_full_ion_list();
  if (no_samples()) return;
  // Datasheet cells hold plain numbers ("1234.5", never "1,234.5"), which
  // every reader of the sheet and of its exports takes as they are.
  for (const ion_type& s : ion_list)
    DataGrid->Add(m_columns.ion_balance_column, s.row,
                  s.ion_balance == Ion_Balance_Unset
                      ? std::string()
                      : Real_To_Text_Plain_Settings(1, DataGrid->NumericFormat, s.ion_balance));
  // A refused sample has no balance: a value from an earlier run would not
  // be its own.
  for (const auto& [row, entry] : m_refused) DataGrid->Add(m_columns.ion_balance_column, row, std::string());
  report_samples("computed", ion_list.size(), {});
}

void THydroChem::compute_tds() {
  create_full_ion_list();
  if (no_samples()) return;
  for (const ion_type& s : ion_list)
    DataGrid->Add(m_columns.tds_column, s.row, Real_To_Text_Plain_Settings(1, DataGrid->NumericFormat, s.tds));
  for (const auto& [row, entry] : m_refused) DataGrid->Add(m_columns.tds_column, row, std::string());
  report_samples("computed", ion_list.size(), {});
}

void Compute_Ion_Balances(TSuperGrid& datasheet, const THydroChem_Columns& columns) {
  THydroChem engine(columns);
  engine.DataGrid = &datasheet;
  engine.compute_ion_balances();
}

void Compute_Total_Dissolved_Solids(TSuperGrid& datasheet, const THydroChem_Columns& columns) {
  THydroChem engine(columns);
  engine.DataGrid = &datasheet;
  engine.compute_tds();
}

std::string Sample_Label(const std::string& id) {
  std::string label;
  for (const char ch : id)
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_')
      label += ch;
  return label;
}
