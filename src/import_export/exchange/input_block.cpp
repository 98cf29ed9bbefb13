#include "import_export/exchange/input_block.h"

#include "core/text_utilities.h"
#include "platform/text_lines.h"

namespace {

const std::string empty_field;

// The worksheet letters of a column: A for the first, Z for the 26th, then
// AA, AB ... so that titles made for wide sheets stay letters.
std::string column_letters(int column) {
  std::string letters;
  for (int n = column + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

}  // namespace

TInputBlock::TInputBlock() { Lines.reserve(static_cast<std::size_t>(fCapacity)); }

void TInputBlock::Clear() {
  ColTitles.clear();
  Lines.clear();
  Title.clear();
  Name.clear();
  ColCount = 0;
  fLineCount = 0;
  fCapacity = 8;
  Lines.shrink_to_fit();
  Lines.reserve(static_cast<std::size_t>(fCapacity));
}

int TInputBlock::ColumnByName(const std::string& title) const {
  for (std::size_t i = 0; i < ColTitles.size(); ++i)
    if (Texts_Equal(ColTitles[i], title, false)) return static_cast<int>(i);
  throw EOvError("The column '" + title + "' was not found in input block");
}

void TInputBlock::SetLineWidth(int width) {
  if (width > fLineWidth) fLineWidth = width;
}

const std::string& TInputBlock::Cell(int row, int column) const {
  if (row < 0 || row >= fLineCount || column < 0) return empty_field;
  const auto& line = Lines[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(column) < line.size() ? line[static_cast<std::size_t>(column)] : empty_field;
}

// Rows grow as a list does: by 4 while small, by 16 up to 64, then by a quarter.
void TInputBlock::grow() {
  if (fCapacity < 9)
    fCapacity += 4;
  else if (fCapacity <= 64)
    fCapacity += 16;
  else
    fCapacity += fCapacity / 4;
  Lines.reserve(static_cast<std::size_t>(fCapacity));
}

std::vector<std::string>& TInputBlock::append_row() {
  if (fLineCount >= fCapacity) grow();
  Lines.emplace_back();
  ++fLineCount;
  return Lines.back();
}

std::string Trim_Keeping_Leading_Delimiters(std::string_view line, std::string_view delimiter) {
  std::string trimmed = Trim_Text(line);
  if (trimmed.empty() || delimiter.empty()) return trimmed;
  // Leading blanks go up to the first delimiter; from there the line keeps
  // its start.
  std::size_t start = 0;
  while (start < line.size() && line.compare(start, delimiter.size(), delimiter) != 0 &&
         static_cast<unsigned char>(line[start]) <= ' ')
    ++start;
  if (start >= line.size() || line.compare(start, delimiter.size(), delimiter) != 0) return trimmed;
  std::size_t end = line.size();
  while (end > start && static_cast<unsigned char>(line[end - 1]) <= ' ') --end;
  // A trailing delimiter that is itself blank was cut with the blanks:
  // the empty last field it ended reads the same without it.
  return std::string(line.substr(start, end - start));
}

void TInputBlock::AddDelimString(const std::string& text, std::string_view delimiter) {
  const std::string line = Trim_Keeping_Leading_Delimiters(text, delimiter);
  if (line.empty() || delimiter.empty()) return;
  if (ColTitles.empty() && hasColTitles) {
    // A quote opens a stretch up to the same quote in which the delimiter
    // does not split; the quotes stay in the title. Empty titles are dropped.
    std::string title;
    char quote = 0;
    auto finish = [&] {
      if (!title.empty()) ColTitles.push_back(title);
      title.clear();
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (quote) {
        title += c;
        if (c == quote) quote = 0;
      } else if (line.compare(i, delimiter.size(), delimiter) == 0) {
        finish();
        i += delimiter.size() - 1;
      } else if (c == '\r' || c == '\n') {
        finish();
      } else {
        if (c == '"' || c == '\'') quote = c;
        title += c;
      }
    }
    finish();
    ColCount = static_cast<int>(ColTitles.size());
    SetLineWidth(ColCount);
    return;
  }
  auto& row = append_row();
  std::size_t start = 0;
  while (true) {
    const std::size_t at = line.find(delimiter, start);
    if (at == std::string::npos) {
      row.push_back(line.substr(start));
      break;
    }
    row.push_back(line.substr(start, at - start));
    start = at + delimiter.size();
  }
  const int count = static_cast<int>(row.size());
  SetLineWidth(count);
  if (ColTitles.empty() && count > ColCount) ColCount = count;
}

void TInputBlock::set_titles(std::vector<std::string> texts) {
  for (std::size_t c = 0; c < texts.size(); ++c) {
    std::string title = Trim_Text(texts[c]);
    if (title.empty()) title = "Column " + column_letters(static_cast<int>(c));
    ColTitles.push_back(std::move(title));
  }
  ColCount = static_cast<int>(ColTitles.size());
}

bool TInputBlock::take_titles(const TWorkbookRange& range, int row) {
  if (!ColTitles.empty() || !hasColTitles) return false;
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(range.Columns));
  for (int c = 0; c < range.Columns; ++c) texts.push_back(Workbook_Cell_Text(range.At(row, c)));
  set_titles(std::move(texts));
  return true;
}

void TInputBlock::AddVarArrayTitles(const TWorkbookValues& values) {
  if (values.Empty()) return;
  SetLineWidth(values.Columns);
  if (ColTitles.empty() && hasColTitles) {
    // The range's first row, its empty cells as empty texts.
    std::vector<std::string> texts(static_cast<std::size_t>(values.Columns));
    std::string scratch;
    for (const TWorkbookValue& value : values.Values) {
      if (value.Row != values.First_Row) break;
      texts[static_cast<std::size_t>(value.Column - values.First_Column)] = Workbook_Value_View(value, scratch);
    }
    set_titles(std::move(texts));
  }
  // Every row AddVarArray would add is as wide as the range, and so are the titles.
  ColCount = values.Columns;
}

void TInputBlock::AddVarArray(const TWorkbookRange& range) {
  if (range.Empty()) return;
  SetLineWidth(range.Columns);
  std::string scratch;
  for (int r = 0; r < range.Rows; ++r) {
    if (take_titles(range, r)) continue;
    auto& row = append_row();
    row.reserve(static_cast<std::size_t>(range.Columns));
    for (int c = 0; c < range.Columns; ++c) row.push_back(Trim_Text(Workbook_Cell_View(range.At(r, c), scratch)));
    ColCount = range.Columns;
  }
}
