/*
 * Plots datasheet samples on a classification chart taken from XML graph templates and writes the
 * name of the polygon each one falls in back to the sheet. Process reads the samples once, and
 * create_diagram and classify then work independently on that same list, each loading the
 * templates it needs. Both use axis_value to leave out samples that have no place on the axes. The
 * caller sets SuperGrid before Process and takes the finished document from S2D afterwards.
 */
#include "diagrams/classification_scattergram.h"

#include <cmath>
#include <filesystem>

#include <pugixml.hpp>

#include "core/composite_options.h"
#include "core/output_contents.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "diagrams/graph_templates.h"
#include "plot2d/s2d_object.h"
#include "platform/text_lines.h"

std::string Graph_Template_Missing(const std::string& file_name, const std::string& template_name) {
  // A loading failure is returned in the loader's own words. A document without a VGF root gives
  // an empty node with no children, so it ends in the "no graph of that name" message. Names must
  // agree exactly, including upper and lower case.
  pugi::xml_document document;
  if (std::string failure = Load_Graph_Template_File(file_name, document); !failure.empty()) return failure;
  const pugi::xml_node root = document.child("VGF");
  for (pugi::xml_node graph : root.children("GRAPH"))
    if (template_name == graph.attribute("NAME").value()) return std::string();
  return "the graph template file \"" + file_name + "\" has no graph of that name.";
}

bool Graph_Template_Installed(const std::string& file_name, const std::string& template_name) {
  return Graph_Template_Missing(file_name, template_name).empty();
}

TSpecialized_Scattergram::TSpecialized_Scattergram(const TScatclass_Options& options) : m_options(options) {}

// The destructor is defined here because the header only declares S2D_Object, and the unique_ptr
// needs the complete type to delete it.
TSpecialized_Scattergram::~TSpecialized_Scattergram() = default;

std::string TSpecialized_Scattergram::template_file(bool polyclass) const {
  return (std::filesystem::path(m_options.tables_folder) / (polyclass ? "polyclass.xml" : "graftypes.xml")).string();
}

// Every row with both cells filled is a sample, switched on or not; a cell
// that reads as no number gives the conversion's failure value, which the
// users below leave out.
std::vector<TSpecialized_Scattergram::sample> TSpecialized_Scattergram::samples() const {
  std::vector<sample> list;
  const TSuperGrid& sheet = *SuperGrid;
  for (std::int32_t row = 1; row <= sheet.Data_Row_Count(); ++row) {
    // Data rows count from 1 and are not the grid's own row numbers. The sample keeps the data
    // row, so later reads and writes of the sheet have to convert it again.
    const std::int32_t grid_row = sheet.Grid_Row_Of(row);
    const std::string x = Trim_Text(sheet.Cell(m_options.x_column, grid_row));
    const std::string y = Trim_Text(sheet.Cell(m_options.y_column, grid_row));
    if (x.empty() || y.empty()) continue;
    list.push_back({row, Text_To_Real_Def(x, Failed_Conversion_Value), Text_To_Real_Def(y, Failed_Conversion_Value)});
  }
  return list;
}

namespace {

// The value on an axis of the template: its logarithm on a logarithmic
// axis. False for what has no place there (no number, or not positive on a
// logarithmic axis).
bool axis_value(double value, bool logarithmic, double& out) {
  if (value == Failed_Conversion_Value) return false;
  if (!logarithmic) {
    out = value;
    return true;
  }
  // Written as a negation so that a NaN, for which every comparison is false, is refused as well.
  // On a logarithmic axis 100 becomes 2, while 0 and -5 are left out.
  if (!(value > 0)) return false;
  out = std::log10(value);
  return true;
}

}  // namespace

void TSpecialized_Scattergram::create_diagram(const std::vector<sample>& list) {
  Zardoz_Show_Line("Creating diagram ...");
  const TSizeColor symbol = Parse_Size_Color(m_options.symbol);
  S2D = std::make_unique<S2D_Object>(scChart, true, "");
  grafplot_object chart;
  chart.plt = S2D.get();
  if (m_options.show_polygons) chart.process_file(template_file(true), classification_type);
  // The axis kinds, the scale and the size used below belong to the chart object, so they are read
  // only after the templates have been processed.
  chart.process_file(template_file(false), classification_type);

  // The option is a percentage: 1 on a chart of size 1000 gives symbols of 10.
  const double symbol_size = m_options.symbol_size * 0.01 * chart.size;
  struct place {
    std::int32_t row;
    double x, y;
  };
  std::vector<place> places;
  for (const sample& s : list) {
    double x = 0, y = 0;
    if (!axis_value(s.x, chart.x_logarithmic, x) || !axis_value(s.y, chart.y_logarithmic, y)) continue;
    // The scale applies to the value after its logarithm: with a scale of 2, an x of 100 on a
    // logarithmic axis is placed at 4.
    places.push_back({s.row, x * chart.x_scale, y});
  }
  if (m_options.connect_points) {
    // XyList is a working list inside the document, emptied before use so that no earlier point
    // joins the line and again afterwards so that none is left behind. The line follows the order
    // of the datasheet rows, passing over samples without a place.
    S2D->XyList.Clear();
    for (const place& p : places) S2D->XyList.Add(xy_type{p.x, p.y});
    S2D->save_polyline(0, m_options.connection_ltype, "", 0, 0, false, 0, 0, 0, 0, plNone, 0, 0, 0, 0, true);
    S2D->XyList.Clear();
  }
  if (m_options.plot_symbols) {
    for (const place& p : places) {
      TSizeColor look = symbol;
      // With individual symbols, both symbol number and colour come from the sample's own row,
      // while size and thickness stay those of the options.
      if (!m_options.uniform_symbols)
        look = Parse_Size_Color(Trim_Text(SuperGrid->Cell(m_options.symbol_column, SuperGrid->Grid_Row_Of(p.row))));
      S2D->Save_Symbol(0, LType{psSolid, m_options.symbol_thickness, look.color}, p.x, p.y, look.size, symbol_size,
                       symbol_size, 0, true);
    }
  }
}

void TSpecialized_Scattergram::classify(const std::vector<sample>& list) {
  Zardoz_Show_Line("Classifying Points ...");
  graftype_object classes;
  classes.process_file(template_file(true), classification_type);
  // Counted anew on each run, so that a second Process does not add to the first.
  Classified = 0;
  for (const sample& s : list) {
    // The reader takes the logarithms itself; a value that has none has no
    // class.
    double unused = 0;
    if (!axis_value(s.x, classes.x_logarithmic, unused) || !axis_value(s.y, classes.y_logarithmic, unused)) continue;
    const std::string name = classes.point_in_polygon(xy_type{s.x * classes.x_scale, s.y});
    // A sample outside all polygons is not written, so its output cell keeps whatever it held
    // before.
    if (name.empty()) continue;
    SuperGrid->Add(m_options.output_column, SuperGrid->Grid_Row_Of(s.row), std::string_view(name));
    ++Classified;
  }
}

bool TSpecialized_Scattergram::Process() {
  // Without a datasheet there is nothing to do and S2D stays as it was, so a caller has to check
  // the document and not the result.
  if (!SuperGrid) return true;
  const std::vector<sample> list = samples();
  // The template's fields alone would stand for a classification of samples.
  if (list.empty())
    Report_No_Data("no datasheet row has values in both column " + std::to_string(m_options.x_column) +
                   " (SCATCLASS_1 X_COLUMN) and column " + std::to_string(m_options.y_column) +
                   " (SCATCLASS_1 Y_COLUMN)");
  if (m_options.create_diagram) create_diagram(list);
  if (m_options.classify) classify(list);
  return true;
}
