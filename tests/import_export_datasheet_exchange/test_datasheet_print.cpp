#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"
#include "exchange_sheet_fixture.h"
#include "import_export/datasheet_exchange/render/datasheet_print.h"

namespace {

// The pages of a PDF as pdfminer reads them: the page count, then each
// page's text lines.
const char* const Pdf_Pages =
    "import sys\n"
    "from pdfminer.high_level import extract_pages\n"
    "from pdfminer.layout import LTTextContainer\n"
    "pages = list(extract_pages(sys.argv[1]))\n"
    "print(len(pages))\n"
    "for i, page in enumerate(pages):\n"
    "    for element in page:\n"
    "        if isinstance(element, LTTextContainer):\n"
    "            for line in element.get_text().splitlines():\n"
    "                if line.strip():\n"
    "                    print('%d:%s' % (i + 1, line.strip()))\n";

class DatasheetPrint : public ov_test::ExchangeSheetTest {
 protected:
  QFont font{"Liberation Sans", 10};

  // A sheet of `rows` rows: a name, a value and a wide comment column.
  void rows_sheet(int rows) {
    sheet.Clear(6, rows + 4);
    sheet.Define_Column(2, "Name");
    sheet.Define_Column(3, "Value", TSuperGrid::Get_ColType(Linear_Meters), Linear_Meters);
    sheet.Define_Column(4, "Empty");
    for (int r = 0; r < rows; ++r) {
      sheet.Set_Cells(2, sheet.First_Data_Row() + r, "S" + std::to_string(r + 1));
      sheet.Set_Cells(3, sheet.First_Data_Row() + r, std::to_string((r + 1) * 10));
    }
    sheet.Renew(true, false, 2, 0, false);
  }
  std::vector<std::string> pdf(const std::string& file) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : python(Pdf_Pages, {file})) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    return lines;
  }
  // Whether a line of the page holds the text as one of its words
  // (pdfminer joins the cells of a row into one line where they are close).
  static bool has(const std::vector<std::string>& lines, const std::string& page_and_text) {
    const std::size_t colon = page_and_text.find(':');
    const std::string page = page_and_text.substr(0, colon + 1), text = page_and_text.substr(colon + 1);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      if (line.rfind(page, 0) != 0) return false;
      std::string words = " " + line.substr(page.size()) + " ";
      for (char& c : words)
        if (c == '\t') c = ' ';
      return words.find(" " + text + " ") != std::string::npos;
    });
  }
};

TEST_F(DatasheetPrint, columns_with_data_are_chosen_at_first) {
  rows_sheet(3);
  const std::vector<TPrintItem> items = Default_Print_Items(sheet);
  ASSERT_GE(items.size(), 4u);
  EXPECT_EQ(items[0].Title, "Row #");
  EXPECT_FALSE(items[0].Print);
  EXPECT_TRUE(items[1].Print);
  EXPECT_TRUE(items[2].Print);
  EXPECT_EQ(items[3].Title, "Empty");
  EXPECT_FALSE(items[3].Print);
}

// Rows run over pages under repeated headers; switched-off rows are left
// out of the running numbers while "Row #" shows the gap; a second copy
// starts on a page of its own.
TEST_F(DatasheetPrint, rows_are_paginated_under_their_headers) {
  rows_sheet(150);
  sheet.Set_Row(sheet.First_Data_Row() + 1, false);  // datasheet row 2
  std::vector<TPrintItem> items = Default_Print_Items(sheet);
  items[0].Print = true;
  const int pages = Print_Datasheet_To_Pdf(path("one.pdf"), sheet, items, 1, font);
  const std::vector<std::string> one = pdf(path("one.pdf"));
  ASSERT_FALSE(one.empty());
  std::string listing;
  for (const auto& line : one) listing += line + "\n";
  SCOPED_TRACE(listing.substr(0, 3000));
  EXPECT_EQ(one[0], std::to_string(pages));
  EXPECT_GE(pages, 2);
  // Every page has the titles and the units row.
  for (int page = 1; page <= pages; ++page) {
    const std::string p = std::to_string(page) + ":";
    EXPECT_TRUE(has(one, p + "Value")) << page;
    EXPECT_TRUE(has(one, p + "Meters")) << page;
  }
  const std::string last = std::to_string(pages) + ":";
  EXPECT_TRUE(has(one, last + "S150"));
  EXPECT_TRUE(has(one, last + "1500"));
  // Row 2 is off: not printed, not counted (149 rows numbered), while "Row #"
  // shows the gap.
  EXPECT_FALSE(has(one, "1:S2"));
  EXPECT_TRUE(has(one, "1:S3"));
  EXPECT_TRUE(has(one, last + "149"));
  EXPECT_TRUE(has(one, last + "150"));

  const int twice = Print_Datasheet_To_Pdf(path("two.pdf"), sheet, items, 2, font);
  EXPECT_EQ(twice, 2 * pages);
  EXPECT_EQ(pdf(path("two.pdf"))[0], std::to_string(2 * pages));
}

TEST_F(DatasheetPrint, without_a_chosen_column_nothing_is_printed) {
  rows_sheet(5);
  std::vector<TPrintItem> items = Default_Print_Items(sheet);
  for (auto& item : items) item.Print = false;
  try {
    Print_Datasheet_To_Pdf(path("none.pdf"), sheet, items, 1, font);
    FAIL() << "printed";
  } catch (const EOvError& error) {
    EXPECT_EQ(std::string(error.what()), "No columns selected.");
  }
  EXPECT_FALSE(std::filesystem::exists(path("none.pdf")));
  // "Row #" alone decides no last row: no data pages.
  items[0].Print = true;
  EXPECT_EQ(Print_Datasheet_To_Pdf(path("rows.pdf"), sheet, items, 1, font), 0);
}

}  // namespace

int main(int argc, char** argv) {
  // Fonts are measured and drawn through the offscreen platform.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
