// Worksheets written by hand, part by part, for what a writer may put in
// them: cells placed by their references or by their order, cells without a
// value, strings with entities and runs, formulas with their last values,
// and sheets that are damaged and refused whole.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "exchange_fixture.h"
#include "import_export/exchange/workbook_reader.h"
#include "platform/process.h"

namespace {

using ov_test::ExchangeTest;

constexpr const char* Main_Namespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

class WorkbookReaderTest : public ExchangeTest {
 protected:
  // A workbook of one sheet "Data" whose sheetData holds `rows`, with two
  // shared strings and the cell styles 0 (general), 1 (a date) and 2 ("0.00").
  std::string workbook(const std::string& name, const std::string& rows) {
    return workbook_of_sheet(name, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet xmlns=\"") +
                                       Main_Namespace + "\"><dimension ref=\"A1\"/><sheetData>" + rows +
                                       "</sheetData></worksheet>");
  }
  std::string workbook_of_sheet(const std::string& name, const std::string& sheet) {
    write(name + ".sheet.xml", sheet);
    const std::filesystem::path maker = write(
        "make_workbook.py",
        "import sys, zipfile\n"
        "M = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'\n"
        "R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'\n"
        "P = 'http://schemas.openxmlformats.org/package/2006/relationships'\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    z.writestr('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
        "content-types\"/>')\n"
        "    z.writestr('_rels/.rels', '<Relationships xmlns=\"%s\"><Relationship Id=\"rId1\" Type=\"%s/"
        "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>' % (P, R))\n"
        "    z.writestr('xl/workbook.xml', '<workbook xmlns=\"%s\" xmlns:r=\"%s\"><sheets><sheet name=\"Data\" "
        "sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>' % (M, R))\n"
        "    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns=\"%s\">"
        "<Relationship Id=\"rId1\" Type=\"%s/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"%s/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"%s/styles\" Target=\"styles.xml\"/></Relationships>' % (P, R, R, R))\n"
        "    z.writestr('xl/sharedStrings.xml', '<sst xmlns=\"%s\"><si><t>Bore &amp; hole</t></si>"
        "<si><r><t>run </t></r><r><t>two</t></r></si></sst>' % M)\n"
        "    z.writestr('xl/styles.xml', '<styleSheet xmlns=\"%s\"><cellXfs><xf numFmtId=\"0\"/>"
        "<xf numFmtId=\"14\"/><xf numFmtId=\"2\"/></cellXfs></styleSheet>' % M)\n"
        "    z.write(sys.argv[2], 'xl/worksheets/sheet1.xml')\n");
    const auto started =
        platform::Start_Process({"/usr/bin/python3", maker.string(), file(name).string(), file(name + ".sheet.xml").string()});
    EXPECT_EQ(started.error, 0);
    EXPECT_EQ(platform::Wait_Process(started.pid), 0);
    return file(name).string();
  }

  static TWorkbookRange range_of(const std::string& workbook_file) {
    return TWorkbookReader::Open(workbook_file)->Used_Range(0);
  }
  // The fault that reading the sheet raises; empty when it reads.
  static std::string fault(const std::string& workbook_file) {
    try {
      range_of(workbook_file);
    } catch (const EOvError& error) {
      return error.what();
    }
    return {};
  }
  // Each cell of the range as "kind:text" ("n:2", "t:B-1", "" when empty), row by row.
  static std::vector<std::string> cells(const TWorkbookRange& range) {
    std::vector<std::string> rows;
    for (int r = 0; r < range.Rows; ++r) {
      std::string row;
      for (int c = 0; c < range.Columns; ++c) {
        const TWorkbookCell& cell = range.At(r, c);
        static const char* const kinds[] = {"", "n:", "t:", "b:", "d:", "e:"};
        const std::string text = Workbook_Cell_Text(cell);
        row += (c ? "|" : "") + std::string(kinds[static_cast<int>(cell.Kind)]) +
               (cell.Kind == TWorkbookCell::TKind::DateTime ? std::to_string(cell.Number) : text);
      }
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(WorkbookReaderTest, cells_are_placed_by_their_references_or_after_the_cell_before) {
  const TWorkbookRange range = range_of(workbook(
      "placed.xlsx",
      // A reference skipping columns, then a cell without one that follows it.
      "<row r=\"2\"><c r=\"B2\"><v>1</v></c><c r=\"E2\"><v>4</v></c><c><v>5</v></c></row>"
      // Self-closed cells and a value-less one take their places but hold nothing.
      "<row r=\"3\"><c r=\"B3\"/><c r=\"C3\" s=\"2\"/><c t=\"s\"></c><c><v>7</v></c></row>"
      // A row given before a lower one, and a row without a number after it.
      "<row r=\"6\"><c r=\"B6\" t=\"inlineStr\"><is><t>six</t></is></c></row>"
      "<row r=\"4\"><c r=\"C4\"><v>4.5</v></c></row>"
      "<row><c><v>5.5</v></c></row>"));
  EXPECT_EQ(range.First_Row, 1);
  EXPECT_EQ(range.First_Column, 0);
  EXPECT_EQ(cells(range), (std::vector<std::string>{"|n:1|||n:4|n:5", "||||n:7|", "||n:4.5|||", "n:5.5|||||",
                                                    "|t:six||||"}));
  // Two cells of one place: the later one is the cell, in a sheet of rows in
  // order as in one of rows out of order; a number format given to the
  // place stays when the later cell gives none.
  for (const std::string& rows : {std::string("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"A1\"><v>2</v></c></row>"),
                                  std::string("<row r=\"2\"><c r=\"A2\"><v>3</v></c></row>"
                                              "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"A1\"><v>2</v></c></row>"),
                                  std::string("<row r=\"1\"><c r=\"A1\" s=\"2\"><v>1</v></c><c r=\"A1\"><v>2</v></c>"
                                              "<c r=\"B1\"><v>4</v></c><c r=\"B1\" s=\"2\"><v>5</v></c></row>")}) {
    const TWorkbookRange twice = range_of(workbook("twice.xlsx", rows));
    EXPECT_EQ(cells(twice)[0].substr(0, 3), "n:2") << rows;
    const bool formatted = rows.find("s=") != std::string::npos;
    EXPECT_EQ(twice.At(0, 0).Format, formatted ? "0.00" : "") << rows;
    if (formatted) {
      EXPECT_EQ(twice.At(0, 1).Format, "0.00") << rows;
    }
  }
}

TEST_F(WorkbookReaderTest, every_kind_of_cell_reads_with_its_value) {
  const TWorkbookRange range = range_of(workbook(
      "kinds.xlsx",
      "<row r=\"1\">"
      "<c r=\"A1\" t=\"s\"><v>0</v></c>"
      "<c r=\"B1\" t=\"s\"><v>1</v></c>"
      "<c r=\"C1\" t=\"inlineStr\"><is><r><t>&lt;in</t></r><r><rPr/><t xml:space=\"preserve\"> line&gt;</t></r>"
      "<rPh><t>hint</t></rPh></is></c>"
      "<c r=\"D1\" t=\"str\"><f>A1&amp;\"x\"</f><v>Bore &#38; hole x</v></c>"
      "<c r=\"E1\"><f>1+1</f><v>2</v></c>"
      "<c r=\"F1\" t=\"b\"><v>1</v></c>"
      "<c r=\"G1\" t=\"b\"><v>0</v></c>"
      "<c r=\"H1\" t=\"e\"><v>#DIV/0!</v></c>"
      "<c r=\"I1\" s=\"1\"><v>45292.5</v></c>"
      "<c r=\"J1\" t=\"d\"><v>2024-01-01T12:00:00</v></c>"
      "<c r=\"K1\" s=\"2\"><v>&#49;&#46;25</v></c>"
      "<c r=\"L1\"><v><![CDATA[3]]></v></c>"
      "<c r=\"M1\"><v>not a number</v></c>"
      "</row>"));
  ASSERT_EQ(range.Columns, 13);
  EXPECT_EQ(cells(range),
            (std::vector<std::string>{"t:Bore & hole|t:run two|t:<in line>|t:Bore & hole x|n:2|b:True|b:False|"
                                      "e:#DIV/0!|d:45292.500000|d:45292.500000|n:1.25|n:3|t:not a number"}));
  EXPECT_EQ(range.At(0, 10).Format, "0.00");
  EXPECT_EQ(range.At(0, 4).Format, "");
}

// A number cell whose value element is empty is kept as an empty text, and
// so widens the range, where a cell without a value element does not.
TEST_F(WorkbookReaderTest, an_empty_value_element_counts_and_a_missing_one_does_not) {
  EXPECT_EQ(cells(range_of(workbook("empty_value.xlsx", "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"C1\"><v/></c>"
                                                        "<c r=\"E1\"/></row>"))),
            (std::vector<std::string>{"n:1||t:"}));
}

// Damage anywhere in a sheet refuses it whole, for the damage, even after a
// cell that would have been refused for itself; such a cell refuses a sheet
// that is otherwise well formed.
TEST_F(WorkbookReaderTest, a_damaged_sheet_is_refused_whole_and_a_bad_cell_names_itself) {
  const std::string good = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
  const std::string bad_reference = "<row r=\"2\"><c r=\"A0\"><v>2</v></c></row>";
  const std::string bad_string = "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>9</v></c></row>";
  const std::string whole = std::string("<worksheet xmlns=\"") + Main_Namespace + "\"><sheetData>" + good +
                            bad_reference + "</sheetData></worksheet>";
  struct TCase {
    std::string name, sheet, reason;
  };
  const std::vector<TCase> cases = {
      {"cut.xlsx", whole.substr(0, whole.size() - 20), "is not valid XML (Start-end tags mismatch)"},
      {"cut_in_tag.xlsx", std::string("<worksheet><sheetData>") + good + "<row r=\"2\"><c r=\"A2", "is not valid XML (Error parsing element attribute)"},
      {"crossed.xlsx", "<worksheet><sheetData>" + good + "</worksheet></sheetData>", "is not valid XML (Start-end tags mismatch)"},
      {"stray.xlsx", "<worksheet><sheetData>" + good + "<row><c><v>1</v></c></row>< /sheetData></worksheet>",
       "is not valid XML (Could not determine tag type)"},
      {"reference.xlsx", whole, "the cell reference \"A0\" is not valid"},
      {"string.xlsx", "<worksheet><sheetData>" + good + bad_string + bad_reference + "</sheetData></worksheet>",
       "a cell refers to the missing shared string 9"},
  };
  for (const TCase& c : cases) {
    const std::string reason = fault(workbook_of_sheet(c.name, c.sheet));
    EXPECT_NE(reason.find("Unable to read the workbook \""), std::string::npos) << c.name << ": " << reason;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
  }
  EXPECT_EQ(fault(workbook_of_sheet("good.xlsx", "<worksheet><sheetData>" + good + "</sheetData></worksheet>")), "");
}

// Only the first worksheet element and its first sheetData are the sheet;
// elements of other names in between are passed over, and so are the
// cells' own children other than the value and the inline string.
TEST_F(WorkbookReaderTest, only_the_sheet_data_of_the_worksheet_is_read) {
  const TWorkbookRange range = range_of(workbook_of_sheet(
      "nested.xlsx",
      "<worksheet><sheetPr><sheetData><row><c><v>0</v></c></row></sheetData></sheetPr>"
      "<sheetData><row r=\"1\"><extLst><c><v>9</v></c></extLst><c r=\"A1\"><is><t>x</t></is><v>1</v><v>2</v></c>"
      "</row></sheetData><sheetData><row><c><v>3</v></c></row></sheetData></worksheet>"
      "<worksheet><sheetData><row><c><v>4</v></c></row></sheetData></worksheet>"));
  EXPECT_EQ(cells(range), (std::vector<std::string>{"n:1"}));
}

}  // namespace
