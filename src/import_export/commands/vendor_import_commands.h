#pragma once

// The commands that import vendor well-data files (IHS 297, GDSII and GDS
// flat files, Tobin WCS, Kansas Geological Survey lists) into the borehole
// database.
void Register_Vendor_Import_Commands();
