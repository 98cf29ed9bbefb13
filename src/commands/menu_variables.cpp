#include "commands/menu_variables.h"

#include <filesystem>
#include <mutex>

#include "commands/menu_col.h"
#include "commands/menu_fields.h"
#include "commands/menu_node.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "platform/mem_ini_file.h"

namespace {

// Lines that never declare a variable, for both readings.
bool is_declaration_candidate(std::string_view line) {
  if (line.find(',') == std::string_view::npos) return false;
  const char first = line.front();
  return first != ':' && first != '<' && first != '[' && first != '|';
}

bool is_keyword(const std::string& keyword, const char* expected) { return Texts_Equal(keyword, expected, false); }

}  // namespace

TMenuNodeDefault::TMenuNodeDefault(TMenuNodeLine line) : m_line(std::move(line)) {}

void TMenuNodeDefault::SetToDefault() {
  const TMenuNodeLine& l = m_line;
  auto text = [this](std::string value) {
    m_form = TForm::Text;
    m_text = std::move(value);
  };
  auto integer = [this](int value) {
    m_form = TForm::Integer;
    m_integer = value;
    m_text = std::to_string(value);
  };
  auto flag = [this](bool value) {
    m_form = TForm::Boolean;
    m_flag = value;
    m_text.assign(1, value ? '1' : '0');
  };
  switch (l.NodeType) {
    // A radio button stands for one value of its variable; the variable's
    // default is the second field whichever button's line comes first.
    case mntBChoice:
      flag(Menu_Text_To_Flag(l.Field(1)));
      break;
    case mntChoice:
      integer(Menu_Text_To_Int(l.Field(1)));
      break;
    default:
      text(l.Field(0));
      break;
  }
}

void TMenuNodeDefault::Save() {
  switch (m_form) {
    case TForm::Text:
      SetVarString(m_line.Section, m_line.Key, m_text);
      break;
    case TForm::Integer:
      SetVarInt(m_line.Section, m_line.Key, m_integer);
      break;
    case TForm::Boolean:
      SetVarBool(m_line.Section, m_line.Key, m_flag);
      break;
  }
}

std::unique_ptr<TVariableItem> Create_Variable_Item(const std::string& keyword, const std::string& rest) {
  if (is_keyword(keyword, "INCOL")) return std::make_unique<TInputMenuCol>(rest);
  if (is_keyword(keyword, "OUTCOL")) return std::make_unique<TOutputMenuCol>(rest);
  const TMenuNodeType type = Menu_Node_Type_Of(keyword);
  if (type == mntUndefined || type == mntBlank || type == mntSpecial) return nullptr;
  TMenuNodeLine line = Read_Menu_Node_Line(type, rest);
  // A radio button stands for one value of its variable, so its node writes
  // nothing unless it is the selected one; the variable's default is written
  // here whichever button's line comes first.
  if (type != mntBChoice && type != mntChoice)
    if (auto node = Create_Menu_Node(line)) return node;
  return std::make_unique<TMenuNodeDefault>(std::move(line));
}

namespace {

// Next_Comma_Field without a copy of the rest: the field up to the first
// comma and the rest after it, each trimmed.
std::string_view next_field(std::string_view& rest) {
  const auto comma = rest.find(',');
  const std::string_view field = Trim_View(rest.substr(0, comma));
  rest = comma == std::string_view::npos ? std::string_view() : Trim_View(rest.substr(comma + 1));
  return field;
}

}  // namespace

bool Declare_Variable_Line(const std::string& keyword, std::string_view rest, TVariableDeclaration& declared) {
  declared = TVariableDeclaration();
  const bool input = is_keyword(keyword, "INCOL");
  if (input || is_keyword(keyword, "OUTCOL")) {
    // Caption, section, key (as a column reads them, without the node
    // lines' "UNDEFINED").
    next_field(rest);
    declared.Section = next_field(rest);
    declared.Key = next_field(rest);
    declared.Type = mntUInt;
    return true;
  }
  const TMenuNodeType type = Menu_Node_Type_Of(keyword);
  if (type == mntUndefined || type == mntBlank || type == mntSpecial) return false;
  // Icon, children flag and caption say nothing about the variable.
  for (int field = 0; field < 3; ++field) next_field(rest);
  auto or_undefined = [](std::string_view text) { return std::string(text.empty() ? "UNDEFINED" : text); };
  declared.Section = or_undefined(next_field(rest));
  declared.Key = or_undefined(next_field(rest));
  declared.Type = type;
  // Only the integer and real nodes set a range: the two fields after the
  // default, none when they are equal.
  if (type == mntInteger || type == mntReal) {
    next_field(rest);
    const std::string low(next_field(rest));
    const std::string high(next_field(rest));
    if (type == mntInteger) {
      declared.Minimum = Menu_Text_To_Int(low);
      declared.Maximum = Menu_Text_To_Int(high);
    } else {
      declared.Minimum = Menu_Text_To_Real(low);
      declared.Maximum = Menu_Text_To_Real(high);
    }
    declared.Limited = declared.Minimum != declared.Maximum;
  }
  return true;
}

struct TMenuVariableTable::TLineCache {
  std::mutex mutex;
  std::string name;
  std::filesystem::file_time_type stamp;
  std::uintmax_t size = 0;
  std::shared_ptr<const std::vector<std::string>> lines;
  // What the last clean scan of `lines` found; null until then.
  std::shared_ptr<const std::vector<TVariableDeclaration>> declarations;
};

TMenuVariableTable::TMenuVariableTable(std::function<std::string()> file_name)
    : m_file_name(std::move(file_name)), m_cache(std::make_shared<TLineCache>()) {}

std::shared_ptr<const std::vector<std::string>> TMenuVariableTable::lines() {
  const std::string name = m_file_name();
  std::error_code error;
  const std::filesystem::file_time_type stamp = std::filesystem::last_write_time(name, error);
  const std::uintmax_t size = error ? 0 : std::filesystem::file_size(name, error);
  // A file that cannot be stamped is read afresh, so its reader reports why.
  if (error) return std::make_shared<const std::vector<std::string>>(Read_Text_File_Lines(name));
  std::lock_guard lock(m_cache->mutex);
  if (!m_cache->lines || m_cache->name != name || m_cache->stamp != stamp || m_cache->size != size) {
    m_cache->lines = std::make_shared<const std::vector<std::string>>(Read_Text_File_Lines(name));
    m_cache->declarations.reset();
    m_cache->name = name;
    m_cache->stamp = stamp;
    m_cache->size = size;
  }
  return m_cache->lines;
}

void TMenuVariableTable::Scan(const std::function<void(TVariableItem&)>& visit) {
  const std::shared_ptr<const std::vector<std::string>> table = lines();
  auto declarations = std::make_shared<std::vector<TVariableDeclaration>>();
  if (scan_lines(*table, visit, *declarations)) keep(table, std::move(declarations));
}

std::shared_ptr<const std::vector<TVariableDeclaration>> TMenuVariableTable::Declarations() {
  const std::shared_ptr<const std::vector<std::string>> table = lines();
  {
    std::lock_guard lock(m_cache->mutex);
    if (m_cache->lines == table && m_cache->declarations) return m_cache->declarations;
  }
  // Nobody visits the items here, so none is made: the lines' fields are
  // read as their items would read them.
  auto declarations = std::make_shared<std::vector<TVariableDeclaration>>();
  if (scan_lines(*table, nullptr, *declarations)) keep(table, declarations);
  return declarations;
}

bool TMenuVariableTable::scan_lines(const std::vector<std::string>& lines,
                                    const std::function<void(TVariableItem&)>& visit,
                                    std::vector<TVariableDeclaration>& declarations) {
  bool clean = true;
  TVariableDeclaration declared;
  const std::size_t count = lines.size();
  int last_step = -10;
  declarations.reserve(count);
  for (std::size_t index = 0; index < count; ++index) {
    // Most lines of the table declare nothing: only a candidate is copied.
    const std::string_view trimmed = Trim_View(lines[index]);
    if (is_declaration_candidate(trimmed)) {
      std::string_view rest = trimmed;
      const std::string keyword(next_field(rest));
      const bool skipped = is_keyword(keyword, "IMBED") || is_keyword(keyword, "BLANK") ||
                           is_keyword(keyword, "DOWNLOAD") || is_keyword(keyword, "SPECIAL");
      if (!skipped) {
        if (!visit) {
          if (Declare_Variable_Line(keyword, rest, declared)) {
            declarations.push_back(std::move(declared));
          } else {
            Zardoz_Error("Unrecognized command (" + keyword + ")");
            clean = false;
          }
        } else if (auto item = Create_Variable_Item(keyword, std::string(rest))) {
          declarations.push_back(Declaration_Of(*item));
          visit(*item);
        } else {
          Zardoz_Error("Unrecognized command (" + keyword + ")");
          clean = false;
        }
      }
    }
    if (static_cast<long long>(index * 100 / count) > last_step) {
      last_step += 10;
      Zardoz_Progress(last_step, 100);
    }
  }
  Zardoz_Progress(static_cast<double>(count), static_cast<double>(count));
  return clean;
}

void TMenuVariableTable::keep(const std::shared_ptr<const std::vector<std::string>>& lines,
                              std::shared_ptr<const std::vector<TVariableDeclaration>> declarations) {
  std::lock_guard lock(m_cache->mutex);
  if (m_cache->lines == lines) m_cache->declarations = std::move(declarations);
}

std::unique_ptr<TVariableItem> TMenuVariableTable::Find(const std::string& section, const std::string& name) {
  const std::shared_ptr<const std::vector<std::string>> table = lines();
  for (const auto& raw : *table) {
    std::string line = Trim_Text(raw);
    if (!is_declaration_candidate(line)) continue;
    if (line.find(section) == std::string::npos || line.find(name) == std::string::npos) continue;
    const std::string keyword = Next_Comma_Field(line);
    // Download buttons name a section and key as well but declare nothing.
    if (is_keyword(keyword, "IMBED") || is_keyword(keyword, "BLANK") || is_keyword(keyword, "SPECIAL") ||
        is_keyword(keyword, "DOWNLOAD"))
      continue;
    auto item = Create_Variable_Item(keyword, line);
    if (!item) {
      Zardoz_Error("Unrecognized command (" + keyword + ")" + line);
      continue;
    }
    if (Texts_Equal(item->Item_Section(), section, false) && Texts_Equal(item->Item_Key(), name, false)) return item;
  }
  return nullptr;
}

void Register_Menu_Variable_Table() {
  static TMenuVariableTable table;
  Set_Variable_Table(&table);
}
