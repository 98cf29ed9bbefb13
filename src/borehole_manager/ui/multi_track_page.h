#pragma once

#include <string>

class QWidget;
class TdbMultiBob;

// The frame of a multi-track page of the Borehole Manager: the track
// table's frame on the kind's names dataset and wide table of the project
// module, with its columns built. Null for a table that is not one of the
// five track tables.
TdbMultiBob* Create_Multi_Track_Frame(const std::string& table, QWidget* parent);
