#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/records.h"

class TGPrime;

// Where headless generators (converters, imports) get a plot document with a
// drawing surface: the surface measures text, so it comes from the drawing
// side, which installs its maker at start-up (render/plot_rendering.h).
using TPlot_Document_Factory = std::function<std::unique_ptr<TGPrime>()>;

// nullptr removes the maker.
void Set_Plot_Document_Factory(TPlot_Document_Factory factory);
bool Plot_Document_Factory_Installed();

// A new document as generators start one: the layer "Default" with ID 0, the
// diagram kind, and file_name as its file. Raises EOvError when no drawing
// side has installed a maker.
std::unique_ptr<TGPrime> New_Plot_Document(TSCDiagram kind, const std::string& file_name);

// The plot file read into a document of the installed maker, as the
// renderers read it; nullptr when no maker is installed or the file could
// not be loaded (the reason reported by the load). Large blocks of records
// are read on up to `threads` threads.
std::unique_ptr<TGPrime> Read_Plot_Document(const std::string& file_name, std::int32_t threads = 1);

// Ends a generated document: its header extents recomputed from the items,
// then saved to its file with the previous file kept as "<name>.old".
void Close_Plot_Document(TGPrime& document);
