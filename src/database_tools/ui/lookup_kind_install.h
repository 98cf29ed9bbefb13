#pragma once

// Installs the kind tools into the lookup table editor: the colour palette,
// polygon plot, borehole coordinates, polygon picking, colour-system filter
// and land-grid commands act on the editor's current table.
void Install_Lookup_Kind_Tools();
