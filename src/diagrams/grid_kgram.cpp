/*
 * Pairs each datasheet row's observed value with the grid value at its coordinates, then draws the
 * pairs as a scattergram titled with their correlation. Process readies the columns, grid, sums
 * and particle list before the base class runs, Process_Row adds a pair to both the sums and the
 * list, and Finalize turns them into the correlation and the chart. Process calls Finalize itself,
 * after a successful run.
 */
#include "diagrams/grid_kgram.h"

#include <cmath>
#include <string>

#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "plot2d/s2d_object.h"

TGU_GridKgram::TGU_GridKgram(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet,
                             const TGrid_Kgram_Options& options)
    : TDataGator(op_type, new_datasheet, datasheet), m_options(options) {}

TGU_GridKgram::~TGU_GridKgram() = default;

bool TGU_GridKgram::Process() {
  Zardoz_Show_Line("Extracting data from datasheet into memory stream ...");
  if (!DefCol(XY, m_options.x_column, m_options.output_xy_units, true, true, m_options.y_column)) return false;
  if (!DefCol(Z, m_options.z_column, Units_Undefined, false, true)) return false;
  m_grid = std::make_unique<TGrd>();
  std::string grid_name = m_options.grid_name;
  if (!m_grid->Load(grid_name, "")) return false;
  sum_x = sum_y = sum_x2 = sum_y2 = sum_xy = 0;
  Particles.Initialize(XYZ_Particles);
  const bool ran = TDataGator::Process();
  if (ran) Finalize();
  return ran;
}

void TGU_GridKgram::Process_Row() {
  const double node = m_grid->Node(m_grid->X_Local(XY.X), m_grid->Y_Local(XY.Y));
  // Off the lattice or a null node: nothing to compare.
  if (node <= -9.99999E26) return;
  const double x = Z.Value, y = node;
  sum_x += x, sum_y += y, sum_x2 += x * x, sum_y2 += y * y, sum_xy += x * y;
  Particles.Add_XYZ(Data_Row(), x, y, 0);
}

void TGU_GridKgram::Finalize() {
  // Only Process_Row looks values up in the grid, so it is freed before the chart is built.
  m_grid.reset();
  if (Particles.Finalize(1, false)) {
    const double n = Particles.Population;
    // For the pairs (1,2), (2,4) and (3,6) the sums are 6, 12, 14, 56 and 28, so spread is 2 * 8 =
    // 16 and the correlation (28 - 24) / 4 = 1.
    const double spread = (sum_x2 - sum_x * sum_x / n) * (sum_y2 - sum_y * sum_y / n);
    // Observed or grid values all the same have no correlation to speak of.
    correlation = spread > 0 ? (sum_xy - sum_x * sum_y / n) / std::sqrt(spread) : 0;
    TScattergram_Options o = m_options.scattergram;
    o.north_axis.title.caption = "Correlation Coefficient = " + Real_To_Text(6, correlation);
    o.scat_polynomial_order = 1;
    o.scat_plot_polynomial = false;
    o.scat_connect_points = false;
    o.scat_log_x = o.scat_log_y = false;
    o.scat_plot_regression = true;
    TGU_Scattergram chart(undefined_command, false, GatorGrid, o);
    chart.S2D = std::make_unique<S2D_Object>(scChart, true, "");
    chart.Particles.Initialize(XYZ_Particles);
    chart.Particles.Copy_Particles(Particles);
    chart.Finalize();
    S2D = std::move(chart.S2D);
  }
  TDataGator::Finalize();
}
