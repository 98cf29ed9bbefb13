#pragma once

#include <cstdint>
#include <string>

#include "coords/coordinate_converter.h"
#include "kml/kml_writer.h"

// Google Earth tools that read the project database instead of the
// datasheet: each walks the enabled boreholes itself and ends with Finalize.

// Commands 177 (advanced) and 178 (simple).
struct TGeBoreMapOptions {
  double Symbol_Size = 1;
  bool Include_Labels = true;
  TColor Label_Color = clWhite;
  double Label_Size = 1;
  bool Include_Paths = false;
  TColor Path_Color = clWhite;
  std::int32_t Path_Thickness = 1;
  bool Include_TD_Symbol = false;
  std::int32_t TD_Symbol = 1;
  double TD_Symbol_Scale = 1;
  // The balloon's sections; all off gives the simple command's empty balloon.
  bool Include_Optionals = false, Include_Lithology = false, Include_Stratigraphy = false,
       Include_Aquifers = false, Include_Comments = false, Include_Images = false;
  std::int32_t Image_Width = 200;  // pixels
  bool Balloon = false;
  // The project's output system: path traces come in its units, and the
  // balloon shows elevations in its Z unit.
  TUnitz Project;
  std::string Project_Folder;  // where the borehole images are kept
};

// The settings of the simple command: icon scale 1, white labels of scale 1
// (when asked for), an empty balloon and no paths.
TGeBoreMapOptions Ge_Simple_Bore_Map_Options(bool include_labels, const TUnitz& project);

class TGE_BoreMap : public kml_writer_object {
 public:
  TGE_BoreMap(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
              const TGeBoreMapOptions& options);
  bool Process() override;

  // The borehole's balloon: its position, then the sections asked for.
  // "&", "<", ">" and the double quote of every line are encoded.
  std::string Balloon_Text(std::int32_t bh_id, double longitude, double latitude, double elevation,
                           double total_depth);

 private:
  TGeBoreMapOptions o;
  void path_trace(std::int32_t bh_id, const std::string& name);
};

// Commands 243 (advanced) and 244 (simple).
struct TGeStratLogOptions {
  bool All_Boreholes = true;
  double Radius = 10;  // metres
  bool Fixed_Radius = true;
  bool Plot_Titles = true;
  double Label_Scale = 1;
  bool Plot_Symbols = true;
  double Symbol_Scale = 1;
  double Title_Offset = 10;  // metres
  bool Plot_Connectors = true;
  TColor Connector_Color = clWhite;
  double Connector_Thickness = 1;
  bool Auto_Offset = true;
  double Vertical_Offset = 0;  // metres
  double Exaggeration = 1;
  // The project's lowest and highest elevations, in metres.
  double Project_Z_Min = 0, Project_Z_Max = 0;
};

// The fixed settings of the simple command over the project's elevations.
TGeStratLogOptions Ge_Simple_Strat_Log_Options(double project_z_min, double project_z_max);

// The height in Google Earth (metres, absolute) of an elevation in metres:
// raised above the project's top with the automatic offset, stretched by
// the exaggeration, shifted by the vertical offset.
double Ge_Strat_Log_Height(const TGeStratLogOptions& o, double z_metres);

class TGE_StratLogs : public kml_writer_object {
 public:
  TGE_StratLogs(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                const TGeStratLogOptions& options);
  bool Process() override;

 private:
  TGeStratLogOptions o;
  // False when the borehole has no stratigraphy and nothing was written.
  bool draw_borehole(std::int32_t bh_id);
};
