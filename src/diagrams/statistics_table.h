#pragma once

#include <cstdint>
#include <string>

class S2D_Object;

// Saves the document's staged text-table rows as the statistics table of a
// diagram, placed and styled by the LEGEND_* options of the diagram's
// option section (size and offsets beside the diagram, border, title,
// dividers and the two columns' alignment and colour).
void Save_Statistics_Table(S2D_Object& document, std::int64_t layer, const std::string& section);
