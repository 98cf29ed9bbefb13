#pragma once

// A raster image as a 2D map (bitmap_single_2_orv, 33) and a 2D plot file
// clipped to a rectangle (clip, 66).
void Register_Calculator_Image_Commands();
