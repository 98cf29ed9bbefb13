#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QFont;
class QPagedPaintDevice;
class TSuperGrid;

// The datasheet printed as a ruled table: the chosen columns (and, when
// chosen, the datasheet's row numbers as "Row #") after a leading column of
// running numbers, split into pages by rows and, when too wide, by columns;
// every page repeats the header rows (titles and units).

// One item of the print list: column 0 is "Row #".
struct TPrintItem {
  std::int32_t Column = 0;
  std::string Title;
  bool Print = false;
};

// "Row #" (off) and every data column, on when one of its data cells is not
// blank.
std::vector<TPrintItem> Default_Print_Items(const TSuperGrid& sheet);

// Prints the table `copies` times on the device, each copy from a new page,
// in the font; the number of pages printed. Raises EOvError "No columns
// selected." when no item is on (nothing is printed).
int Print_Datasheet(QPagedPaintDevice& device, const TSuperGrid& sheet, const std::vector<TPrintItem>& items,
                    int copies, const QFont& font);

// Prints to a PDF file of A4 pages, written in one step.
int Print_Datasheet_To_Pdf(const std::string& file_name, const TSuperGrid& sheet, const std::vector<TPrintItem>& items,
                           int copies, const QFont& font);

// The PDF file and the number of copies a script prints the datasheet to.
inline constexpr const char* Print_Section = "TV_PRINT";

// The printing as a script runs it: every column holding data, to the PDF
// file TV_PRINT PDF_FILE, TV_PRINT COPIES times, in the datasheet font.
void Print_Datasheet_From_Settings(TSuperGrid& sheet);
// The font the datasheet shows its cells in (SYS DATASHEET_FONT).
QFont Datasheet_Print_Font();
void Install_Datasheet_Print_Engine();
