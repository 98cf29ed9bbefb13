/*
 * Turns a block model file into one of five export formats. Run_Solid_Model_Export refuses an
 * unknown format code or an empty output name, lets a TModelExport load the model and then calls
 * the one writer for the format. The load must succeed first, since the writers read the solid it
 * fills. Each writer walks the voxels in its own order and completes its output after the last
 * one. Companion files and viewers come after the finished data file, because they refer to it by
 * name.
 */
#include "grid_formats/model_export.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "core/file_utilities.h"
#include "core/loop_progress.h"
#include "core/option_read_record.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_values.h"
#include "grid_formats/point_shape_writer.h"
#include "modeling/block/solid.h"
#include "platform/process.h"

namespace model_export_detail {

bool is_null_voxel(double value) { return value <= -Null_Threshold; }

// The upper test sees the result of the lower one, so a replaced value can be replaced again: with
// limits 0 and 10 and replacements 50 and 10, -5 becomes 50 and then 10. A value equal to a limit
// stays, and a not-a-number passes both tests unchanged.
double filtered(double value, bool filter, double lower, double lower_replacement, double upper,
                double upper_replacement) {
  if (!filter) return value;
  if (value < lower) value = lower_replacement;
  if (value > upper) value = upper_replacement;
  return value;
}

// Starts an outside viewer on the file without waiting for it; the program
// and its argument are handed over as they are, never through a shell.
void start_viewer(const std::string& program, const std::string& argument) {
  const platform::TSpawnResult started = platform::Start_Process({program, argument});
  // A failed start is only shown: the callers have finished their files by then and still report
  // success.
  if (started.error != 0) {
    Show_Error_Task_Dialog("Run Error", "Create Process Error #" + std::to_string(started.error) + ": \r\n" +
                                            platform::System_Error_Message(started.error));
    return;
  }
  platform::Reap_In_Background(started.pid);
}

// Holds the options by reference, so they must outlive the object. The solid is indexed [i][j][k],
// x first, whatever order a writer puts out.
class TModelExport {
 public:
  explicit TModelExport(const TModelExportOptions& options) : o(options) {}

  bool load() {
    if (!std::filesystem::exists(o.input_file)) {
      Zardoz_Error(Missing_Input_File_Text(o.input_file, "block model"));
      return false;
    }
    Zardoz_Show_Line("Loading " + o.input_file + " ...");
    std::string name = o.input_file;
    return solid.Load_Model(name, false);
  }

  bool solid_to_ascii_xyzg() {
    Zardoz_Show_Line("Converting to ASCII XYZG format [" + o.output_file + "] ...");
    TGridFileWriter out(o.output_file);
    const int d = o.xyz_decimals;
    // The header gives the lattice: in the display decimals while they keep
    // it exact and in full otherwise, or a model of 0.001-degree blocks with
    // two decimals would read back with spacings of 0.
    if (o.include_header)
      Write_Exact_Header_Lines(out, d,
                               {{solid.x_min, "Xmin (western border)"},
                                {solid.x_max, "Xmax (eastern border)"},
                                {solid.y_min, "Ymin (southern border)"},
                                {solid.y_max, "Ymax (northern border)"},
                                {solid.z_min, "Zmin (lower border)"},
                                {solid.z_max, "Zmax (upper border)"},
                                {solid.x_spacing, "X (East/West) node spacing"},
                                {solid.y_spacing, "Y (North/South) node spacing"},
                                {solid.z_spacing, "Z (Vertical) node spacing"}});
    Zardoz_Clear();
    // The option is a character code: 32 gives a blank, 44 a comma.
    const std::string delimiter(1, static_cast<char>(o.delimiter));
    for (std::int32_t k = 0; k < solid.Z_Nodes; ++k) {
      Zardoz_Check_Cancel();
      // z and y change only in the outer loops, so their text is made once there. y carries its
      // trailing delimiter and z does not, which leaves exactly one between the four fields.
      const std::string z = Fixed_Real_Text(d, solid.Z_Global(k));
      for (std::int32_t j = 0; j < solid.Y_Nodes; ++j) {
        const std::string y = Fixed_Real_Text(d, solid.Y_Global(j)) + delimiter;
        for (std::int32_t i = 0; i < solid.X_Nodes; ++i) {
          double g = solid.model[i][j][k];
          // A null voxel is dropped unless export_nulls is set, so the file can hold fewer points
          // than the lattice has nodes. replace_nulls counts only together with export_nulls,
          // where it picks null_value instead of No_Data_Value.
          if (is_null_voxel(g)) {
            if (!o.export_nulls) continue;
            g = o.replace_nulls ? o.null_value : No_Data_Value;
          }
          out.Write_Line(Fixed_Real_Text(d, solid.X_Global(i)) + delimiter + y + z + delimiter +
                         Fixed_Real_Text(o.g_decimals, g));
        }
      }
      Zardoz_Progress(k + 1, solid.Z_Nodes);
    }
    out.Commit();
    return true;
  }

  // Writes one bare value per line, k fastest, then j, then i; with no coordinates in the file,
  // this order alone tells where a value belongs. Nulls go out as stored unless the filter changes
  // them.
  bool solid_to_noesys() {
    Zardoz_Show_Line("Converting to NOeSYS-compatible ASCII [" + o.output_file + "] ...");
    TGridFileWriter out(o.output_file);
    double minimum = 0, maximum = 0;
    Init_Min_Max(minimum, maximum);
    for (std::int32_t i = 0; i < solid.X_Nodes; ++i) {
      Zardoz_Check_Cancel();
      for (std::int32_t j = 0; j < solid.Y_Nodes; ++j)
        for (std::int32_t k = 0; k < solid.Z_Nodes; ++k) {
          const double v = filtered(solid.model[i][j][k], o.noesys_filter, o.noesys_lower_threshold,
                                    o.noesys_lower_replacement, o.noesys_upper_threshold, o.noesys_upper_replacement);
          out.Write_Line(Default_Real_Text(v));
          // Taken after filtering, so that Min and Max in the template describe the values
          // written.
          Update_Min_Max(minimum, maximum, v);
        }
      Zardoz_Progress(i + 1, solid.X_Nodes);
    }
    out.Commit();
    if (!o.execute_noesys) return true;
    const std::string template_file = (std::filesystem::path(o.template_folder) / "OV.IMP").string();
    TGridFileWriter imp(template_file);
    // Nx counts the fastest axis of the data file, which is the model's Z: a model of 10 x 20 x 5
    // nodes gives Nx = 5, Ny = 20, Nz = 10. A change to the loop order above has to be matched
    // here.
    for (const std::string& line :
         {std::string(":"), std::string("; T3D Template File"), std::string("; Created by Vantorel Export command."),
          std::string(";"), std::string(), "Name = " + o.output_file, "Nx = " + std::to_string(solid.Z_Nodes),
          "Ny = " + std::to_string(solid.Y_Nodes), "Nz = " + std::to_string(solid.X_Nodes),
          std::string("Signed = True"), "Min = " + Real_To_Text(6, minimum), "Max = " + Real_To_Text(6, maximum),
          std::string("Type = Ascii"), std::string("ByteSwap = False"), std::string("Offset = 0")})
      imp.Write_Line(line);
    // Must come before the viewer starts, since the viewer is given this file to open.
    imp.Commit();
    start_viewer(o.noesys_path, template_file);
    return true;
  }

  // Writes bare single-precision values, x fastest, then y, then z. The metadata file that
  // describes them is written whether or not the viewer is to run.
  bool solid_to_slicer() {
    Zardoz_Show_Line("Converting to Slicer-compatible binary [" + o.output_file + "] ...");
    double minimum = 0, maximum = 0;
    Init_Min_Max(minimum, maximum);
    TGridFileWriter out(o.output_file);
    for (std::int32_t k = 0; k < solid.Z_Nodes; ++k) {
      Zardoz_Check_Cancel();
      for (std::int32_t j = 0; j < solid.Y_Nodes; ++j)
        for (std::int32_t i = 0; i < solid.X_Nodes; ++i) {
          double v = filtered(solid.model[i][j][k], o.slicer_filter, o.slicer_lower_threshold,
                              o.slicer_lower_replacement, o.slicer_upper_threshold, o.slicer_upper_replacement);
          // Stands after the filter and before the range: a voxel of -1E27 that the filter left
          // alone is written as 0 and counts as 0, so a model otherwise between 2 and 8 gets a
          // range of 0 to 8.
          if (v < -1E20) v = 0;
          out.Write_Single(static_cast<float>(v));
          Update_Min_Max(minimum, maximum, v);
        }
      Zardoz_Progress(k + 1, solid.Z_Nodes);
    }
    out.Commit();
    const std::string metadata = (std::filesystem::path(o.template_folder) / "SlicrMDF.GM").string();
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    TGridFileWriter gm(metadata);
    gm.Write_Line(quoted("Slicer Dicer Generic Metadata File"));
    gm.Write_Line(quoted(o.output_file));
    gm.Write_Line(quoted(o.slicer_variable_name));
    gm.Write_Line(quoted("float"));
    gm.Write_Line(Fixed_Real_Text(6, minimum) + " " + Fixed_Real_Text(6, maximum));
    gm.Write_Line("3");
    // The axes are listed from the slowest to the fastest of the loops above.
    gm.Write_Line(quoted("Z") + " " + std::to_string(solid.Z_Nodes) + " 0 0");
    gm.Write_Line(quoted("Y") + " " + std::to_string(solid.Y_Nodes) + " 0 0");
    gm.Write_Line(quoted("X") + " " + std::to_string(solid.X_Nodes) + " 0 0");
    gm.Commit();
    if (o.execute_slicer) start_viewer(o.slicer_path, metadata);
    return true;
  }

  // The Voxel Analyst text grid: its node counts as the MGVA_I, J and K
  // attributes and one point line per voxel, x fastest, then y, then z.
  bool solid_to_voxel_analyst() {
    Zardoz_Show_Line("Converting to Voxel Analyst format [" + o.output_file + "] ...");
    TGridFileWriter out(o.output_file);
    for (const std::string& line :
         {"* File: " + o.output_file, std::string(), std::string("VERSION 2.6"),
          std::string("ATTRIBUTE MGVA_TYPE GRID"), "ATTRIBUTE MGVA_I " + std::to_string(solid.X_Nodes),
          "ATTRIBUTE MGVA_J " + std::to_string(solid.Y_Nodes), "ATTRIBUTE MGVA_K " + std::to_string(solid.Z_Nodes),
          std::string("ATTRIBUTE MGVA_MAJOR COLUMN"), std::string("ATTRIBUTE MGVA INDEX 0"),
          std::string("ATTRIBUTE att"), std::string(), std::string("POINT_FORMAT {"),
          std::string("EASTING NORTHING ELEVATION att"), std::string("}"), std::string(), std::string("POINTS {")})
      out.Write_Line(line);
    for (std::int32_t k = 0; k < solid.Z_Nodes; ++k) {
      Zardoz_Check_Cancel();
      // z has a blank on both sides and y only in front, so the joined line has single blanks, as
      // in 1.000000 2.000000 3.000000 4.000000.
      const std::string z = " " + Fixed_Real_Text(6, solid.Z_Global(k)) + " ";
      for (std::int32_t j = 0; j < solid.Y_Nodes; ++j) {
        const std::string y = " " + Fixed_Real_Text(6, solid.Y_Global(j));
        // Null voxels are written as stored, which keeps the number of points equal to the product
        // of the three counts in the header.
        for (std::int32_t i = 0; i < solid.X_Nodes; ++i)
          out.Write_Line(Fixed_Real_Text(6, solid.X_Global(i)) + y + z + Fixed_Real_Text(6, solid.model[i][j][k]));
      }
      Zardoz_Progress(k + 1, solid.Z_Nodes);
    }
    out.Write_Line("}");
    out.Commit();
    if (o.execute_voxel) start_viewer(o.voxel_path, o.output_file);
    return true;
  }

  // Writes one PointZ per voxel, nulls included, with the value as both attribute and measure.
  bool solid_to_shape_point() {
    std::unique_ptr<IPointShapeWriter> shapes = Create_Point_Shape_Writer(o.output_file, "Value", false, true);
    if (!shapes) return false;
    Zardoz_Show_Line("Converting to Shape format [" + o.output_file + "] ...");
    // Coordinates grow by repeated addition, and y and z start again from their minimum whenever
    // their loop does: z_min 100 with a spacing of 2.5 gives 100, 102.5, 105.
    double x = solid.x_min;
    for (std::int32_t i = 0; i < solid.X_Nodes; ++i) {
      Zardoz_Check_Cancel();
      double y = solid.y_min;
      for (std::int32_t j = 0; j < solid.Y_Nodes; ++j) {
        double z = solid.z_min;
        for (std::int32_t k = 0; k < solid.Z_Nodes; ++k) {
          const double value = solid.model[i][j][k];
          shapes->WritePointZ(value, x, y, z, value);
          z += solid.z_spacing;
        }
        y += solid.y_spacing;
      }
      x += solid.x_spacing;
      Zardoz_Progress(i + 1, solid.X_Nodes);
    }
    shapes->CloseShapeFiles();
    Zardoz_Close();
    return true;
  }

 private:
  const TModelExportOptions& o;
  TSolid solid;
};

}  // namespace model_export_detail

bool Run_Solid_Model_Export(const TModelExportOptions& options) {
  // Checked before the load, so that a bad request costs no reading of the model. It also leaves 5
  // as the one code that can reach the default case below.
  if (options.export_format < 1 || options.export_format > 5) {
    Zardoz_Error("Unknown block-model export format (" + std::to_string(options.export_format) + ").");
    return false;
  }
  if (options.output_file.empty()) {
    Zardoz_Error("No output file specified.");
    return false;
  }
  model_export_detail::TModelExport exporter(options);
  // A model that cannot be loaded is not written as an empty one.
  if (!exporter.load()) return false;
  switch (options.export_format) {
    case 1:
      return exporter.solid_to_ascii_xyzg();
    case 2:
      return exporter.solid_to_noesys();
    case 3:
      return exporter.solid_to_slicer();
    case 4:
      return exporter.solid_to_voxel_analyst();
    default:
      return exporter.solid_to_shape_point();
  }
}
