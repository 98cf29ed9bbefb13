#include "diagrams/hydrochem.h"

#include <algorithm>

#include "core/composite_options.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "plot2d/s2d_object.h"

namespace {

// An empty cell, or one that does not read as a number, holds none of the ion.
double ion_value(const TSuperGrid& sheet, std::int32_t col, std::int32_t row) {
  if (col < 2 || col >= sheet.ColCount()) return 0;
  const std::string text = Trim_Text(std::string(sheet.Cell(col, row)));
  if (text.empty()) return 0;
  const double value = Text_To_Real_Def_Settings(text, sheet.NumericFormat, Failed_Conversion_Value);
  return value == Failed_Conversion_Value ? 0 : value;
}

bool row_holds_text(const TSuperGrid& sheet, std::int32_t row) {
  for (std::int32_t col = 2; col < sheet.ColCount(); ++col)
    if (!Trim_Text(std::string(sheet.Cell(col, row))).empty()) return true;
  return false;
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
    s.na = ion_value(sheet, c.na_column, r);
    s.k = ion_value(sheet, c.k_column, r);
    s.ca = ion_value(sheet, c.ca_column, r);
    s.mg = ion_value(sheet, c.mg_column, r);
    s.cl = ion_value(sheet, c.cl_column, r);
    s.hco3 = ion_value(sheet, c.hco3_column, r);
    s.co3 = ion_value(sheet, c.co3_column, r);
    s.so4 = ion_value(sheet, c.so4_column, r);
    s.c_defined = c.cation_include;
    s.a_defined = c.anion_include;
    for (std::size_t n = 0; n < 4; ++n) {
      if (c.cation_include[n]) s.c[n] = ion_value(sheet, c.cation_column[n], r);
      if (c.anion_include[n]) s.a[n] = ion_value(sheet, c.anion_column[n], r);
      s.c_a[n] = s.c[n] * c.cation_factor[n];
      s.a_a[n] = s.a[n] * c.anion_factor[n];
    }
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

void THydroChem::compute_ion_balances() {
  create_full_ion_list();
  for (const ion_type& s : ion_list)
    DataGrid->Add(m_columns.ion_balance_column, s.row,
                  s.ion_balance == Ion_Balance_Unset
                      ? std::string()
                      : Real_To_Text_Settings(1, DataGrid->NumericFormat, s.ion_balance));
}

void THydroChem::compute_tds() {
  create_full_ion_list();
  for (const ion_type& s : ion_list)
    DataGrid->Add(m_columns.tds_column, s.row, Real_To_Text_Settings(1, DataGrid->NumericFormat, s.tds));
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
