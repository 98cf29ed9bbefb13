#pragma once

#include <string>

class QTextDocument;

// Rich text as the project notes store it: the part of RTF that a notes
// editor writes, read into and written from a QTextDocument. Understood:
// font and colour tables, bold, italic, underline, strikeout, font, size
// and colour of characters, paragraph alignment (left, centre, right,
// justified), bulleted paragraphs, tabs, line breaks, "\'hh" characters of
// the Windows-1252 code page and "\u" Unicode characters. Other groups
// (pictures, style sheets, document information) are skipped.

// True when the text looks like RTF ("{\rtf" after optional blanks).
bool Is_Rtf_Text(const std::string& text);

// Replaces the document's content. Text that is not RTF is taken as plain
// text.
void Rtf_To_Document(const std::string& rtf, QTextDocument& document);

// The document as RTF; plain ASCII, every other character as "\u".
std::string Document_To_Rtf(const QTextDocument& document);
