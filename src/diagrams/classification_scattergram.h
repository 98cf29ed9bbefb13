#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"

class S2D_Object;
class TSuperGrid;

// The volcanic-rock chart the classification scattergram draws and
// classifies with: a graph of that name in graftypes.xml (the chart) and in
// polyclass.xml (the class polygons).
inline constexpr const char* Volcanic_Rock_Classification = "Nb/Y vs Zr/TiO2 Volcanic Rock Classification";

// SCATCLASS and SCATCLASS_1, read by the command.
struct TScatclass_Options {
  std::int32_t x_column = 0, y_column = 0, output_column = 0;
  bool create_diagram = true;
  bool plot_symbols = true;
  bool uniform_symbols = true;
  std::int32_t symbol_column = 0;
  // "symbol/colour", as Parse_Size_Color reads it.
  std::string symbol;
  // Percent of the chart's diagonal.
  double symbol_size = 1;
  std::int32_t symbol_thickness = 1;
  bool connect_points = false;
  LType connection_ltype{};
  bool show_polygons = true;
  bool classify = false;
  // Where graftypes.xml and polyclass.xml are.
  std::string tables_folder;
};

// Empty when the template file holds a GRAPH of that name; otherwise why
// not, naming the file (missing, a folder, unreadable, or no such graph).
std::string Graph_Template_Missing(const std::string& file_name, const std::string& template_name);
// True when the template file holds a GRAPH of that name.
bool Graph_Template_Installed(const std::string& file_name, const std::string& template_name);

// Samples of a datasheet on a classification chart of the graph templates:
// the template's chart (and, when asked, its class polygons) with the
// samples as symbols and a connecting line, and each sample's class written
// into the output column.
class TSpecialized_Scattergram {
 public:
  explicit TSpecialized_Scattergram(const TScatclass_Options& options);
  ~TSpecialized_Scattergram();

  std::unique_ptr<S2D_Object> S2D;
  TSuperGrid* SuperGrid = nullptr;
  std::string classification_type = Volcanic_Rock_Classification;

  // Always true; the document exists only when a diagram was asked for.
  bool Process();
  // The rows classified by the last Process (datasheet data rows).
  std::int32_t Classified = 0;

 private:
  struct sample {
    std::int32_t row;
    double x, y;
  };
  TScatclass_Options m_options;
  std::vector<sample> samples() const;
  void create_diagram(const std::vector<sample>& list);
  void classify(const std::vector<sample>& list);
  std::string template_file(bool polyclass) const;
};
