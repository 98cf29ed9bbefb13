#pragma once

#include <memory>
#include <string>
#include <utility>

class S2D_Object;

// What the append of an image to a 2D plot file is told: the plot it goes
// into, the image, the map rectangle the image is stretched over, whether the
// image lies under the plot's items or over them, and the file written.
struct TAppendRasterOptions {
  std::string output_file_name;
  std::string host_file_name;
  std::string appendage_file_name;
  bool plot_raster_first = false;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};

// An image added to an existing 2D plot on a layer "Image", either as the
// plot's first item (drawn under everything the host holds) or as its last
// (drawn over it), saved as a new plot file.
class TAppend_Raster {
 public:
  explicit TAppend_Raster(TAppendRasterOptions options);
  ~TAppend_Raster();

  TAppendRasterOptions Options;
  // The plot built by Process, saved to the output file; handed to the caller.
  std::unique_ptr<S2D_Object> S2D;

  // True when the output file was written. False, with the reason reported
  // and no file written, when the image is missing or not a picture, the
  // rectangle is empty, the host plot does not read, or the output is not
  // named. The host file itself is only ever replaced when it is also the
  // output, and then only by the finished plot.
  bool Process();
};
