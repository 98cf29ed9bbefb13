#pragma once

#include <QString>
#include <string>

class QWidget;

// The open and save dialogs of the command windows. Filters are written as
// the menus write them ("OCL (*.ocl)|*.ocl|All Files (*.*)|*.*") and match
// file names without regard to case, since older projects hold "Report.TXT"
// as well as "report.txt".

struct TCommandFileRequest {
  QString Title;
  QString Folder;          // where the dialog starts
  QString File_Name;       // the name it proposes
  QString Filter;          // "Description|patterns|Description|patterns"
  QString Default_Suffix;  // added when the typed name has no extension ("ocl", no dot)
};

// True with the chosen existing file.
bool Ask_Open_File_Name(QWidget* parent, const TCommandFileRequest& request, std::string& file_name);
// True with the chosen name; an existing file is replaced only after the
// user confirmed it. chosen_filter, when given, receives the name filter the
// user left selected (as Qt_Name_Filters writes it), for callers whose
// filters choose a format.
bool Ask_Save_File_Name(QWidget* parent, const TCommandFileRequest& request, std::string& file_name,
                        QString* chosen_filter = nullptr);

// "OCL (*.ocl)|*.ocl|All Files (*.*)|*.*" as Qt name filters.
QStringList Qt_Name_Filters(const QString& filter);
