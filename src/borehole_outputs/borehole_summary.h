#pragma once

#include <string>
#include <vector>

// The plain-text report of everything the project database holds for the
// current borehole of the Borehole Manager: identity, collar, total depth,
// end point and extent of its path, symbol, optional Location fields,
// orientation, the project extents, then every data table of the borehole
// with its count, depth range and rows.

// Clears `lines` and fills it. optional_fields: "FieldName=ShortDesc" of
// each optional Location field, in dictionary order.
void Build_Borehole_Summary(const std::vector<std::string>& optional_fields, std::vector<std::string>& lines);

// The optional Location fields as the report lists them.
std::vector<std::string> Borehole_Summary_Optional_Fields();

// Builds the report, appends the version text as its last line and writes
// it to the file (a text window shows it). False when nothing was written.
bool Borehole_Summary_Report(const std::string& version_text, const std::string& report_file);
