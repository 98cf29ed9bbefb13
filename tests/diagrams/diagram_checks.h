#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "datasheet/super_grid.h"
#include "plot2d/gprime.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_base.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_layer.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_text_table.h"
#include "support/batch_program.h"
#include "support/numpy_reference.h"
#include "support/test_environment.h"

namespace ov_test {

// A datasheet of numeric columns (from column 2) written as a file the
// program loads with DATASHEET:.
inline void Write_Datasheet(const std::filesystem::path& file, const std::vector<std::string>& titles,
                            const std::vector<std::vector<double>>& rows) {
  TSuperGrid sheet(Generic_Personality);
  for (std::size_t c = 0; c < titles.size(); ++c)
    sheet.Define_Column(static_cast<std::int32_t>(c) + 2, titles[c], ctZValue, Units_Undefined);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      sheet.Add(static_cast<std::int32_t>(c) + 2, sheet.First_Data_Row() + static_cast<std::int32_t>(r), rows[r][c],
                6);
  sheet.XML_Save(file.string(), false);
}

using batch_run = batch_result;

// The built program on a script in its own project folder, with no display.
inline batch_run Run_Batch_Script(const std::filesystem::path& script) { return Run_Program_Script(script, 300000); }

inline std::unique_ptr<TGPrime> Load_Plot(const std::filesystem::path& file) {
  std::unique_ptr<TGPrime> plot = Create_Plot_Document("", "");
  if (!plot->LoadFromFile(file.string())) return nullptr;
  return plot;
}

// The items of a kind on the named layer, in list order.
template <typename T>
std::vector<const T*> Items_On(const TGPrime& plot, const std::string& layer_name, TSCKind kind) {
  std::vector<const T*> found;
  const TSCLayer* layer = plot.Header().FindLayer(layer_name);
  if (!layer) return found;
  for (TSCBase* item : plot.Items())
    if (item->Kind() == kind && item->fLayer == layer->ID) found.push_back(static_cast<const T*>(item));
  return found;
}

// Every item of a kind, in list order.
template <typename T>
std::vector<const T*> All_Of(const TGPrime& plot, TSCKind kind) {
  std::vector<const T*> found;
  for (const TSCBase* item : plot.Items())
    if (item->Kind() == kind) found.push_back(static_cast<const T*>(item));
  return found;
}

// The two-point lines drawn in one colour (a test gives each line type of
// its diagram a colour of its own).
inline std::vector<const TSCLine*> Lines_Of_Color(const TGPrime& plot, TColor color) {
  std::vector<const TSCLine*> found;
  for (const TSCLine* line : All_Of<TSCLine>(plot, TSCKind::Line))
    if (line->fLineStyle.color == color) found.push_back(line);
  return found;
}

// The right-hand text of the first text-table row whose left text is given.
inline std::string Table_Value(const TGPrime& plot, const std::string& left) {
  for (const TSCBase* item : plot.Items())
    if (item->Kind() == TSCKind::TextTable) {
      const auto& rows = static_cast<const TSCTextTable*>(item)->LeftRightItems;
      for (std::size_t n = 0; n + 1 < rows.size(); n += 2)
        if (rows[n] == left) return rows[n + 1];
    }
  return "(missing)";
}

}  // namespace ov_test
