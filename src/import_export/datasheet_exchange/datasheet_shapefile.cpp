#include "import_export/datasheet_exchange/datasheet_shapefile.h"

#include <cmath>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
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
  std::int32_t attributes_from() const { return 2 + (numbered ? 1 : 0) + 2 + (with_z ? 1 : 0); }
};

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
  if (!include_attributes) return {};
  std::int32_t checked = 0;
  for (const TDbfImportField& field : fields) checked += field.Checked ? 1 : 0;
  if (checked < sheet.ColCount()) return {};
  return "The number of fields selected must be greater than 0 and less than " + std::to_string(sheet.ColCount() - 1);
}

TShapefileSource::TShapefileSource(const std::string& shp_file)
    : m_file(shp_file), m_shapes(std::make_unique<TShapeReader>(shp_file)) {
  const std::string table = table_of(shp_file);
  if (table.empty()) return;
  try {
    auto reader = std::make_unique<TDbfReader>();
    reader->SetFilename(table);
    reader->Open();
    m_fields = Dbf_Import_Fields(*reader);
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

std::int32_t TShapefileSource::Import(TSuperGrid& sheet, bool include_attributes,
                                      const std::vector<TDbfImportField>& fields) {
  const int type = Shape_Type();
  const TLayout layout = layout_of(type);
  for (std::int32_t col = 2; col < sheet.ColCount(); ++col) {
    sheet.Set_ColType(col, ctText);
    sheet.Set_ColUnit(col, Units_Undefined);
  }
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    sheet.Set_Row(row, true);
    for (std::int32_t col = 2; col < sheet.ColCount(); ++col) sheet.Set_Cells(col, row, "");
  }

  Zardoz_Show_Line("Importing Shape data...");
  if (!layout.rows) return 0;
  const std::int32_t records = m_shapes->LoadShapes();
  if (records <= 0) return 0;

  std::vector<const TDbfImportField*> checked;
  if (include_attributes && m_table)
    for (const TDbfImportField& field : fields)
      if (field.Checked) checked.push_back(&field);

  sheet.Initialize_Column_Titles();
  const std::int32_t first_attribute = layout.attributes_from();
  if (include_attributes) {
    const auto needed = first_attribute + static_cast<std::int32_t>(checked.size());
    if (sheet.ColCount() < needed) sheet.Set_ColCount(needed);
    for (std::size_t k = 0; k < checked.size(); ++k)
      sheet.Define_Column(first_attribute + static_cast<std::int32_t>(k), checked[k]->Name, ctText, Units_Undefined,
                          20);
  }
  std::int32_t col = 2;
  if (layout.numbered) sheet.Set_Cells(col++, 0, Shape_Kind_Name(type) + " #");
  sheet.Set_Cells(col++, 0, "X");
  sheet.Set_Cells(col++, 0, "Y");
  if (layout.with_z) sheet.Set_Cells(col++, 0, "Z");
  sheet.Set_RowCount(sheet.First_Data_Row() + records + 2);

  int attribute_failures = 0;
  const auto write_attributes = [&](std::int32_t record, std::int32_t row) {
    if (checked.empty()) return;
    try {
      m_table->Go(record);
      for (std::size_t k = 0; k < checked.size(); ++k) {
        std::string value;
        if (m_table->GetField(checked[k]->Name, value))
          sheet.Set_Cells(first_attribute + static_cast<std::int32_t>(k), row, value);
      }
    } catch (const std::exception&) {
      // The rest of the row's attributes stay empty; the failures are
      // counted and said once at the end.
      ++attribute_failures;
    }
  };
  std::int32_t row = sheet.First_Data_Row();
  const auto next_row = [&]() {
    if (row >= sheet.RowCount()) sheet.Set_RowCount(sheet.RowCount() + 100);
    return row++;
  };

  const std::vector<TShapeItem>& items = m_shapes->ShapeList;
  std::int32_t shape_number = 0;
  for (std::int32_t n = 0; n < records; ++n) {
    Zardoz_Progress(n, records);
    const std::size_t begin = static_cast<std::size_t>(m_shapes->ShapeIdx[static_cast<std::size_t>(n)]);
    const std::size_t end = n + 1 < records ? static_cast<std::size_t>(m_shapes->ShapeIdx[static_cast<std::size_t>(n) + 1])
                                            : items.size();
    for (std::size_t k = begin; k < end; ++k) {
      const TShapeItem& item = items[k];
      switch (item.Kind) {
        case TShapeItem::Point:
        case TShapeItem::PointZ: {
          if (!(std::fabs(item.X) < No_Data_Limit && std::fabs(item.Y) < No_Data_Limit)) break;
          const std::int32_t r = next_row();
          sheet.Set_Cells(2, r, coordinate(item.X));
          sheet.Set_Cells(3, r, coordinate(item.Y));
          if (layout.with_z) sheet.Set_Cells(4, r, coordinate(item.Z));
          write_attributes(n + 1, r);
          break;
        }
        case TShapeItem::ShapeHeader:
        case TShapeItem::PartHeader:
        case TShapeItem::MultiPointHeader:
          ++shape_number;
          break;
        case TShapeItem::Vertex: {
          const std::int32_t r = next_row();
          sheet.Set_Cells(2, r, std::to_string(shape_number));
          sheet.Set_Cells(3, r, coordinate(item.X));
          sheet.Set_Cells(4, r, coordinate(item.Y));
          if (layout.with_z) sheet.Set_Cells(5, r, coordinate(item.Z));
          write_attributes(n + 1, r);
          break;
        }
      }
    }
  }
  if (include_attributes) sheet.Set_ColCount(first_attribute + static_cast<std::int32_t>(checked.size()));
  if (attribute_failures > 0)
    Zardoz_Show_Line(std::to_string(attribute_failures) + " rows lack attributes that could not be read from the table.");
  const std::int32_t written = row - sheet.First_Data_Row();
  sheet.Set_RowCount(std::max(row + 1, sheet.First_Data_Row() + 1));
  sheet.Optimize();
  Zardoz_Show_Line("Done reading Shape data.");
  return written;
}
