#pragma once

#include <memory>
#include <string>

class S2D_Object;

// One georeferenced raster image as a new 2D map: a layer named after the
// image file holding the image as one stretched raster over its map
// extents, so that it can be viewed and annotated like any plot.
class TRaster2Orv {
 public:
  std::string Input_File;
  // West, south, east, north.
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  // False: Process finds the extents by the image-location options.
  bool UseInputCoords = false;

  // The new plot; nothing when the extents cannot be found (the finder has
  // said why). An unreadable image raises EOvError.
  std::unique_ptr<S2D_Object> Process();
};

// A 2D plot file cut down to an XY rectangle.
class TS2D_Rectangular_Clip {
 public:
  std::string File_Name;
  double X_Min = 0, Y_Min = 0, X_Max = 0, Y_Max = 0;
  // The clipped plot, handed to the caller.
  std::unique_ptr<S2D_Object> S2D;
  // Whether the file was read (a load failure has been reported by then).
  bool Loaded = false;

  // False when the file cannot be loaded (the loader has said why) or
  // nothing of the plot lies inside the rectangle.
  bool Process();
};
