#pragma once

class TSuperGrid;

// Lays the project's horizontal grid over the collars of the enabled
// boreholes and lists, in the datasheet, every grid cell that holds more
// than one collar with the boreholes in it. A collar on a shared cell edge
// counts in every cell that touches it. True when at least one cell was
// overpopulated.
bool Scan_Overpopulated_Cells(TSuperGrid& datasheet);

// Whether the project's grid can be laid: an open project whose node
// spacings are positive (otherwise the scan would never end); says why not.
bool Cell_Scan_Possible();
