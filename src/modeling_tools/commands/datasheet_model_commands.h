#pragma once

#include <string>

class TSuperGrid;

// The block-model commands that work on the datasheet: grids stacked into a
// block model by the layers a datasheet lists, and line end points imported
// from a DXF file into datasheet columns.
void Register_Datasheet_Model_Commands();

// Stacks the grid pairs of the datasheet rows into a new block model over
// the project's dimensions: between a row's superface and subface grid
// (file names relative to the project folder) the voxels take the row's G
// value; later rows overwrite earlier ones. Rows switched off ("0" in column
// 1) or without a superface are skipped; a missing grid gives a warning
// line. False when the model cannot be created. A model that no row's grids
// reach, or whose every voxel stays null, is reported as holding no data
// (Report_No_Data, core/output_contents.h).
bool grids_to_solid(TSuperGrid& sheet, int superface_column, int subface_column, const std::string& solid_name,
                    int g_column);
// The DXF2LINES options: the end points of every LINE and of the segments of
// every POLYLINE into four datasheet columns from row 1 on, the sheet
// growing by 100 rows as needed. A LINE coordinate that is not a number
// raises EConvertError.
void import_dxf_lineations(TSuperGrid& sheet);
