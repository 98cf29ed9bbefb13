// The data files of the log-plotting product (.dat): free-text lines
// (":..."), a SETUP line with the collar, EDIT-TEXT and NOTE-TEXT records,
// and sections, each a keyword line "KEYWORD:<tab>title", its data lines
// and "END-DATA:"; the file ends with "END-LOG:". A section of text records
// (lithology, text columns) runs each record to the terminator at a line's
// end, so that a record may take several lines.
//
// Each section becomes a group of rows whose cells are the fields of its
// records as the section's kind lays them out; a row with more fields than
// its kind has, or fewer than it needs, makes the file unreadable, since
// every later field would be read as the wrong one.
#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "core/text_utilities.h"
#include "import_export/import_layer/import_formats.h"
#include "import_export/import_layer/text_rows.h"
#include "platform/text_lines.h"

namespace {

struct TLine {
  std::string Text;
  int Number;
};

// A keyword line: letters and hyphens (any case), a colon, then the title.
// Free-text lines begin with the colon itself. The keyword comes back in
// capitals; vertical-text columns by their name VERT-TEXT, which files of
// earlier builds spelt out.
bool keyword_line(const std::string& line, std::string& keyword, std::string& title) {
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  const std::string head = Trim_Text(line.substr(0, colon));
  if (head.empty()) return false;
  for (const char c : head)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-')) return false;
  keyword = Upper_Case(head);
  if (keyword == "VERTICAL-TEXT") keyword = "VERT-TEXT";
  title = Trim_Text(line.substr(colon + 1));
  return true;
}

// The end of a section: the line itself, untrimmed, is END-DATA: or END-LOG:.
bool end_line(const std::string& line, bool& end_of_log) {
  const std::string upper = Upper_Case(line);
  end_of_log = upper == "END-LOG:";
  return end_of_log || upper == "END-DATA:";
}

std::vector<std::string> quoted_names(const std::string& line) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while ((at = line.find('"', at)) != std::string::npos) {
    const std::size_t end = line.find('"', at + 1);
    if (end == std::string::npos) break;
    names.push_back(line.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return names;
}

bool multi_keyword(const std::string& keyword) { return keyword == "MULTIHISTOGRAM" || keyword == "MULTICURVE"; }

bool section_keyword(const std::string& keyword) {
  static const std::set<std::string> keywords{"ORIENTATION", "LITH",       "HISTOGRAM",     "MULTIHISTOGRAM",
                                              "CURVE",       "MULTICURVE", "TEXT-COLUMN",   "VERT-TEXT",
                                              "TADPOLE",     "SYMBOL-COLUMN", "FILLBAR",    "BITMAP",
                                              "WELL-COLUMN"};
  return keywords.count(keyword) > 0;
}

// A record and the line it begins on.
struct TRecord {
  std::string Text;
  int Line;
};

// Text records: a record runs to the terminator at a line's end. A section
// whose lines carry no terminator at all has one record per line.
std::vector<TRecord> text_records(const std::vector<TLine>& lines, char terminator) {
  bool terminated = false;
  for (const TLine& line : lines) terminated = terminated || line.Text.find(terminator) != std::string::npos;
  std::vector<TRecord> records;
  if (!terminated) {
    for (const TLine& line : lines) records.push_back({line.Text, line.Number});
    return records;
  }
  TRecord record{{}, 0};
  bool open = false;
  for (const TLine& given : lines) {
    std::string line = given.Text;
    const std::size_t end = line.rfind(terminator);
    const bool closes = end != std::string::npos && Trim_Text(line.substr(end + 1)).empty();
    if (closes) line.erase(end);
    if (open) record.Text += "\r\n";
    else record.Line = given.Number;
    record.Text += line;
    open = true;
    if (closes) {
      records.push_back(record);
      record = {{}, 0};
      open = false;
    }
  }
  if (open && !Trim_Text(record.Text).empty()) records.push_back(record);
  return records;
}

// The records of a lithology section: a record runs from its line to the
// line that holds the terminator, the text before it; a second line joins
// the first with a tab, later ones with a blank. Without a terminator the
// record runs to the section's end.
std::vector<TRecord> lith_records(const std::vector<TLine>& lines, char terminator) {
  std::vector<TRecord> records;
  TRecord record{{}, 0};
  int parts = 0;
  for (const TLine& line : lines) {
    const std::size_t end = line.Text.find(terminator);
    const std::string text = line.Text.substr(0, end);
    if (parts == 0) record.Line = line.Number;
    record.Text += parts == 0 ? text : (parts == 1 ? "\t" : " ") + text;
    ++parts;
    if (end != std::string::npos) {
      records.push_back(record);
      record = {{}, 0};
      parts = 0;
    }
  }
  if (parts > 0) records.push_back(record);
  return records;
}

std::vector<std::string> split_tabs(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find('\t', start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

// How a section's records are cut into fields: their names, how many a
// record needs, and whether the last field takes the rest of the record
// (a text that may hold tabs and line breaks).
struct TLayout {
  std::vector<std::string> Titles;
  std::size_t Needed;
  bool Rest_Is_Text;
  bool Records;  // text records rather than lines
};

TLayout layout_of(const std::string& keyword, const std::vector<std::string>& names) {
  if (keyword == "ORIENTATION") return {{"Depth", "Azimuth", "Inclination"}, 3, false, false};
  if (keyword == "LITH") return {{"Top", "Base", "Keyword", "Description"}, 3, true, true};
  if (keyword == "HISTOGRAM") return {{"Top", "Base", "Value"}, 2, false, false};
  if (keyword == "VERT-TEXT") return {{"Top", "Base", "Text"}, 2, true, true};
  if (keyword == "CURVE") return {{"Depth", "Value"}, 1, false, false};
  if (keyword == "TEXT-COLUMN") return {{"Depth", "Text"}, 1, true, true};
  if (keyword == "TADPOLE") return {{"Depth", "Azimuth", "Dip", "Colour", "Value"}, 3, false, false};
  if (keyword == "SYMBOL-COLUMN") return {{"Depth", "Symbol", "Size"}, 2, false, false};
  if (keyword == "FILLBAR") return {{"Top", "Base"}, 2, false, false};
  if (keyword == "BITMAP") return {{"Top", "Base", "File", "Header", "Footer"}, 3, false, false};
  if (keyword == "WELL-COLUMN")
    return {{"Top", "Base", "Outer diameter", "Inner diameter", "Keyword", "Offset", "Caption"}, 5, true, false};
  // The multi-column sections: the depth (or top and base), then a field per name.
  std::vector<std::string> titles = keyword == "MULTIHISTOGRAM" ? std::vector<std::string>{"Top", "Base"}
                                                                  : std::vector<std::string>{"Depth"};
  const std::size_t needed = titles.size();
  titles.insert(titles.end(), names.begin(), names.end());
  return {titles, needed, false, false};
}

// A lithology record's next field: the rest is trimmed first unless it
// begins with a tab, so that an empty field stays empty.
std::string cut_tab_field(std::string& rest) {
  if (!rest.empty() && rest[0] != '\t') rest = Trim_Text(rest);
  const std::size_t tab = rest.find('\t');
  std::string field = rest.substr(0, tab);
  rest = tab == std::string::npos ? std::string() : rest.substr(tab + 1);
  return field;
}

class TDatReader {
 public:
  TDatReader(const std::string& file, char terminator) : m_terminator(terminator) {
    m_result.File = file;
    m_name = Import_File_Name(file);
    TTextLines text(file);
    std::string_view line;
    int number = 0;
    while (text.Next(line, number)) {
      text.Check_Cancel();
      m_lines.push_back({std::string(line), number});
    }
  }

  TRawFile Read() {
    std::size_t i = 0;
    bool logged_to_end = false;
    int last_section = 0;
    while (i < m_lines.size()) {
      const TLine& line = m_lines[i++];
      if (!line.Text.empty() && line.Text[0] == ':') {
        row_of("FREE-TEXT", line.Number).Add(Trim_View(std::string_view(line.Text).substr(1)));
        continue;
      }
      std::string keyword, title;
      if (!keyword_line(line.Text, keyword, title)) continue;
      if (keyword == "END-LOG") {
        logged_to_end = true;
        break;
      }
      if (keyword == "SETUP") {
        if (group("SETUP").Rows.size() > 0)
          throw EImportFault(m_name + ", line " + std::to_string(line.Number) + ": a second SETUP line.");
        std::vector<std::string> fields = split_tabs(line.Text);
        while (fields.size() > 1 && Trim_Text(fields.back()).empty()) fields.pop_back();
        if (fields.size() > 6)
          throw EImportFault(m_name + ", line " + std::to_string(line.Number) + ": the SETUP line has " +
                             std::to_string(fields.size() - 1) + " fields where it has 5.");
        fields.resize(6);
        TRawRow& row = row_of("SETUP", line.Number);
        for (std::size_t k = 1; k < fields.size(); ++k) row.Add(Trim_View(fields[k]));
        group("SETUP").Titles = {"Reference", "Total depth", "Easting", "Northing", "Elevation"};
      } else if (keyword == "EDIT-TEXT") {
        // The value is the next line; a blank line or an end line gives none.
        bool end_of_log = false;
        if (i < m_lines.size() && !Trim_Text(m_lines[i].Text).empty() && !end_line(m_lines[i].Text, end_of_log)) {
          TRawRow& row = row_of("EDIT-TEXT", line.Number);
          row.Add(title);
          row.Add(Trim_View(m_lines[i++].Text));
        }
      } else if (keyword == "NOTE-TEXT") {
        std::vector<TLine> note;
        while (i < m_lines.size()) {
          std::string k, t;
          if (keyword_line(m_lines[i].Text, k, t) && (section_keyword(k) || k == "END-LOG" || k == "EDIT-TEXT")) break;
          note.push_back(m_lines[i++]);
          if (note.back().Text.find(m_terminator) != std::string::npos) break;
        }
        while (!note.empty() && Trim_Text(note.back().Text).empty()) note.pop_back();
        std::string text;
        for (const TRecord& r : text_records(note, m_terminator))
          if (!Trim_Text(r.Text).empty()) text += (text.empty() ? "" : "\r\n") + r.Text;
        row_of("NOTE-TEXT", line.Number).Add(text);
      } else if (section_keyword(keyword)) {
        last_section = line.Number;
        TRawGroup& section = new_group(keyword, title, line.Number);
        std::vector<std::string> names;
        if (multi_keyword(keyword) && i < m_lines.size()) names = quoted_names(m_lines[i++].Text);
        // The section runs to its end line; a file that leaves one out ends
        // it at the next section's keyword line.
        std::vector<TLine> body;
        bool end_of_log = false, ended = false;
        while (i < m_lines.size()) {
          if (end_line(m_lines[i].Text, end_of_log)) {
            ended = true;
            ++i;
            break;
          }
          std::string k, t;
          if (keyword_line(m_lines[i].Text, k, t) && (k == "END-LOG" || section_keyword(k))) break;
          if (!Trim_Text(m_lines[i].Text).empty()) body.push_back(m_lines[i]);
          ++i;
        }
        cut_section(section, layout_of(keyword, names), body);
        if (ended && end_of_log) {
          logged_to_end = true;
          break;
        }
      }
    }
    // The product ends every data file with its END-LOG line: a file without
    // it was cut short, and its last section may have lost records.
    if (!logged_to_end)
      throw EImportFault(m_name + ": the file ends without its END-LOG: line, so it was cut short" +
                         (last_section > 0 ? " (its last section begins on line " + std::to_string(last_section) + ")"
                                           : std::string()) +
                         ".");
    return std::move(m_result);
  }

 private:
  TRawGroup& new_group(const std::string& kind, const std::string& name, int line) {
    m_result.Groups.emplace_back();
    TRawGroup& group = m_result.Groups.back();
    group.Kind = kind;
    group.Name = name;
    group.Line = line;
    group.Titles_Line = line;
    return group;
  }
  // The one group of a kind that is not a section.
  TRawGroup& group(const std::string& kind) {
    for (TRawGroup& g : m_result.Groups)
      if (g.Kind == kind) return g;
    return new_group(kind, kind, 0);
  }
  TRawRow& row_of(const std::string& kind, int line) {
    TRawGroup& g = group(kind);
    g.Rows.emplace_back(line);
    return g.Rows.back();
  }

  // A single column's value loses its first terminator, a field of a
  // multi-column line a last one, as the product writes them.
  std::string without_terminator(std::string field, bool multi) const {
    if (multi) {
      if (!field.empty() && field.back() == m_terminator) field.pop_back();
    } else if (const std::size_t at = field.find(m_terminator); at != std::string::npos) {
      field.erase(at, 1);
    }
    return field;
  }

  void cut_section(TRawGroup& section, const TLayout& layout, const std::vector<TLine>& body) {
    section.Titles = layout.Titles;
    const std::size_t width = layout.Titles.size();
    const bool multi = multi_keyword(section.Kind);
    std::vector<TRecord> records;
    if (section.Kind == "LITH")
      records = lith_records(body, m_terminator);
    else if (layout.Records)
      records = text_records(body, m_terminator);
    else
      for (const TLine& line : body) records.push_back({line.Text, line.Number});
    for (const TRecord& record : records) {
      if (Trim_Text(record.Text).empty()) continue;
      std::vector<std::string> fields;
      if (section.Kind == "LITH") {
        std::string rest = record.Text;
        for (int k = 0; k < 3; ++k) fields.push_back(Trim_Text(cut_tab_field(rest)));
        fields.push_back(Trim_Text(rest));
        while (fields.size() > 1 && fields.back().empty()) fields.pop_back();
      } else {
        fields = split_tabs(record.Text);
        if (layout.Rest_Is_Text && fields.size() > width) {
          // The text keeps its tabs.
          std::string rest = fields[width - 1];
          for (std::size_t k = width; k < fields.size(); ++k) rest += "\t" + fields[k];
          fields.resize(width - 1);
          fields.push_back(rest);
        }
        while (fields.size() > 1 && Trim_Text(fields.back()).empty()) fields.pop_back();
      }
      const std::string place = m_name + ", line " + std::to_string(record.Line) + ": ";
      const std::string what = "the " + section.Kind + " section \"" + section.Name + "\" (line " +
                               std::to_string(section.Line) + ")";
      if (fields.size() > width)
        throw EImportFault(place + "the row has " + std::to_string(fields.size()) + " fields where " + what +
                           " has " + std::to_string(width) + ".");
      if (fields.size() < layout.Needed)
        throw EImportFault(place + "the row has " + std::to_string(fields.size()) +
                           (fields.size() == 1 ? " field" : " fields") + " where " + what + " needs " +
                           std::to_string(layout.Needed) + "; is the file cut short, or a field missing?");
      fields.resize(width);
      TRawRow row(record.Line);
      for (std::size_t k = 0; k < width; ++k) {
        const bool text = layout.Rest_Is_Text && k + 1 == width;
        std::string field = k >= layout.Needed && !text ? without_terminator(fields[k], multi) : fields[k];
        // A text keeps its own blanks; every other field is trimmed.
        if (text && section.Kind != "LITH") row.Add(field);
        else row.Add(Trim_View(field));
      }
      section.Rows.push_back(std::move(row));
    }
  }

  char m_terminator;
  std::string m_name;
  std::vector<TLine> m_lines;
  TRawFile m_result;
};

}  // namespace

TRawFile Read_Tallyra_Data(const std::string& file, const TReadOptions& options) {
  TDatReader reader(file, options.Terminator ? options.Terminator : '^');
  return reader.Read();
}
