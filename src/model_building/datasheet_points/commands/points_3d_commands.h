#pragma once

// Command 504: the datasheet's XYZ points drawn as a 3D scene of their own.
void Register_Points_3D_Commands();
