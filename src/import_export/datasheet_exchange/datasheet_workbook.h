#pragma once

#include <string>

class TSuperGrid;

// The datasheet to and from a spreadsheet workbook (.xlsx), written and read
// as files, without a spreadsheet program. The layout of the cells is fixed:
// an optional title row and units row (each column's unit identifier in
// upper case, or its column type name), then one row per switched-on data
// row, datasheet column 2 in worksheet column A.

struct TXlsOptions {
  // The workbook the import reads.
  std::string Xls_File_name;
  // The workbook the export writes; ".xlsx" is added to a name without
  // extension.
  std::string Xls_Output_File_name;
  // Import: the worksheet begins with header rows, and they become the
  // column definitions (one row of titles, or titles and units).
  bool Xls_File_Has_Header = false;
  bool Use_Header_Information = false;
  bool One_Header_Row = false;
  // Import: the worksheet's number, from 1.
  int Sheet_Number = 1;
  // Export: a title row, and a units row under it.
  bool Xls_export_include_header = false;
  bool Xls_include_units = false;
  // Export: open the workbook in the desktop's spreadsheet program once it
  // is written (never in a script run).
  bool Xls_Export_Edit_File = false;
};

class TXlsObject {
 public:
  TXlsObject(TSuperGrid& sheet, TXlsOptions options);

  // Writes the sheet to a new workbook of one worksheet. Each cell is a
  // number ("$" hexadecimal too, a real in the user's locale) with the format
  // code that shows it as the sheet wrote it (0.00 for 12.50, 000 for 007),
  // a date (a DATE column's cell, or a text that is a date as the user's
  // locale writes it) or else text, digits a double cannot hold among them.
  // An unwritable file is reported (error 1096) and leaves any existing
  // file as it was; true when the workbook was written.
  bool Export_Data();
  // Replaces the sheet's contents by one worksheet of the workbook, numbers
  // in the user's locale with every digit, through their cell's format when
  // it shows them all. A missing file, a worksheet number beyond the count
  // or a file that is no workbook is reported and the sheet stays as it
  // was; true when cells were read.
  bool Import_Data();

  // The worksheet's name for the sheet's file: "Orvane Data" for an
  // untitled one, else the file's name without folder and extension, made
  // fit for a worksheet name (at most 31 characters, none of []:*?/\).
  static std::string Worksheet_Name(const std::string& sheet_file_name);

 private:
  TSuperGrid& SuperGrid;
  TXlsOptions m;
};
