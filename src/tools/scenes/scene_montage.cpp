/*
 * Builds one 3D scene from the files named in a datasheet column, in two ways. The montage opens
 * an empty scene first and appends each row's file to it as the row is read. The morph only
 * collects names while the rows are read, then loads the models one after another, because the
 * value range over all of them must be known before the morph element is started. Both leave their
 * result in S3D for the caller.
 */
#include "tools/scenes/scene_montage.h"

#include <cmath>
#include <exception>

#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "scene3d_output/writer/s3d_object.h"

TGU_Montage3D::TGU_Montage3D(TOvCommandType command, TSuperGrid& datasheet, std::int32_t file_column)
    : TDataGator(command, false, datasheet), m_file_column(file_column) {}
TGU_Montage3D::~TGU_Montage3D() = default;

bool TGU_Montage3D::Process() {
  if (!DefCol(File_Name, m_file_column, true)) return false;
  S3D = std::make_unique<s3d_object>("", true);
  Appended = 0;
  const bool ran = TDataGator::Process();
  // A run that fails or appends nothing leaves S3D null, so a caller cannot take an empty scene
  // for a result. The error is shown only when the run itself completed.
  if (!ran || Appended == 0) {
    if (ran) Zardoz_Error("None of the listed scene files could be combined.");
    S3D.reset();
    return false;
  }
  Finalize();
  return true;
}

void TGU_Montage3D::Process_Row() {
  try {
    if (S3D->Append(File_Name.Value, true)) {
      ++Appended;
      return;
    }
  } catch (const std::exception&) {
  }
  Zardoz_Show_Line("Failed to append file.");
  Zardoz_Show_Line(File_Name.Value);
}

// For values from 10 to 50 the level is 10 + 60 * 0.1 = 16 and the interval is 40 / 100 = 0.4.
double Morph_Iso_Level(double minimum, double maximum) { return minimum + std::fabs(minimum + maximum) * 0.1; }
double Morph_Contour_Interval(double minimum, double maximum) { return std::fabs(maximum - minimum) / 100; }

TGU_Morph3D::TGU_Morph3D(TOvCommandType command, TSuperGrid& datasheet, const TMorphOptions& options)
    : TDataGator(command, false, datasheet), m_options(options) {}
TGU_Morph3D::~TGU_Morph3D() = default;

bool TGU_Morph3D::Process() {
  m_files.clear();
  if (!DefCol(File_Name, m_options.File_Column, true)) return false;
  if (!TDataGator::Process()) return false;
  const bool built = build();
  Finalize();
  return built;
}

void TGU_Morph3D::Process_Row() { m_files.push_back(File_Name.Value); }

bool TGU_Morph3D::build() {
  Steps.clear();
  // The limits start inverted so that the first model with a usable range replaces both.
  Value_Min = 1E27;
  Value_Max = -1E27;
  TSolid last;
  for (const std::string& listed : m_files) {
    std::string name = listed;
    TSolid model;
    bool loaded = false;
    try {
      loaded = model.Load_Model(name, true);
    } catch (const std::exception&) {
      loaded = false;
    }
    if (!loaded) {
      // A step the viewer cannot load would stop the whole animation.
      Zardoz_Show_Line("Unable to load the block model " + listed + "; it is left out.");
      continue;
    }
    if (!Steps.empty() && (model.X_Nodes != last.X_Nodes || model.Y_Nodes != last.Y_Nodes ||
                           model.Z_Nodes != last.Z_Nodes)) {
      // The viewer morphs node by node and stops at a model of another lattice.
      Zardoz_Show_Line("The block model " + listed + " has another lattice than " + Steps.front() +
                       "; it is left out.");
      continue;
    }
    double low = 0, high = 0;
    model.get_g_range(low, high);
    if (low <= high) {
      Value_Min = std::min(Value_Min, low);
      Value_Max = std::max(Value_Max, high);
    }
    Steps.push_back(name);
    // Only the lattice is kept, not the node values. The node counts serve the next comparison;
    // the origin and spacing of the last accepted model go to morph_model_finish.
    last.x_min = model.x_min, last.y_min = model.y_min, last.z_min = model.z_min;
    last.x_spacing = model.x_spacing, last.y_spacing = model.y_spacing, last.z_spacing = model.z_spacing;
    last.X_Nodes = model.X_Nodes, last.Y_Nodes = model.Y_Nodes, last.Z_Nodes = model.Z_Nodes;
    if (Zardoz_Cancelled) return false;
  }
  if (Steps.empty()) {
    Zardoz_Error("None of the listed block models could be loaded.");
    return false;
  }
  S3D = std::make_unique<s3d_object>("", true);
  constexpr TColor navy = 8388608, red = 255;
  const pugi::xml_node morph = S3D->save_morph_model(
      S3D->DataNode, m_options.Group_Name, 0, 0, "", red, Value_Min, Value_Max, navy, red,
      Morph_Contour_Interval(Value_Min, Value_Max), Morph_Iso_Level(Value_Min, Value_Max), m_options.Intervals);
  // Increments lead from one step to the next, so the last step gets 0: three models with 10
  // increments get 10, 10 and 0.
  for (std::size_t k = 0; k < Steps.size(); ++k)
    S3D->add_morph_model_step(morph, Steps[k], k + 1 < Steps.size() ? m_options.Increments : 0);
  S3D->morph_model_finish(morph, last.x_min, last.y_min, last.z_min, last.X_Nodes, last.Y_Nodes, last.Z_Nodes,
                          last.x_spacing, last.y_spacing, last.z_spacing);
  return true;
}
