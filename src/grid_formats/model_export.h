#pragma once

#include <string>

// The block-model export: one block model file written as ASCII XYZG text
// (1), NOeSYS-compatible ASCII (2), a Slicer/Dicer binary volume with its
// metadata file (3), a Voxel Analyst text file (4) or a PointZ shapefile of
// the voxel centres (5). The command layer reads the options from the
// SOLID_EXPORT section.
struct TModelExportOptions {
  int export_format = 1;
  std::string input_file;
  std::string output_file;
  // XYZG text.
  int delimiter = 32;
  int xyz_decimals = 2;
  int g_decimals = 4;
  bool include_header = true;
  bool export_nulls = false;
  bool replace_nulls = false;
  double null_value = 0;
  // NOeSYS: thresholds and their replacements, the viewer.
  bool noesys_filter = false;
  double noesys_lower_threshold = 0, noesys_lower_replacement = 0;
  double noesys_upper_threshold = 0, noesys_upper_replacement = 0;
  bool execute_noesys = false;
  std::string noesys_path;
  // Slicer/Dicer.
  bool slicer_filter = false;
  double slicer_lower_threshold = 0, slicer_lower_replacement = 0;
  double slicer_upper_threshold = 0, slicer_upper_replacement = 0;
  std::string slicer_variable_name = "G";
  bool execute_slicer = false;
  std::string slicer_path;
  // Voxel Analyst.
  bool execute_voxel = false;
  std::string voxel_path;
  // Where the NOeSYS template "OV.IMP" and the Slicer/Dicer metadata file
  // "SlicrMDF.GM" are written: the user's configuration folder.
  std::string template_folder;
};

// Writes the export of the options' format. False when nothing was written
// (the reason has been shown): the model cannot be loaded, or the format
// code is not one of 1 to 5.
bool Run_Solid_Model_Export(const TModelExportOptions& options);
