/*
 * Builds the raw rows that readers fill and words the places that messages give for them. A row
 * keeps its cell texts end to end in one string, with an offset and a length per cell, so cells
 * are added and dropped only at its end. The place functions prefer a group's own file name to the
 * import's, and word worksheets, record tables and text files differently.
 */
#include "import_export/import_layer/import_rows.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

#include "core/date_time.h"
#include "core/text_utilities.h"
#include "core/db/db_value.h"
#include "platform/text_lines.h"

// The view points into the row's own string, so a later Add can leave it dangling. The cell must
// be below Size().
std::string_view TRawRow::Text(std::size_t cell) const {
  const TSpan& span = m_cells[cell];
  return std::string_view(m_text).substr(span.Begin, span.Size);
}

void TRawRow::Add(TRawKind kind, double number, std::string_view text) {
  TSpan span;
  // Taken before the append: with "Au" already stored, "12.5" gets Begin 2 and Size 4.
  span.Begin = static_cast<std::uint32_t>(m_text.size());
  span.Size = static_cast<std::uint32_t>(text.size());
  span.Kind = kind;
  span.Number = number;
  m_text.append(text);
  m_cells.push_back(span);
}

// Only the spans go, since an empty cell has no bytes in m_text. Blanks between filled cells stay,
// so the other indexes hold.
void TRawRow::Trim_Empty_End() {
  while (!m_cells.empty() && Empty(m_cells.size() - 1)) m_cells.pop_back();
}

std::string Import_File_Name(const std::string& file) {
  const std::string name = std::filesystem::path(file).filename().string();
  return name.empty() ? file : name;
}

std::string Column_Letters(int column) {
  std::string letters;
  // The letters have no zero digit, hence n - 1: 28 gives B, then 27 / 26 = 1 puts A in front,
  // "AB". Zero or less gives an empty string.
  for (int n = column; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

std::string Row_Place(const TRawFile& file, const TRawGroup& group, int line) {
  const std::string name = Import_File_Name(group.File.empty() ? file.File : group.File);
  if (group.Worksheet) return name + ", sheet " + group.Name + ", row " + std::to_string(line);
  return name + (group.Records ? ", record " : ", line ") + std::to_string(line);
}

std::string Cell_Place(const TRawFile& file, const TRawGroup& group, int line, std::size_t cell,
                       const std::string& caption) {
  const int column = group.First_Column + static_cast<int>(cell);
  const std::string name = Import_File_Name(group.File.empty() ? file.File : group.File);
  if (group.Records) return name + ", record " + std::to_string(line) + ", field " + caption;
  std::string place = group.Worksheet
                          ? name + ", sheet " + group.Name + ", cell " + Column_Letters(column) + std::to_string(line)
                          : name + ", line " + std::to_string(line) + ", column " + std::to_string(column);
  if (!caption.empty()) place += " (" + caption + ")";
  return place;
}

std::string Cell_Place(const TRawFile& file, const TRawGroup& group, const TRawRow& row, std::size_t cell,
                       const std::string& caption) {
  // A cell past the row's end counts as having no column of its own, and its place is then worked
  // out from First_Column.
  const int column = cell < row.Size() ? row.Column(cell) : 0;
  if (column <= 0 || group.Worksheet) return Cell_Place(file, group, row.Line, cell, caption);
  std::string place = Row_Place(file, group, row.Line) + ", column " + std::to_string(column);
  if (!caption.empty()) place += " (" + caption + ")";
  return place;
}

void Add_Database_Cell(TRawRow& row, const TDbValue& value) {
  char text[64];
  switch (value.Kind()) {
    case TDbValueKind::Null:
      row.Add(std::string_view());
      break;
    case TDbValueKind::Integer:
    case TDbValueKind::Real:
    case TDbValueKind::Boolean: {
      const double number = value.AsFloat();
      // to_chars writes the shortest text that reads back as the same double and adds no
      // terminator, so the length comes from end.ptr.
      const auto end = std::to_chars(text, text + sizeof text, number);
      row.Add(value.Kind() == TDbValueKind::Boolean ? TRawKind::Boolean : TRawKind::Number, number,
              std::string_view(text, static_cast<std::size_t>(end.ptr - text)));
      break;
    }
    case TDbValueKind::DateTime: {
      const TDateTimeParts parts = Decode_Date_Time(value.AsFloat());
      std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.Year, parts.Month, parts.Day, parts.Hour,
                    parts.Minute, parts.Second);
      // Added as a Text cell: the day number itself is not kept.
      row.Add(text);
      break;
    }
    default:
      row.Add(Trim_Text(value.AsString()));
  }
}
