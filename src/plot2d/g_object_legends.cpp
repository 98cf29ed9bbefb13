#include <algorithm>
#include <memory>
#include <vector>

#include "plot2d/g_object.h"
#include "plot2d/legend_builder.h"
#include "plot2d/ov_surface.h"

void g_object::save_legend_automatic(const std::string& TableName, const TPlot_Legends& legends) {
  const int index = Find_Legend_Builder(TableName);
  if (index < 0) return;
  Create_Legend_Builder(index, this, legends)->Auto_Save();
}

void g_object::save_legend(const std::string& TableName, const Rectangle_Type& position,
                           const TPlot_Legends& legends) {
  const int index = Find_Legend_Builder(TableName);
  if (index < 0) return;
  Create_Legend_Builder(index, this, legends)->SaveAt(position);
}

// The active legends stand side by side from the first one's own left edge,
// all as wide as the widest of them, without gaps; their heights and
// vertical places stay as each builder computed them.
void g_object::save_legends(double vert_exag, const TPlot_Legends& legends) {
  OVSurface->VertExag = vert_exag;
  std::vector<std::unique_ptr<TLegendBuilder>> builders;
  for (int k = 0; k < Legend_Builder_Count; ++k) {
    std::unique_ptr<TLegendBuilder> builder = Create_Legend_Builder(k, this, legends);
    if (builder && builder->Active) builders.push_back(std::move(builder));
  }
  double widest = 0;
  for (const auto& builder : builders) widest = std::max(widest, builder->Width / 100 * Diagram_Project_Size_2D());
  double x = 0;
  for (const auto& builder : builders) {
    if (x == 0) x = builder->LegendPosition.X_Min;
    builder->LegendPosition.X_Min = x;
    builder->LegendPosition.X_Max = x + widest;
    x = builder->LegendPosition.X_Max;
    builder->SaveAt(builder->LegendPosition);
  }
}
