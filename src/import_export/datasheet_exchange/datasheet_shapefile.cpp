/*
 * Turns the shapes of a shapefile into datasheet rows, one per point or one per vertex, with
 * attributes from the dBase table beside it if wanted. TShapefileSource opens both files when
 * built; its Import lays out the columns and passes read_shape_rows to the import layer as the
 * step that fetches the rows. The shape type's TLayout decides both the columns and the cells of
 * each row, so the two must be changed together. The same row reader also serves the registered
 * "Shapefile" import format, there without attributes.
 */
#include "import_export/datasheet_exchange/datasheet_shapefile.h"

#include <cmath>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "core/format_settings.h"
#include "core/legacy_code_page.h"
#include "core/text_utilities.h"
#include "import_export/import_layer/datasheet_target.h"
#include "import_export/import_layer/import_formats.h"
#include "plot2d_exchange/shape_reader.h"
#include "shapefile/dbf_table.h"

namespace {

// Coordinates beyond this are the no-data value.
constexpr double No_Data_Limit = 1E27;

// The coordinate columns of a shape type: whether a shape-number column
// leads, whether a Z column follows X and Y; none for the types that give
// no rows.
struct TLayout {
  bool rows = false;
  bool numbered = false;
  bool with_z = false;
  // Sheet columns start at 2, and X and Y are present in each layout that gives rows. Point
  // attributes thus start at 2 + 0 + 2 + 0 = 4, and those of PolygonZ at 2 + 1 + 2 + 1 = 6.
  std::int32_t attributes_from() const { return 2 + (numbered ? 1 : 0) + 2 + (with_z ? 1 : 0); }
};

// Types not listed, among them 0, 28 and 31, get a layout without rows, which read_shape_rows
// turns into a refusal.
TLayout layout_of(int type) {
  switch (type) {
    case 1:
    case 21:
      return {true, false, false};
    case 11:
      return {true, false, true};
    case 3:
    case 5:
    case 8:
    case 18:
    case 23:
    case 25:
      return {true, true, false};
    case 13:
    case 15:
      return {true, true, true};
    default:
      return {};
  }
}

std::string coordinate(double value) { return Real_To_Text(6, value); }

// The attribute table beside the shapefile: the same name with ".dbf" (or
// ".DBF").
std::string table_of(const std::string& shp_file) {
  std::filesystem::path path(shp_file);
  // The spellings differ only where file names are case-sensitive. The first that is a regular
  // file wins, and each pass replaces the extension set by the one before.
  for (const char* extension : {".dbf", ".DBF", ".Dbf"}) {
    path.replace_extension(extension);
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path.string();
  }
  return {};
}

}  // namespace

std::string Shape_Type_Name(int shape_type) {
  switch (shape_type) {
    case 0: return "Null";
    case 1: return "Point";
    case 3: return "Polyline";
    case 5: return "Polygon";
    case 8: return "MultiPoint";
    case 11: return "PointZ";
    case 13: return "PolylineZ";
    case 15: return "PolygonZ";
    case 18: return "MultiPointZ";
    case 21: return "PointM";
    case 23: return "PolylineM";
    case 25: return "PolygonM";
    case 28: return "MultiPointM";
    case 31: return "MultiPatch";
    default: return "Unknown Type, #=" + std::to_string(shape_type);
  }
}

// Gives the word for the shape-number column, with the Z and M variants folded into their base
// kind: type 13 is titled "Line #" and type 25 "Polygon #".
std::string Shape_Kind_Name(int shape_type) {
  switch (shape_type) {
    case 0: return "Null";
    case 1: case 8: case 11: case 18: case 21: case 28: return "Point";
    case 3: case 13: case 23: return "Line";
    case 5: case 15: case 25: return "Polygon";
    case 31: return "Surface Patch";
    default: return Shape_Type_Name(shape_type);
  }
}

std::string Shapefile_Import_Problem(const TSuperGrid& sheet, bool include_attributes,
                                     const std::vector<TDbfImportField>& fields) {
  // The field list plays no part when attributes are not wanted, whatever is checked in it.
  if (!include_attributes) return {};
  std::int32_t checked = 0;
  for (const TDbfImportField& field : fields) checked += field.Checked ? 1 : 0;
  if (checked < sheet.ColCount()) return {};
  return "The number of fields selected must be greater than 0 and less than " + std::to_string(sheet.ColCount() - 1);
}

TShapefileSource::TShapefileSource(const std::string& shp_file)
    : m_file(shp_file), m_shapes(std::make_unique<TShapeReader>(shp_file)) {
  // The shape reader has been built by now, and a failure there leaves the constructor. The table
  // is optional: without one, m_table stays null and Import brings the shapes alone.
  const std::string table = table_of(shp_file);
  if (table.empty()) return;
  try {
    auto reader = std::make_unique<TDbfReader>();
    reader->SetFilename(table);
    reader->Open();
    m_fields = Dbf_Import_Fields(*reader);
    // Handed over last, so a table that fails to open or to list its fields never reaches m_table.
    // A non-null m_table therefore means an open table.
    m_table = std::move(reader);
  } catch (const EOvError&) {
    // A table that cannot be read: the shapes come without attributes.
    Zardoz_Show_Line("Error loading DBF [" + table + "]");
  }
}

TShapefileSource::~TShapefileSource() {
  if (m_table) m_table->Close();
}

int TShapefileSource::Shape_Type() const { return m_shapes->ShapeType; }

namespace {

// The rows of a shapefile's shapes: a point a row, or a vertex a row with
// its shape's number, and the attributes of the checked fields of each
// record (`table` may be null when none are wanted).
TRawFile read_shape_rows(const std::string& file, TShapeReader& shapes, int type, TDbfReader* table,
                         const std::vector<const TDbfImportField*>& checked, const std::vector<int>& field_index,
                         std::size_t width) {
  // The type is checked before LoadShapes, so a file whose shapes give no rows is refused without
  // loading them.
  const TLayout layout = layout_of(type);
  Zardoz_Show_Line("Importing Shape data...");
  if (!layout.rows)
    Refuse_File(file, "its shapes (" + Shape_Type_Name(type) + ") give no points for the datasheet");
  const std::int32_t records = shapes.LoadShapes();
  if (records <= 0) Refuse_File(file, "it holds no shapes");
  TRawFile raw;
  raw.File = file;
  TRawGroup& group = raw.Groups.emplace_back();
  group.Name = Import_File_Name(file);
  group.Records = true;
  TRefusalList refusals(file);
  // The attributes of a record, after the coordinates of a row.
  const auto add_attributes = [&](std::int32_t record, TRawRow& row) {
    // Returns before table is touched, which is what allows a null table when no field is checked.
    if (checked.empty()) return;
    try {
      // Shapes and table records are paired by position, counted from 1. A shape with many
      // vertices comes here once per vertex, so its attributes repeat on each of its rows.
      table->Go(record);
      for (std::size_t k = 0; k < checked.size(); ++k) {
        // Import marks a field it could not find with -1. Raising here leads to the handler below,
        // which records the refusal against the record.
        if (field_index[k] < 0) throw EOvError("the table has no field " + checked[k]->Name);
        row.Add(Dbf_Field_Cell(*table, field_index[k]));
      }
    } catch (const EOvError& error) {
      // A row without its attributes would pass for one whose fields are
      // blank.
      refusals.Add(record, 0, "", "", std::string("its attributes cannot be read from the table (") + error.what() +
                                          ")");
      while (row.Size() < width) row.Add(std::string_view());
    }
  };
  const std::vector<TShapeItem>& items = shapes.ShapeList;
  std::int32_t shape_number = 0;
  for (std::int32_t n = 0; n < records; ++n) {
    if ((n & 1023) == 0) {
      if (Zardoz_Cancelled) throw EZardozAbort();
      Zardoz_Progress(n, records);
    }
    // ShapeIdx holds where each record's items start; they end where the next record's begin, or
    // at the end of the list for the last one. With starts 0 and 3 and five items, record 1 has
    // items 0 to 2 and record 2 has items 3 and 4.
    const std::size_t begin = static_cast<std::size_t>(shapes.ShapeIdx[static_cast<std::size_t>(n)]);
    const std::size_t end = n + 1 < records ? static_cast<std::size_t>(shapes.ShapeIdx[static_cast<std::size_t>(n) + 1])
                                            : items.size();
    for (std::size_t k = begin; k < end; ++k) {
      const TShapeItem& item = items[k];
      switch (item.Kind) {
        case TShapeItem::Point:
        // The test is written as a negation so that NaN fails it too. The break leaves only the
        // switch: the point gives no row and the loop goes on with the next item.
        case TShapeItem::PointZ: {
          // A point at the no-data value stands for no point.
          if (!(std::fabs(item.X) < No_Data_Limit && std::fabs(item.Y) < No_Data_Limit)) break;
          TRawRow& row = group.Rows.emplace_back(n + 1);
          row.Add(coordinate(item.X));
          row.Add(coordinate(item.Y));
          if (layout.with_z) row.Add(coordinate(item.Z));
          // The row is a reference into group.Rows and must be completed before the next
          // emplace_back, which may move the rows.
          add_attributes(n + 1, row);
          break;
        }
        case TShapeItem::ShapeHeader:
        case TShapeItem::PartHeader:
        case TShapeItem::MultiPointHeader:
          // Counts headers over the whole file, not records, so the number shown can run ahead of
          // the record number where a record holds several. It must rise before the vertices that
          // follow the header.
          ++shape_number;
          break;
        case TShapeItem::Vertex: {
          TRawRow& row = group.Rows.emplace_back(n + 1);
          row.Add(std::to_string(shape_number));
          row.Add(coordinate(item.X));
          row.Add(coordinate(item.Y));
          if (layout.with_z) row.Add(coordinate(item.Z));
          add_attributes(n + 1, row);
          break;
        }
      }
    }
  }
  // Raised only after the loop, so one bad record does not hide those after it.
  refusals.Refuse_If_Any();
  return raw;
}

// The shapes' columns, then the attribute fields, each read by its kind.
class TShapeSheetTarget : public TDatasheetTarget {
 public:
  // Holds its own copy of the columns, so the list it was built from may change or go away.
  TShapeSheetTarget(TSuperGrid& sheet, std::vector<TSheetColumn> columns)
      : TDatasheetTarget(sheet), m_columns(std::move(columns)) {}
  bool Sheet_Columns(const TRawFile&, const TRawGroup&, std::vector<TSheetColumn>& columns) override {
    columns = m_columns;
    return true;
  }

 private:
  std::vector<TSheetColumn> m_columns;
};

}  // namespace

std::int32_t TShapefileSource::Import(TSuperGrid& sheet, bool include_attributes,
                                      const std::vector<TDbfImportField>& fields) {
  const int type = Shape_Type();
  const TLayout layout = layout_of(type);
  std::vector<const TDbfImportField*> checked;
  // When no table could be opened the checked fields are ignored and the import goes on without
  // them.
  if (include_attributes && m_table)
    for (const TDbfImportField& field : fields)
      if (field.Checked) checked.push_back(&field);

  // The columns: the shape's number, X, Y and Z as its type has them, then
  // the attributes.
  std::vector<TSheetColumn> columns;
  const auto add_column = [&](const std::string& title, TValueKind kind, std::int32_t column_type) {
    TSheetColumn& column = columns.emplace_back();
    column.Title = title;
    column.Type = column_type;
    column.Field.Kind = kind;
    // The cell index is the column's place in the list, so the calls must follow the order in
    // which read_shape_rows adds cells. For PolygonZ with one attribute that is number 0, X 1, Y
    // 2, Z 3 and the attribute 4.
    column.Field.Cell = static_cast<int>(columns.size() - 1);
  };
  if (layout.numbered) add_column(Shape_Kind_Name(type) + " #", TValueKind::Integer, ctText);
  // The coordinates are already formatted by coordinate(), so they pass through as text and are
  // not parsed again.
  add_column("X", TValueKind::Text, ctText);
  add_column("Y", TValueKind::Text, ctText);
  if (layout.with_z) add_column("Z", TValueKind::Text, ctText);
  std::vector<int> field_index;
  for (const TDbfImportField* field : checked) {
    add_column(field->Name, Dbf_Field_Kind(field->Type), field->Type == 'D' ? ctDate : ctText);
    // A field the table lacks is not refused here; the -1 is stored and read_shape_rows reports it
    // while reading.
    int found = -1;
    for (int k = 0; k < m_table->FieldCount() && found < 0; ++k)
      if (Texts_Equal(Legacy_To_Utf8(m_table->Fields[static_cast<std::size_t>(k)].FieldName), field->Name, false))
        found = k;
    field_index.push_back(found);
  }

  const TSheetImportLog log;
  TImportReport report(m_file);
  // Captures by reference and runs inside Import_Into_Sheet, so checked, field_index and columns
  // must be complete before that call and stay unchanged until it returns.
  const auto read = [&] {
    return read_shape_rows(m_file, *m_shapes, type, m_table.get(), checked, field_index, columns.size());
  };
  TImportOptions options;
  options.Notation.Decimal_Separator = Local_Format_Settings().DecimalSeparator;
  // The columns are copied here, not moved, because the read step still takes their count as the
  // row width.
  TShapeSheetTarget target(sheet, columns);
  // The name is fetched through Shapefile_Format_Name because its first call also registers the
  // format; the lookup by Import_Format then finds it.
  const TImportOutcome outcome = Import_Into_Sheet(Import_Format(Shapefile_Format_Name()), m_file, target, options,
                                                   report, read);
  if (!outcome.Imported) return -1;
  for (std::int32_t col = static_cast<std::int32_t>(layout.attributes_from()); col < sheet.ColCount(); ++col)
    sheet.Set_ColWidths(col, 20);
  sheet.Optimize();
  Zardoz_Show_Line("Done reading Shape data.");
  return target.Rows_Written();
}

namespace {

bool shapefile_head(std::string_view head) {
  // The length is given explicitly because the signature begins with zero bytes; built from the
  // bare literal, the view would end at the first one and be empty. Heads shorter than four bytes
  // never match.
  return head.size() >= 4 && head.substr(0, 4) == std::string_view("\x00\x00\x27\x0A", 4);
}

// The table's row: the shapes without their attributes.
TRawFile read_shapefile(const std::string& file, const TReadOptions&) {
  try {
    TShapeReader shapes(file);
    // With no checked fields the null table and the zero width are never used.
    return read_shape_rows(file, shapes, shapes.ShapeType, nullptr, {}, {}, 0);
  } catch (const EImportFault&) {
    // Caught first and passed on, so a refusal that already has its reason is not worded a second
    // time by the handler below.
    throw;
  } catch (const EOvError& error) {
    Refuse_File(file, error.what());
  }
}

}  // namespace

const char* Shapefile_Format_Name() {
  // The initializer of a local static runs once, even with several threads, so repeated calls do
  // not add the format again.
  static const bool added = [] {
    Add_Import_Format({"Shapefile", "shp", &shapefile_head, &read_shapefile});
    return true;
  }();
  (void)added;
  return "Shapefile";
}
