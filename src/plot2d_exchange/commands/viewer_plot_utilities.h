#pragma once

#include <cstdint>
#include <string>

class TGPrime;

// Work the 2D viewer's utilities and imports do to a plot, each with the
// options its option command stores; the viewer runs them on what it shows,
// the option commands from a script on the plot file they name. Each
// reports its reason and returns false (or raises EOvError, as noted) when
// it did nothing.

// Adds the map border of the BORDER settings to the plot file, when MAP_BORDER
// PLOT_BORDER is on; raises EOvError when the file cannot be read or saved.
void Add_Border_Annotation(const std::string& file_name);

// Places the picture BACKGROUND FILE_NAME on the layer of the plot where the
// IMAGE_LOCATION options put it ("The raster file can't be found." when it
// is missing).
bool Add_Raster_Image(TGPrime& plot, std::int64_t layer);

// Converts the map in the plot file into the system of the OV2D_PROJ options
// (decimal degrees allowed) and saves it back; raises EOvError with the
// reason when the plot is not a map with a coordinate system or a point
// does not convert.
void Convert_Plot_File_Map_Coordinates(const std::string& file_name);

// The plot file rescaled into the output file by the RESCALE_2D options (by
// scales and origins, or onto the RECTANGLE_DIMENSIONS rectangle); raises
// EOvError when the rescaling cannot be done.
bool Rescale_Plot_File(const std::string& input_file, const std::string& output_file);

// The USGS Digital Line Graph DLG_IMPORT INPUT_FILE converted into a
// temporary plot file (entities without attributes drawn with
// UNDEFINED_LINE_TYPE when PLOT_UNDEFINED_ENTITIED is set); the file's name,
// empty when the import failed (it said why).
std::string Import_Dlg_To_Plot_File();
