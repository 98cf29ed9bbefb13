#pragma once

#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text_conversions.h"
#include "maps/agl_compiler.h"

// The fields of one line of a plot-command or 3D graphics file after its
// command word. The first field that cannot be read is recorded with its
// file, line and token; the line is then left out, and later reads of it
// answer 0 without further complaints.
class TAGL_Fields {
 public:
  TAGL_Fields(const std::vector<std::string>& tokens, std::size_t first, std::vector<TAGL_Error>& errors,
              const std::string& file, std::int32_t line)
      : m_tokens(tokens), m_next(first), m_errors(errors), m_file(file), m_line(line) {}

  bool ok() const { return m_ok; }
  double R(const char* field) {
    const std::string* token = next(field);
    if (!token) return 0;
    double value = 0;
    if (!Try_Text_To_Real(*token, value) || !std::isfinite(value)) fail(field, *token, "a number");
    return m_ok ? value : 0;
  }
  std::int32_t I(const char* field) {
    const std::string* token = next(field);
    if (!token) return 0;
    int value = 0, status = 0;
    Text_To_Integer_Status(*token, value, status);
    if (status != 0) fail(field, *token, "a whole number");
    return m_ok ? value : 0;
  }
  // First letter 1, T or Y for true; 0, F or N for false.
  bool B(const char* field) {
    const std::string* token = next(field);
    if (!token) return false;
    const char first = token->empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>((*token)[0])));
    if (first == '1' || first == 'T' || first == 'Y') return true;
    if (first != '0' && first != 'F' && first != 'N') fail(field, *token, "yes or no");
    return false;
  }
  std::string S(const char* field) {
    const std::string* token = next(field);
    return token ? *token : std::string();
  }
  // Every token left, joined by single blanks.
  std::string Rest() {
    std::string text;
    for (; m_next < m_tokens.size(); ++m_next) text += (text.empty() ? "" : " ") + m_tokens[m_next];
    return text;
  }
  std::size_t Left() const { return m_next < m_tokens.size() ? m_tokens.size() - m_next : 0; }

 private:
  const std::string* next(const char* field) {
    if (!m_ok) return nullptr;
    if (m_next >= m_tokens.size()) {
      m_errors.push_back({m_file, m_line, "", std::string("Missing \"") + field + "\" field."});
      m_ok = false;
      return nullptr;
    }
    return &m_tokens[m_next++];
  }
  void fail(const char* field, const std::string& token, const char* expected) {
    m_errors.push_back(
        {m_file, m_line, token, std::string("Bad \"") + field + "\" field: \"" + token + "\" is not " + expected + "."});
    m_ok = false;
  }

  const std::vector<std::string>& m_tokens;
  std::size_t m_next;
  std::vector<TAGL_Error>& m_errors;
  const std::string& m_file;
  std::int32_t m_line;
  bool m_ok = true;
};
