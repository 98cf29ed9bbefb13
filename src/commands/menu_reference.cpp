/*
 * Builds an HTML page that describes one menu of the table. Menu_Reference_Page checks that the
 * menu exists, reads it, writes the heading, description and script usage, and then turns its
 * items into table rows in menu order. Text taken from the table passes through Markup_Text before
 * it joins the page, and new text must do the same or its special characters would be read as
 * markup. Nothing is kept between calls, and an empty result means there is no page for that name.
 */
#include "commands/menu_reference.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "commands/menu_col.h"
#include "commands/menu_fields.h"
#include "commands/menu_table.h"
#include "core/text_utilities.h"

namespace {

// The comment lines written right above the menu's header, which say what
// the menu is for; the table's own rules find the header (the first line
// that holds "[NAME]").
std::string menu_description(const TMenuTable& table, const std::string& name) {
  const std::vector<std::string>& lines = table.Lines();
  // The name is upper-cased but the table's lines are not, so a header is found only where the
  // table writes it in upper case.
  const std::string header = "[" + Upper_Case(name) + "]";
  std::size_t at = 0;
  while (at < lines.size() && lines[at].find(header) == std::string::npos) ++at;
  if (at == lines.size()) return {};
  std::vector<std::string> comments;
  // Walks upwards from the header. Using i - 1 with the test i > 0 keeps the unsigned index from
  // wrapping when the header is the first line.
  for (std::size_t i = at; i > 0; --i) {
    const std::string& line = lines[i - 1];
    // Any line that does not start with a colon ends the block, so an empty line cuts off the
    // comments above it.
    if (line.empty() || line[0] != ':') break;
    const std::size_t text = line.find_first_not_of(" \t", 1);
    comments.push_back(text == std::string::npos ? std::string() : line.substr(text));
  }
  std::string description;
  // The lines were collected from the bottom up, so they are joined in reverse: ": Makes a grid"
  // above ": from points" reads "Makes a grid from points".
  for (auto it = comments.rbegin(); it != comments.rend(); ++it) description += (description.empty() ? "" : " ") + *it;
  return description;
}

bool is_number_kind(TMenuNodeType type) {
  return type == mntInteger || type == mntReal || type == mntAngle || type == mntUInt;
}

// What the line's own fields say of its value, as the table writes them.
std::string default_text(const TMenuNodeLine& node) {
  // For the choice kinds field 0 is the value that picking the item stores, and field 1 is the
  // default; for the others field 0 is shown as it stands.
  if (node.NodeType == mntChoice || node.NodeType == mntBChoice) {
    std::string text = "sets the variable to " + node.Field(0);
    if (!node.Field(1).empty()) text += "; default " + node.Field(1);
    return text;
  }
  std::string text = node.Field(0);
  // The range is shown only when both limits are given: the fields 10, 1 and 100 read "10 (from 1
  // to 100)".
  if (is_number_kind(node.NodeType) && !node.Field(1).empty() && !node.Field(2).empty())
    text += " (from " + node.Field(1) + " to " + node.Field(2) + ")";
  return text;
}

}  // namespace

std::string Menu_Reference_Page(const TMenuTable& table, const std::string& menu_name, bool is_command) {
  // Looked up first: reading a menu the table lacks reports an error.
  const std::string header = "[" + Upper_Case(menu_name) + "]";
  if (std::none_of(table.Lines().begin(), table.Lines().end(),
                   [&](const std::string& line) { return line.find(header) != std::string::npos; }))
    return {};
  TMenuDefinition menu;
  // A failed read still gives a page as long as it filled in a caption.
  if (!table.Read_Menu(menu_name, menu) && menu.Caption.empty()) return {};
  const std::string caption = menu.Caption.empty() ? menu.Name : menu.Caption;
  std::string page = "<html><head><title>" + Markup_Text(caption) + "</title></head><body>\n<h1>" +
                     Markup_Text(caption) + "</h1>\n";
  if (const std::string description = menu_description(table, menu_name); !description.empty())
    page += "<p>" + Markup_Text(description) + "</p>\n";
  std::string name = menu_name;
  // Taking unsigned char matters: std::tolower is undefined for the negative values a plain char
  // can hold.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (is_command)
    page += "<p>A script runs it with the line <code>EXECUTE: " + Markup_Text(name) +
            "</code>. Each option below is a program variable: the options form edits it, and a script sets it "
            "with <code>DEFINE: SECTION NAME value</code> before the EXECUTE line.</p>\n";
  else
    page += "<p>Each option below is a program variable: the options form edits it, and a script sets it with "
            "<code>DEFINE: SECTION NAME value</code>.</p>\n";

  // The rows are gathered apart from the page so that the table and its headings are written only
  // when there is at least one row.
  std::string rows;
  for (const TMenuItem& item : menu.Items) {
    if (item.Kind == TMenuItem::TKind::Input_Column || item.Kind == TMenuItem::TKind::Output_Column) {
      // Only the constructor runs, not Read, so the row shows the default from the table and not
      // the user's stored column.
      const TMenuCol column(item.Rest);
      // Menu_Caption needs somewhere to put the level, but it is not used here: column rows are
      // not indented.
      int level = 0;
      rows += "<tr><td>" + Markup_Text(Menu_Caption(column.Caption, level)) + "</td><td>" +
              (item.Kind == TMenuItem::TKind::Input_Column ? "datasheet column read" : "datasheet column written") +
              "</td><td><code>" + Markup_Text(column.Section + " " + column.Key) + "</code></td><td>" +
              std::to_string(column.Default) + "</td></tr>\n";
      continue;
    }
    if (item.Kind != TMenuItem::TKind::Node) continue;
    const TMenuNodeLine& node = item.Node;
    std::string indent;
    // Four hard spaces for each level, since HTML collapses ordinary ones; depth 2 gives eight.
    for (int d = 0; d < item.Depth; ++d) indent += "&nbsp;&nbsp;&nbsp;&nbsp;";
    // These kinds get one bold cell across all four columns and show no variable or default.
    if (node.NodeType == mntBlank || node.NodeType == mntSpecial) {
      rows += "<tr><td colspan=\"4\">" + indent + "<b>" + Markup_Text(node.Caption) + "</b></td></tr>\n";
      continue;
    }
    // One "UNDEFINED" name is enough to leave the variable cell empty, as a DEFINE line needs
    // both.
    const bool has_variable = node.Section != "UNDEFINED" && node.Key != "UNDEFINED";
    rows += "<tr><td>" + indent + Markup_Text(node.Caption) + "</td><td>" + Markup_Text(Menu_Node_Keyword(node.NodeType)) +
            "</td><td>" + (has_variable ? "<code>" + Markup_Text(node.Section + " " + node.Key) + "</code>" : "") +
            "</td><td>" + Markup_Text(default_text(node)) + "</td></tr>\n";
  }
  if (!rows.empty())
    page += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr><th>Option</th><th>Kind</th>"
            "<th>Variable</th><th>Default</th></tr>\n" +
            rows + "</table>\n";
  else
    page += "<p>This menu has no options of its own.</p>\n";
  page += "</body></html>\n";
  return page;
}
