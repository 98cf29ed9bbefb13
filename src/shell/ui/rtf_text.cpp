#include "shell/ui/rtf_text.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <cctype>
#include <map>
#include <vector>

#include "core/legacy_code_page.h"

namespace {

// --- Reading ------------------------------------------------------------------------------

struct TCharacterState {
  bool bold = false, italic = false, underline = false, strike = false;
  int font = -1;          // index into the font table
  int half_points = 24;   // RTF's default size is 12 points
  int colour = 0;         // index into the colour table; 0 = automatic
  int unicode_skip = 1;   // characters after \u that stand in for it
};

struct TParagraphState {
  Qt::Alignment alignment = Qt::AlignLeft;
  bool bullet = false;
};

enum class TDestination { Text, Skip, FontTable, ColourTable, Bullet };

struct TGroup {
  TCharacterState characters;
  TDestination destination = TDestination::Text;
};

class TRtfReader {
 public:
  TRtfReader(const std::string& rtf, QTextDocument& document) : m_rtf(rtf), m_cursor(&document) {}

  void Read() {
    m_groups.push_back({});
    while (m_position < m_rtf.size()) {
      const char c = m_rtf[m_position];
      if (c == '{') {
        ++m_position;
        flush_text();
        m_groups.push_back(m_groups.back());
        m_group_start = true;
        continue;
      }
      if (c == '}') {
        ++m_position;
        flush_text();
        end_group();
        continue;
      }
      if (c == '\\') {
        read_control();
        m_group_start = false;
        continue;
      }
      m_group_start = false;
      ++m_position;
      if (c == '\r' || c == '\n') continue;
      add_byte(c);
    }
    flush_text();
    if (!m_need_block) apply_paragraph(m_cursor.block());
  }

 private:
  const std::string& m_rtf;
  std::size_t m_position = 0;
  QTextCursor m_cursor;
  std::vector<TGroup> m_groups;
  bool m_group_start = false;
  std::string m_pending_bytes;  // Windows-1252 bytes of the run being read
  QString m_pending_text;
  std::vector<QString> m_fonts;
  std::map<int, QString> m_font_names;
  std::vector<QColor> m_colours;
  int m_font_number = 0;
  std::string m_font_name;
  int m_red = 0, m_green = 0, m_blue = 0;
  bool m_colour_touched = false;
  TParagraphState m_paragraph;
  int m_skip_after_unicode = 0;
  bool m_need_block = false;

  TGroup& group() { return m_groups.back(); }

  void end_group() {
    if (m_groups.size() <= 1) return;
    if (group().destination == TDestination::FontTable && !m_font_name.empty()) store_font();
    const TDestination ended = group().destination;
    m_groups.pop_back();
    if (ended == TDestination::Bullet) m_paragraph.bullet = true;
  }

  void store_font() {
    std::string name = m_font_name;
    while (!name.empty() && (name.back() == ';' || name.back() == ' ')) name.pop_back();
    m_font_names[m_font_number] = QString::fromStdString(Legacy_To_Utf8(name));
    m_font_name.clear();
  }

  void add_byte(char c) {
    if (m_skip_after_unicode > 0) {
      --m_skip_after_unicode;
      return;
    }
    switch (group().destination) {
      case TDestination::Text:
        m_pending_bytes += c;
        break;
      case TDestination::FontTable:
        m_font_name += c;
        if (c == ';') store_font();
        break;
      case TDestination::ColourTable:
        if (c == ';') {
          m_colours.push_back(m_colour_touched ? QColor(m_red, m_green, m_blue) : QColor());
          m_red = m_green = m_blue = 0;
          m_colour_touched = false;
        }
        break;
      default:
        break;
    }
  }

  void add_text(const QString& text) {
    if (group().destination != TDestination::Text) return;
    move_bytes_to_text();
    m_pending_text += text;
  }

  void move_bytes_to_text() {
    if (m_pending_bytes.empty()) return;
    m_pending_text += QString::fromStdString(Legacy_To_Utf8(m_pending_bytes));
    m_pending_bytes.clear();
  }

  QTextCharFormat character_format() const {
    const TCharacterState& state = m_groups.back().characters;
    QTextCharFormat format;
    format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state.italic);
    format.setFontUnderline(state.underline);
    format.setFontStrikeOut(state.strike);
    format.setFontPointSize(state.half_points / 2.0);
    const auto font = m_font_names.find(state.font);
    if (font != m_font_names.end() && !font->second.isEmpty()) format.setFontFamilies({font->second});
    if (state.colour > 0 && state.colour <= static_cast<int>(m_colours.size()) &&
        m_colours[static_cast<std::size_t>(state.colour - 1)].isValid())
      format.setForeground(m_colours[static_cast<std::size_t>(state.colour - 1)]);
    return format;
  }

  void flush_text() {
    move_bytes_to_text();
    if (m_pending_text.isEmpty()) return;
    open_block();
    m_cursor.insertText(m_pending_text, character_format());
    m_pending_text.clear();
  }

  // A paragraph mark closes its paragraph; the next one opens only when
  // something follows, so that the closing mark of the last paragraph adds
  // no empty one.
  void open_block() {
    if (!m_need_block) return;
    m_need_block = false;
    m_cursor.insertBlock(QTextBlockFormat(), character_format());
    // A new block must not join the list of the one before it.
    if (QTextList* list = m_cursor.block().textList()) list->remove(m_cursor.block());
  }

  void apply_paragraph(QTextBlock block) {
    QTextCursor cursor(block);
    QTextBlockFormat format = block.blockFormat();
    format.setAlignment(m_paragraph.alignment);
    cursor.setBlockFormat(format);
    if (m_paragraph.bullet && !block.textList()) {
      QTextBlock previous = block.previous();
      if (previous.isValid() && previous.textList())
        previous.textList()->add(block);
      else
        cursor.createList(QTextListFormat::ListDisc);
    }
  }

  void end_paragraph() {
    flush_text();
    open_block();
    apply_paragraph(m_cursor.block());
    m_need_block = true;
  }

  void read_control() {
    ++m_position;  // the backslash
    if (m_position >= m_rtf.size()) return;
    const char c = m_rtf[m_position];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++m_position;
      control_symbol(c);
      return;
    }
    const std::size_t start = m_position;
    while (m_position < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_position]))) ++m_position;
    const std::string word = m_rtf.substr(start, m_position - start);
    bool has_number = false;
    int number = 0;
    bool negative = false;
    if (m_position < m_rtf.size() && m_rtf[m_position] == '-') {
      negative = true;
      ++m_position;
    }
    while (m_position < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_position]))) {
      has_number = true;
      number = number * 10 + (m_rtf[m_position] - '0');
      ++m_position;
    }
    if (negative) number = -number;
    if (m_position < m_rtf.size() && m_rtf[m_position] == ' ') ++m_position;
    control_word(word, has_number, number);
  }

  void control_symbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      case '}':
        add_byte(c);
        break;
      case '~':
        add_text(QString(QChar(0x00A0)));
        break;
      case '-':
        break;  // optional hyphen
      case '_':
        add_text(QString(QChar(0x2011)));
        break;
      case '*':
        group().destination = TDestination::Skip;
        break;
      case '\'': {
        if (m_position + 2 > m_rtf.size()) return;
        const int value = std::stoi(m_rtf.substr(m_position, 2), nullptr, 16);
        m_position += 2;
        add_byte(static_cast<char>(value));
        break;
      }
      case '\r':
      case '\n':
        end_paragraph();
        break;
      default:
        break;
    }
  }

  void control_word(const std::string& word, bool has_number, int number) {
    TCharacterState& state = group().characters;
    const bool on = !has_number || number != 0;
    // Destinations that hold no text of the notes.
    static const char* const skipped[] = {"stylesheet", "info", "pict", "header", "footer", "headerl", "headerr",
                                          "footerl", "footerr", "footnote", "object", "themedata", "colorschememapping",
                                          "latentstyles", "listtable", "listoverridetable", "rsidtbl", "generator",
                                          "xmlnstbl", "datastore", "mmathPr", "pntext", "listtext"};
    for (const char* name : skipped)
      if (word == name) {
        if (word == "pntext" || word == "listtext") m_paragraph.bullet = true;
        group().destination = TDestination::Skip;
        return;
      }
    // "{\*\pn ...}" describes the paragraph's bullet: the paragraph is bulleted.
    if (word == "pn") {
      group().destination = TDestination::Bullet;
      return;
    }
    if (group().destination == TDestination::Skip) return;
    if (word == "fonttbl") {
      group().destination = TDestination::FontTable;
    } else if (word == "colortbl") {
      group().destination = TDestination::ColourTable;
    } else if (group().destination == TDestination::FontTable) {
      if (word == "f") {
        if (!m_font_name.empty()) store_font();
        m_font_number = number;
      }
    } else if (group().destination == TDestination::ColourTable) {
      if (word == "red") m_red = number;
      if (word == "green") m_green = number;
      if (word == "blue") m_blue = number;
      m_colour_touched = true;
    } else if (group().destination == TDestination::Bullet) {
      // The bullet's own description: nothing of it is text.
    } else if (word == "par") {
      end_paragraph();
    } else if (word == "pard") {
      flush_text();
      m_paragraph = TParagraphState();
    } else if (word == "plain") {
      flush_text();
      const int skip = state.unicode_skip;
      state = TCharacterState();
      state.unicode_skip = skip;
    } else if (word == "ls") {
      m_paragraph.bullet = true;
    } else {
      character_word(word, has_number, number, on);
    }
  }

  void character_word(const std::string& word, bool has_number, int number, bool on) {
    TCharacterState& state = group().characters;
    auto change = [this](auto apply) {
      flush_text();
      apply();
    };
    if (word == "b") {
      change([&] { state.bold = on; });
    } else if (word == "i") {
      change([&] { state.italic = on; });
    } else if (word == "ul") {
      change([&] { state.underline = on; });
    } else if (word == "ulnone") {
      change([&] { state.underline = false; });
    } else if (word == "strike") {
      change([&] { state.strike = on; });
    } else if (word == "f" && has_number) {
      change([&] { state.font = number; });
    } else if (word == "fs" && has_number) {
      change([&] { state.half_points = number > 0 ? number : 24; });
    } else if (word == "cf" && has_number) {
      change([&] { state.colour = number; });
    } else if (word == "ql") {
      m_paragraph.alignment = Qt::AlignLeft;
    } else if (word == "qc") {
      m_paragraph.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
      m_paragraph.alignment = Qt::AlignRight;
    } else if (word == "qj") {
      m_paragraph.alignment = Qt::AlignJustify;
    } else if (word == "tab") {
      add_text(QStringLiteral("\t"));
    } else if (word == "line") {
      add_text(QString(QChar::LineSeparator));
    } else if (word == "emdash") {
      add_text(QString(QChar(0x2014)));
    } else if (word == "endash") {
      add_text(QString(QChar(0x2013)));
    } else if (word == "bullet") {
      add_text(QString(QChar(0x2022)));
    } else if (word == "lquote" || word == "rquote") {
      add_text(QString(QChar(word == "lquote" ? 0x2018 : 0x2019)));
    } else if (word == "ldblquote" || word == "rdblquote") {
      add_text(QString(QChar(word == "ldblquote" ? 0x201C : 0x201D)));
    } else if (word == "uc" && has_number) {
      state.unicode_skip = number;
    } else if (word == "u" && has_number) {
      const char32_t code = static_cast<char32_t>(number < 0 ? number + 65536 : number);
      add_text(QString::fromUcs4(&code, 1));
      m_skip_after_unicode = state.unicode_skip;
    }
  }
};

// --- Writing ------------------------------------------------------------------------------

std::string escape_text(const QString& text) {
  std::string out;
  for (const QChar character : text) {
    const char16_t code = character.unicode();
    if (code == '\\' || code == '{' || code == '}') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code == '\t') {
      out += "\\tab ";
    } else if (code == QChar::LineSeparator || code == '\n') {
      out += "\\line ";
    } else if (code >= 0x20 && code < 0x80) {
      out += static_cast<char>(code);
    } else if (code >= 0x20) {
      // Signed 16-bit as RTF wants it; "?" stands in for readers without Unicode.
      out += "\\u" + std::to_string(static_cast<std::int16_t>(code)) + "?";
    }
  }
  return out;
}

class TRtfWriter {
 public:
  explicit TRtfWriter(const QTextDocument& document) : m_document(document) {}

  std::string Write() {
    collect_tables();
    std::string body;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
      body += "\\pard";
      const Qt::Alignment alignment = block.blockFormat().alignment();
      if (alignment & Qt::AlignHCenter)
        body += "\\qc";
      else if (alignment & Qt::AlignRight)
        body += "\\qr";
      else if (alignment & Qt::AlignJustify)
        body += "\\qj";
      if (block.textList())
        body += "{\\pntext\\f" + std::to_string(m_symbol_font) + "\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf" +
                std::to_string(m_symbol_font) + "\\pnindent0{\\pntxtb\\'B7}}\\fi-200\\li200";
      body += ' ';
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid()) body += "{" + format_words(fragment.charFormat()) + " " + escape_text(fragment.text()) + "}";
      }
      if (block.next().isValid()) body += "\\par\r\n";
    }
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (std::size_t k = 0; k < m_fonts.size(); ++k)
      rtf += "{\\f" + std::to_string(k) + "\\fnil " + escape_text(m_fonts[k]) + ";}";
    rtf += "}\r\n{\\colortbl ;";
    for (const QColor& colour : m_colours)
      rtf += "\\red" + std::to_string(colour.red()) + "\\green" + std::to_string(colour.green()) + "\\blue" +
             std::to_string(colour.blue()) + ";";
    rtf += "}\r\n\\viewkind4\\uc1" + body + "\\par\r\n}\r\n";
    return rtf;
  }

 private:
  const QTextDocument& m_document;
  std::vector<QString> m_fonts;
  std::vector<QColor> m_colours;
  int m_symbol_font = 0;

  int font_index(const QString& family) {
    for (std::size_t k = 0; k < m_fonts.size(); ++k)
      if (m_fonts[k] == family) return static_cast<int>(k);
    m_fonts.push_back(family);
    return static_cast<int>(m_fonts.size() - 1);
  }

  int colour_index(const QColor& colour) {
    for (std::size_t k = 0; k < m_colours.size(); ++k)
      if (m_colours[k].rgb() == colour.rgb()) return static_cast<int>(k + 1);
    m_colours.push_back(colour);
    return static_cast<int>(m_colours.size());
  }

  static QString family_of(const QTextCharFormat& format, const QTextDocument& document) {
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty()) return families.front();
    return document.defaultFont().family();
  }

  void collect_tables() {
    font_index(m_document.defaultFont().family());
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        font_index(family_of(format, m_document));
        if (format.hasProperty(QTextFormat::ForegroundBrush)) colour_index(format.foreground().color());
      }
    m_symbol_font = font_index(QStringLiteral("Symbol"));
  }

  std::string format_words(const QTextCharFormat& format) {
    std::string words = "\\f" + std::to_string(font_index(family_of(format, m_document)));
    double points = format.fontPointSize();
    if (points <= 0) points = m_document.defaultFont().pointSizeF();
    if (points <= 0) points = 9;
    words += "\\fs" + std::to_string(static_cast<int>(points * 2 + 0.5));
    if (format.fontWeight() >= QFont::DemiBold) words += "\\b";
    if (format.fontItalic()) words += "\\i";
    if (format.fontUnderline()) words += "\\ul";
    if (format.fontStrikeOut()) words += "\\strike";
    if (format.hasProperty(QTextFormat::ForegroundBrush))
      words += "\\cf" + std::to_string(colour_index(format.foreground().color()));
    return words;
  }
};

}  // namespace

bool Is_Rtf_Text(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string::npos && text.compare(first, 5, "{\\rtf") == 0;
}

void Rtf_To_Document(const std::string& rtf, QTextDocument& document) {
  document.clear();
  if (!Is_Rtf_Text(rtf)) {
    document.setPlainText(QString::fromStdString(Decode_Text_Bytes(rtf)));
    return;
  }
  TRtfReader reader(rtf, document);
  reader.Read();
}

std::string Document_To_Rtf(const QTextDocument& document) { return TRtfWriter(document).Write(); }
