#pragma once

// Installs the reader of contour-level lookup tables of the project
// database behind Generate_Contour_Table (kind 3).
void Install_Contour_Table_Reader();
