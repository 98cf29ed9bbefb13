#pragma once

// A raster image as a 2D map (bitmap_single_2_orv, 33), a 2D plot file
// clipped to a rectangle (clip, 66) and the picture show's pictures as a video
// or an animated GIF (picshow_avi, 498; picshow_gif, 499).
void Register_Calculator_Image_Commands();
