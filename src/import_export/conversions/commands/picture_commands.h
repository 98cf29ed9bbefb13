#pragma once

// The append of an image to an existing 2D plot file (14, APPEND_RASTER):
// the image under or over the plot's items at a map rectangle, written as a
// new plot file and shown as "Appended Raster". The drape and float of an
// image in a 3D scene are the scene writer's commands. Also the map
// digitizer's calibration (106) and options (107) forms, whose run only
// closes the form: the digitizer's window reads what they set.
void Register_Picture_Commands();
