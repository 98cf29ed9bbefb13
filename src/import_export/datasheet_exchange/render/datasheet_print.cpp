/*
 * Measures the chosen columns in the device's own units, cuts the enabled rows and the columns
 * into page-sized pieces and paints each piece as a ruled grid. Print_Datasheet does this for any
 * paged device; the PDF variant hands it a writer over a memory buffer and saves the bytes
 * afterwards, and the settings variant supplies file, copies, columns and font. The whole layout
 * is settled before a painter is opened, so a refused column choice draws nothing. The printing
 * service is reached through one function slot that the last function here fills.
 */
#include "import_export/datasheet_exchange/render/datasheet_print.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <string>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "datasheet_tools/engine/datasheet_engine_services.h"
#include "datasheet/super_grid.h"
#include "platform/atomic_file.h"
#include "platform/text_lines.h"

namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// Sizes are in device pixels. The entries of items and widths belong together by index, and items
// points into the caller's list, which has to outlive the layout.
struct TLayout {
  int row_height = 0;
  int margin = 0;
  int inset = 0;
  int leading = 0;
  std::vector<const TPrintItem*> items;
  std::vector<int> widths;
  std::vector<std::int32_t> rows;  // grid rows printed, in order
};

// Columns of items that fit the width after the leading column; an item
// wider than the page stands alone.
std::vector<std::pair<std::size_t, std::size_t>> column_blocks(const TLayout& layout, int page_width) {
  // Each pair is a half-open range of items. With a leading column of 40, widths 100, 200 and 150
  // and a page of 350, 40+100+200 = 340 fits and 490 does not, which gives (0,2) and then (2,3).
  std::vector<std::pair<std::size_t, std::size_t>> blocks;
  std::size_t k = 0;
  while (k < layout.items.size()) {
    const std::size_t first = k;
    // The first item of a block is taken without a width test, so the loop moves on even when that
    // item is wider than the page.
    int used = layout.leading + layout.widths[k++];
    while (k < layout.items.size() && used + layout.widths[k] <= page_width) used += layout.widths[k++];
    blocks.emplace_back(first, k);
  }
  return blocks;
}

}  // namespace

std::vector<TPrintItem> Default_Print_Items(const TSuperGrid& sheet) {
  std::vector<TPrintItem> items = {{0, "Row #", false}};
  for (std::int32_t col = 2; col < sheet.ColCount(); ++col) {
    bool filled = false;
    // The scan ends at the first filled cell. Switched-off rows count here, although
    // Print_Datasheet leaves them out.
    for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount() && !filled; ++row)
      filled = !Trim_Text(sheet.Cell(col, row)).empty();
    items.push_back({col, sheet.Cells(col, 0), filled});
  }
  return items;
}

int Print_Datasheet(QPagedPaintDevice& device, const TSuperGrid& sheet, const std::vector<TPrintItem>& items,
                    int copies, const QFont& font) {
  Zardoz_Show_Line("Scanning the data...");
  // The metrics are bound to the device; measured for the screen, the widths would not match a 300
  // dpi page.
  QFontMetrics metrics(font, &device);
  const auto width_of = [&](std::string_view text) { return metrics.horizontalAdvance(q(text)); };
  TLayout layout;
  // Stays -1 when no chosen column has a filled cell in an enabled row. The row list is then
  // empty, the page loop does not run and the result is 0.
  std::int32_t last_row = -1;
  for (const TPrintItem& item : items) {
    if (!item.Print) continue;
    int width = width_of(item.Title);
    if (item.Column > 0)
      for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
        if (!sheet.RowEnabled(row)) continue;
        const std::string_view cell = sheet.Cell(item.Column, row);
        // A blank cell neither widens its column nor moves last_row, so blank rows after the last
        // filled one are dropped while those in between are still printed.
        if (Trim_Text(cell).empty()) continue;
        width = std::max(width, width_of(cell));
        last_row = std::max(last_row, row);
      }
    layout.items.push_back(&item);
    layout.widths.push_back(width);
  }
  if (layout.items.empty()) throw EOvError("No columns selected.");

  // The other sizes derive from the text height in whole numbers: a height of 20 gives rows of 30,
  // a margin of 10 and an inset of 5.
  const int h = metrics.boundingRect("My").height();
  layout.row_height = h + h / 2;
  layout.margin = h / 2;
  layout.inset = layout.margin / 2;
  for (std::int32_t row = sheet.First_Data_Row(); row <= last_row; ++row)
    if (sheet.RowEnabled(row)) layout.rows.push_back(row);
  // The number of printed rows is also the highest running number, so its width sets the leading
  // column's.
  layout.leading = width_of(std::to_string(layout.rows.size())) + layout.margin;
  for (int& width : layout.widths) width += layout.margin;

  QPainter painter(&device);
  if (!painter.isActive()) throw EOvError("The printer cannot be drawn on.");
  painter.setFont(font);
  const QRect page(0, 0, painter.viewport().width(), painter.viewport().height());
  const int header_rows = sheet.FixedRows();
  // At least one row goes on a page, otherwise the row loop below would step by zero and not end.
  // A page 3000 high with rows of 30 and two header rows holds (3000 - 60) / 30 = 98.
  const int per_page = std::max(1, (page.height() - header_rows * layout.row_height) / layout.row_height);
  const auto blocks = column_blocks(layout, page.width());

  Zardoz_Show_Line(Format_Text("Printing %d copies of the data...", copies));
  int pages = 0;
  const QBrush silver(QColor(192, 192, 192));
  for (int copy = 1; copy <= copies; ++copy) {
    Zardoz_Show_Line(Format_Text("Printing copy %d...", copy));
    Zardoz_Progress(copy - 1, copies);
    // Each band of rows is printed across its column blocks before the next band starts. 250 rows
    // at 98 a page make 3 bands, and with 2 blocks that is 6 pages a copy.
    for (std::size_t first = 0; first < layout.rows.size(); first += static_cast<std::size_t>(per_page)) {
      const std::size_t end = std::min(layout.rows.size(), first + static_cast<std::size_t>(per_page));
      for (const auto& [from, to] : blocks) {
        // The painter already stands on the first page, so a new one is asked for only from the
        // second page on, counted across copies.
        if (pages > 0) device.newPage();
        ++pages;
        painter.setPen(Qt::black);
        // The header rows: titles, then units.
        int x = layout.leading;
        for (std::size_t k = from; k < to; ++k) {
          const TPrintItem& item = *layout.items[k];
          // Only an item standing alone in its block can be wider than the space left; it is cut
          // at the page edge.
          const int width = std::min(layout.widths[k], page.width() - x);
          for (int header = 0; header < header_rows; ++header) {
            const QRect cell(x, header * layout.row_height, width, layout.row_height);
            painter.fillRect(cell, silver);
            painter.drawRect(cell);
            // "Row #" has no sheet column to take a unit from, so its cells below the title stay
            // empty.
            const std::string text = header == 0 ? item.Title : item.Column > 0 ? sheet.Cells(item.Column, 1) : "";
            painter.drawText(cell, Qt::AlignCenter, q(text));
          }
          x += width;
        }
        // The data rows: the running number, then the cells right-aligned.
        for (std::size_t r = first; r < end; ++r) {
          // The height counts from the top of this page's band, while the number drawn beside it
          // counts on through the whole copy.
          const int y = (header_rows + static_cast<int>(r - first)) * layout.row_height;
          const QRect number(0, y, layout.leading, layout.row_height);
          painter.drawRect(number);
          painter.drawText(number.adjusted(layout.inset, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                           QString::number(static_cast<int>(r) + 1));
          x = layout.leading;
          for (std::size_t k = from; k < to; ++k) {
            const TPrintItem& item = *layout.items[k];
            const int width = std::min(layout.widths[k], page.width() - x);
            const QRect cell(x, y, width, layout.row_height);
            painter.drawRect(cell);
            // "Row #" shows the sheet's own data row number. It can differ from the running number
            // when switched-off rows were left out.
            const std::string text = item.Column > 0 ? sheet.Cells(item.Column, layout.rows[r])
                                                     : std::to_string(sheet.Data_Row_Of(layout.rows[r]));
            painter.drawText(cell.adjusted(0, 0, -layout.inset, 0), Qt::AlignRight | Qt::AlignVCenter, q(text));
            x += width;
          }
        }
      }
    }
  }
  painter.end();
  Zardoz_Progress(copies, copies);
  return pages;
}

int Print_Datasheet_To_Pdf(const std::string& file_name, const TSuperGrid& sheet, const std::vector<TPrintItem>& items,
                           int copies, const QFont& font) {
  // The pages are built in memory, so a failure while printing leaves the named file as it was.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  int pages = 0;
  {
    // The writer lives in a scope of its own and is gone before the buffer is closed and read.
    QPdfWriter writer(&buffer);
    writer.setTitle("Orvane Data Sheet");
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(300);
    pages = Print_Datasheet(writer, sheet, items, copies, font);
  }
  buffer.close();
  platform::Write_File_Atomically(file_name, std::string_view(buffer.data().constData(), buffer.data().size()));
  return pages;
}

QFont Datasheet_Print_Font() {
  QFont font("Liberation Sans", 9);
  const std::string text = GetVarString("SYS", "DATASHEET_FONT", "");
  // A blank setting keeps the 9 point default.
  if (!Trim_Text(text).empty()) font.fromString(q(text));
  return font;
}

void Print_Datasheet_From_Settings(TSuperGrid& sheet) {
  const std::string file = GetVarFileName(Print_Section, "PDF_FILE", "");
  if (Trim_Text(file).empty()) {
    Zardoz_Error("No PDF file is named for the datasheet's pages (TV_PRINT PDF_FILE).");
    return;
  }
  // A count of zero or less in the settings still prints one copy.
  const int copies = std::max(1, GetVarInt(Print_Section, "COPIES", 1));
  try {
    Print_Datasheet_To_Pdf(file, sheet, Default_Print_Items(sheet), copies, Datasheet_Print_Font());
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
  }
}

// Install_Datasheet_Exchange_Dialogs assigns the same slot, so the installer that runs last
// decides what is called.
void Install_Datasheet_Print_Engine() { Datasheet_Engine_Services().Show_Datasheet_Print_Dialog = &Print_Datasheet_From_Settings; }
