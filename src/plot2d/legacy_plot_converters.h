#pragma once

#include <string>

class TGPrime;
class g_primal_object;

// Older plot files of versions "OV32D", "OV32E" and "OV32F" converted into
// current plot files. Each reads the whole source, builds a new document of
// diagram kind unknown through the document builders and saves it as
// destination (an existing file there is kept as "<destination>.old"); the
// document is not displayed. The caller has read the version
// (Read_Plot_File_Version) and calls the converter of that version; the
// version record itself is not checked.
//
// A source that cannot be read raises EOsError, a damaged one (a record
// running past the end of the file) ELegacyPlotError; in both cases no
// destination is written. The user's cancel ends the conversion after the
// current record, and what was converted so far is saved.
void Convert_OV32D_Plot_File(const std::string& source, const std::string& destination);
void Convert_OV32E_Plot_File(const std::string& source, const std::string& destination);
void Convert_OV32F_Plot_File(const std::string& source, const std::string& destination);

// The converter of source's version (D, E or F) run into a temporary file
// that then takes the place of destination, so that destination may be
// source itself and a conversion that fails part way leaves destination as
// it was. False, with nothing written, for a file of any other version (or
// one that cannot be read); failures of the conversion raise as above.
bool Convert_Older_Plot_File_Through_Temporary(const std::string& source, const std::string& destination);

// The record loops of the two older versions, on a reader whose open has
// read the header; the primitives go to document.
void Convert_OV32D_Records(g_primal_object& reader, TGPrime& document);
void Convert_OV32E_Records(g_primal_object& reader, TGPrime& document);
