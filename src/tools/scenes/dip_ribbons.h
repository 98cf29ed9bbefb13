#pragma once

// Dip ribbons: the datasheet's dips strung into a smooth 3D centre line,
// with copies of the line projected down and up the dip and the strips
// between them filled with panels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/records.h"
#include "modeling/extraction/datasheet_shapes.h"
#include "datasheet/data_gator.h"

class s3d_object;

// Section DIP_RIBBON, read by the command.
struct TDipRibbonOptions {
  TDip_Columns Dips;  // the ribbon's points
  double Distance_Increment = 0;
  bool Project_Down_Dip = false, Project_Up_Dip = false;
  double Down_Dip_Distance = 0, Up_Dip_Distance = 0;
  // A straight ribbon from the first point to the last.
  bool Simple = false;
  TColor Line_Color = 0;
  std::int32_t Line_Thickness = 0;
  bool Fill = false;
  TColor Down_Dip_Color = 0, Up_Dip_Color = 0;
};

// The three edges of a ribbon, of one length.
struct TRibbonEdges {
  std::vector<xyz_type> Centre, Down_Dip, Up_Dip;
};

// A dip observation: its point, dip direction and inclination (the dip
// negated, so that a downward dip is negative).
struct TRibbonPoint {
  xyz_type P;
  double Direction = 0, Inclination = 0;
};

// The edges through the points as the options say; false, after the
// message, with fewer than two points or no distance increment to smooth
// by. Two points of a smooth ribbon get a midpoint between them, whose dip
// direction is the mean direction of the two (350 and 10 give 0).
bool Build_Ribbon_Edges(std::vector<TRibbonPoint> points, const TDipRibbonOptions& options, TRibbonEdges& edges);

// The edges of the dips the dip extractor takes from the sheet (its DIPS
// options): false, after the message, with fewer than two dips.
bool Sheet_Ribbon_Edges(TOvCommandType op_type, TSuperGrid& sheet, const TDipRibbonOptions& options,
                        TRibbonEdges& edges);

// Command 109: one ribbon of the datasheet's dips (the DIPS options of the
// dip extractor) in a group of the given name, in the scene it is given.
class TGU_Dip_Ribbon : public TDataGator {
 public:
  TGU_Dip_Ribbon(TSuperGrid& datasheet, const TDipRibbonOptions& options, s3d_object& scene,
                 const std::string& group_name);
  bool Process() override;
  // The panels written by the last Process (filled and outlines).
  std::int32_t Panels = 0;

 private:
  TDipRibbonOptions m_options;
  s3d_object& m_scene;
  std::string m_group_name;
};

// Command 110: a ribbon for each datasheet file listed in the sheet, named
// and coloured by its row, all in one scene.
struct TDipRibbonsOptions {
  std::int32_t File_Column = 0, Down_Dip_Color_Column = 0, Up_Dip_Color_Column = 0, Name_Column = 0;
  TDipRibbonOptions Ribbon;
};

class TGU_Dip_Ribbons : public TDataGator {
 public:
  TGU_Dip_Ribbons(TSuperGrid& datasheet, const TDipRibbonsOptions& options);
  ~TGU_Dip_Ribbons() override;
  bool Process() override;
  void Process_Row() override;
  std::unique_ptr<s3d_object> S3D;

 private:
  TDipRibbonsOptions m_options;
  TGatorFile File;
  TGatorInteger Down_Dip_Color, Up_Dip_Color;
  TGatorString Name;
};
