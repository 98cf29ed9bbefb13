/*
 * Compares a block model with the samples of a datasheet. Process binds the columns and loads the
 * model before the row pass; Process_Row then adds one measured/model pair to Particles and to the
 * running sums. Finalize releases the model, turns the sums into a correlation title and has a
 * local scattergram draw the pairs, taking over the finished plot.
 */
#include "diagrams/solid_kgram.h"

#include <cmath>
#include <string>

#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "plot2d/s2d_object.h"

std::string Kgram_Correlation_Title(double n, double sum_x, double sum_y, double sum_x2, double sum_y2, double sum_xy) {
  const std::string title = "Correlation Coefficient = ";
  // Pearson's r from sums alone. For the pairs (1,2), (2,4), (3,6) the spread is (14 - 12) * (56 -
  // 48) = 16 and the numerator 28 - 24 = 4, so r = 4 / 4 = 1.
  const double spread = n > 0 ? (sum_x2 - sum_x * sum_x / n) * (sum_y2 - sum_y * sum_y / n) : 0;
  // Written as a negation so that a NaN spread also ends here, along with zero and a product that
  // rounding pushed below zero.
  if (!(spread > 0)) return title + "undefined";
  return title + Real_To_Text(6, (sum_xy - sum_x * sum_y / n) / std::sqrt(spread));
}

TSolid_Kgram::TSolid_Kgram(TOvCommandType op_type, TSuperGrid& datasheet, const TSolid_Kgram_Options& options)
    : TDataGator(op_type, false, datasheet), m_options(options) {}

TSolid_Kgram::~TSolid_Kgram() = default;

bool TSolid_Kgram::Process() {
  Zardoz_Show_Line("Extracting data from datasheet into memory stream ...");
  if (!DefCol(XY, m_options.x_column, m_options.output_xy_units, true, true, m_options.y_column)) return false;
  if (!DefCol(Z, m_options.z_column, m_options.output_z_units, true, true)) return false;
  if (!DefCol(G, m_options.g_column, Units_Undefined, false, true)) return false;
  m_model = std::make_unique<TSolid>();
  std::string name = m_options.solid_name;
  if (!m_model->Load_Model(name, false)) return false;
  // A second run must not add to the sums of the first.
  sum_g = sum_m = sum_g2 = sum_m2 = sum_gm = 0;
  Particles.Initialize(XYZ_Particles);
  const bool ran = TDataGator::Process();
  if (ran) Finalize();
  return ran;
}

void TSolid_Kgram::Process_Row() {
  const TSolid& m = *m_model;
  const double value = m.node(m.x_local(XY.X), m.y_local(XY.Y), m.z_local(Z.Value));
  // Skipped before the sums are touched, so sums and pairs cover the same rows; Finalize takes n
  // from the pairs.
  if (Is_No_Data(value)) return;
  const double g = G.Value;
  sum_g += g, sum_m += value, sum_g2 += g * g, sum_m2 += value * value, sum_gm += g * value;
  Particles.Add_XYZ(Data_Row(), g, value, 0);
}

void TSolid_Kgram::Finalize() {
  m_model.reset();
  const double n = Particles.Population;
  TScattergram_Options o = m_options.scattergram;
  o.north_axis.title.caption = Kgram_Correlation_Title(n, sum_g, sum_m, sum_g2, sum_m2, sum_gm);
  o.scat_polynomial_order = 1;
  o.scat_plot_polynomial = false;
  o.scat_polynomial_ltype = LType{psSolid, 1, 0x0000FF};
  o.scat_connect_points = false;
  o.scat_log_x = o.scat_log_y = false;
  o.scat_plot_regression = true;
  o.include_symbols = true;
  o.point_map.include_uniform_symbols = true;
  o.point_map.uniform_symbol = m_options.symbol;
  o.point_map.uniform_symbol_fixed = true;
  o.point_map.uniform_symbol_size = m_options.symbol_size;
  o.point_map.include_column_symbols = false;
  if (Particles.Finalize(1, false)) {
    TGU_Scattergram chart(undefined_command, false, GatorGrid, o);
    chart.S2D = std::make_unique<S2D_Object>(scChart, true, "");
    chart.Particles.Initialize(XYZ_Particles);
    chart.Particles.Copy_Particles(Particles);
    chart.Finalize();
    // The chart dies with this block, so its plot is moved out to the member that outlives it.
    S2D = std::move(chart.S2D);
  } else {
    Zardoz_Error("No sample of the datasheet lies on a defined voxel of " + m_options.solid_name + ".");
  }
  TDataGator::Finalize();
}
