// Every numbered message the code raises has its entry in the shipped
// message table (Help/Orvane16_Errors.txt): a number without one shows the
// user "Error # ... is not defined" instead of the explanation.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/zardoz.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// The text from `open` (just after a "(") to its matching ")", skipping
// string and character literals; empty when it does not close.
std::string call_arguments(const std::string& text, std::size_t open) {
  int depth = 1;
  for (std::size_t k = open; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '"' || c == '\'') {
      for (++k; k < text.size() && text[k] != c; ++k)
        if (text[k] == '\\') ++k;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return text.substr(open, k - open);
    }
  }
  return {};
}

// The number of a call: its whole argument list (the _Number forms) or its
// last argument, when that is an integer literal above 0; 0 otherwise.
int literal_number(const std::string& arguments, bool whole) {
  std::size_t from = 0;
  if (!whole) {
    int depth = 0;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
      const char c = arguments[k];
      if (c == '"' || c == '\'') {
        for (++k; k < arguments.size() && arguments[k] != c; ++k)
          if (arguments[k] == '\\') ++k;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')') {
        --depth;
      } else if (c == ',' && depth == 0) {
        from = k + 1;
      }
    }
    if (from == 0) return 0;
  }
  std::string last = arguments.substr(from);
  while (!last.empty() && std::isspace(static_cast<unsigned char>(last.front()))) last.erase(0, 1);
  while (!last.empty() && std::isspace(static_cast<unsigned char>(last.back()))) last.pop_back();
  if (last.empty() || last.size() > 6) return 0;
  for (const char c : last)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  return std::stoi(last);
}

// Number -> the first file that raises it.
std::map<int, std::string> numbers_raised(const fs::path& source) {
  static const char* const calls[] = {"Zardoz_Error", "Zardoz_Warning", "Zardoz_Information", "Zardoz_Confirm",
                                      "Zardoz_Message_Dialog"};
  std::map<int, std::string> numbers;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    const std::string text = ov_test::read_file(entry.path());
    for (const std::string call : calls)
      for (const bool whole : {false, true}) {
        const std::string name = call + (whole ? "_Number(" : "(");
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
          if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
          const int number = literal_number(call_arguments(text, at + name.size()), whole);
          if (number > 0) numbers.try_emplace(number, fs::relative(entry.path(), source).string());
        }
      }
  }
  return numbers;
}

TEST(numbered_messages, every_number_the_code_raises_is_in_the_message_table) {
  const fs::path source = fs::path(OV_SOURCE_DIR) / "src";
  const std::string table = (fs::path(OV_SOURCE_DIR) / "Help" / "Orvane16_Errors.txt").string();
  const std::map<int, std::string> numbers = numbers_raised(source);
  // The scan finds the calls it is for (the map border's own number).
  ASSERT_EQ(numbers.count(1052), 1u);
  for (const auto& [number, file] : numbers) {
    const TZardozBox box = Zardoz_Box(mtError, "the message", number, table);
    std::string text;
    for (const std::string& line : box.lines) text += line + "\n";
    EXPECT_EQ(text.find("is not defined"), std::string::npos) << "#" << number << " (" << file << ")";
    EXPECT_NE(box.caption.find(' '), std::string::npos) << "#" << number << " has no title (" << file << ")";
  }
}

}  // namespace
