#include <algorithm>
#include <cctype>
#include <numeric>

#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"

// Row sorting. Rows move as wholes from the Use column to the last column;
// the row-number column stays. Blank cells go to the end whichever way a key
// runs: a numeric key counts them (and texts that are not numbers) as 1E27
// ascending and -1E27 descending; a text key as the highest character
// ascending and the empty text descending. Equal rows may change order.

namespace {

struct TPreparedKey {
  bool ascending = true;
  bool numeric = false;
  std::vector<double> numbers;
  std::vector<std::string_view> texts;
};

// Ordinal comparison of the texts in upper case (letters of the ASCII range).
int compare_upper(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    const int ca = std::toupper(static_cast<unsigned char>(a[k]));
    const int cb = std::toupper(static_cast<unsigned char>(b[k]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int compare_texts(std::string_view a, std::string_view b, bool ascending) {
  // Ascending, a blank stands for the highest character; descending, for the
  // empty text, which reversal puts last too.
  if (a.empty() || b.empty()) {
    if (a.empty() && b.empty()) return 0;
    if (ascending) return a.empty() ? 1 : -1;
    return a.empty() ? -1 : 1;
  }
  return compare_upper(a, b);
}

}  // namespace

std::int32_t TSuperGrid::Last_Nonblank_Row_Of(std::int32_t col) const {
  const TCellColumn& cells = m_columns[static_cast<std::size_t>(col)].cells;
  for (auto row = std::min(m_row_count, cells.Stored_Count()) - 1; row >= First_Data_Row(); --row)
    if (!cells.Is_Empty(row)) return row;
  return -1;
}

std::int32_t TSuperGrid::Last_Nonblank_Row() const {
  std::int32_t last = -1;
  for (auto col = 2; col < ColCount(); ++col) last = std::max(last, Last_Nonblank_Row_Of(col));
  return last;
}

void TSuperGrid::Sort_Rows(std::int32_t sort_column, bool ascending_sort, bool numeric_sort) {
  Sort_Rows({TSortCol{sort_column, ascending_sort, numeric_sort}}, sort_column);
}

void TSuperGrid::Sort_Rows(const std::vector<TSortCol>& keys, std::int32_t cursor_col) {
  Zardoz_Show_Line("Locating last non-blank row ...");
  const std::int32_t last = Last_Nonblank_Row();
  Zardoz_Show_Line("Last non-blank row = " + Integer_To_Grouped_Text(std::max(last, 0)));
  Zardoz_Show_Line("Sorting ...");
  const std::int32_t first = First_Data_Row();
  if (last > first) {
    const std::int32_t count = last - first + 1;
    std::vector<TPreparedKey> prepared(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
      TPreparedKey& key = prepared[k];
      key.ascending = keys[k].IsAscending;
      key.numeric = keys[k].IsNumeric;
      for (auto row = first; row <= last; ++row) {
        const std::string_view cell = Cell(keys[k].ColIndex, row);
        if (!key.numeric) {
          key.texts.push_back(cell);
          continue;
        }
        double value = 0;
        if (cell.empty() || !Try_Text_To_Real(std::string(cell), value)) value = key.ascending ? 1E27 : -1E27;
        key.numbers.push_back(value);
      }
    }
    std::vector<std::int32_t> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
      for (const TPreparedKey& key : prepared) {
        int result = 0;
        if (key.numeric) {
          const double x = key.numbers[static_cast<std::size_t>(a)], y = key.numbers[static_cast<std::size_t>(b)];
          result = x < y ? -1 : x > y ? 1 : 0;
        } else {
          result = compare_texts(key.texts[static_cast<std::size_t>(a)], key.texts[static_cast<std::size_t>(b)],
                                 key.ascending);
        }
        if (!key.ascending) result = -result;
        if (result != 0) return result < 0;
      }
      return false;
    });
    for (auto col = Use_Column; col < ColCount(); ++col)
      m_columns[static_cast<std::size_t>(col)].cells.Reorder(first, order);
  }
  Zardoz_Close();
  m_modified = true;
  Move_Cursor(cursor_col, first);
  if (m_view) m_view->Repaint();
}
