#pragma once

#include <cstdint>
#include <string>

// World files: the six-line text beside a raster image that places its
// pixels on the map (x pixel size, two rotations, negative y pixel size, the
// centre of the upper-left pixel).

// The long form appends "w" to the image's whole name (photo.jpg ->
// photo.jpgw); the short form replaces the extension by its first and last
// letters followed by "w" (photo.jpg -> photo.jgw, map.tiff -> map.tfw,
// map.png -> map.pgw). Lower case, as GDAL and GIS programs on
// case-sensitive file systems look for them.
std::string World_File_Name(const std::string& image_file_name, bool long_naming);
// The name other tools also give a world file: the image's name with the
// extension ".wld".
std::string Generic_World_File_Name(const std::string& image_file_name);

// Writes the world file of an image of width x height pixels covering x_min
// .. x_max by y_min .. y_max and returns its name. The reals are written in
// fixed notation with 10 decimals. Raises EOvError for an empty image size
// and when the file cannot be written.
std::string Write_World_File(const std::string& image_file_name, bool long_naming, std::int32_t width,
                             std::int32_t height, double x_min, double x_max, double y_min, double y_max);
