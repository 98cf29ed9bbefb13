#pragma once

#include <cstdint>
#include <string>

class TGrd;

// The grid smoothing filter, in place on a grid in memory: `passes` times,
// every node becomes the weighted mean of the defined nodes within a radius
// of sqrt(2) x 1.1 x filter_size node units (R^2 = 2 (1.1 F)^2, searched in a
// window of 2F nodes either side), the node itself with weight 1 and every
// other with 1 / e^2, e the distance in node units. A node whose weights
// sum to zero (within 1E-12) becomes null, so a null node with defined
// neighbours is filled and a node with none stays null. Where the grid has
// fault segments, a neighbour whose segment to the node crosses one is left
// out.
//
// Each node's terms are summed in the order of the window (column offset
// slowest, then row offset, both from the lowest), the same order as a plain
// walk over the window, so that the result does not depend on the number of
// threads or on the processor's vector width: every node is the same double
// the plain walk gives. The grid's header and running range are left as
// they are.
//
// The columns are shared out among up to `threads` threads, each working a
// band of columns in place with its own copy of the old columns around the
// one it computes; no second grid is made. Progress goes to the gauge per
// column; a cancel raises EZardozAbort with the nodes partly smoothed.
void Smooth_Grid_Nodes(TGrd& grid, std::int32_t filter_size, std::int32_t passes, std::int32_t threads);

// The grid smoothed `passes` times and saved to the grid file, as
// Smooth_Grid_Nodes and then TGrd::Save (the same file byte for byte): the
// last pass goes straight into the file a band of columns at a time and
// leaves the grid as the pass before left it. `band` columns at a time (0:
// about two megabytes of nodes). True when saved.
bool Save_Smoothed_Grid(TGrd& grid, std::int32_t filter_size, std::int32_t passes, std::int32_t threads,
                        const std::string& file_name, std::int32_t band = 0);

// One pass of the grid file `input` into the grid file `output` without
// holding its nodes: the file TGrd::Load, Smooth_Grid_Nodes and TGrd::Save
// would give, byte for byte, each band of `band` columns (0: as above)
// smoothed from the input's columns within half a window of it, read from
// the file as the bands move along. The disk starts on the output while the
// input is still being read, and no block of the whole grid is made. False,
// with nothing written, when the input is not a grid file laid out as this
// program saves it, or turns out not to be while it is read: a load reads
// that one and says what is wrong. True when saved; a failed save raises as
// TGrd::Save does.
bool Stream_Smoothed_Grid_File(const std::string& input, const std::string& output, std::int32_t filter_size,
                               std::int32_t threads, std::int32_t band = 0);
