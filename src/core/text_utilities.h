#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Small text operations shared across the program. Letters and digits are
// the ASCII ones: identifiers made here name tables, fields and files.

// A name for a table, field or file: starts with the first letter or "_" of
// the text ("_" when there is none), then keeps every letter, digit and "_";
// a bare "_" gets ten random lower-case letters ("2nd Layer!" gives "ndLayer").
std::string Make_Identifier(const std::string& text);
// The letters, digits and underscores of the text; ten random lower-case
// letters when none is left.
std::string Strip_To_Alphanumeric(const std::string& text);

// Widths count characters (UTF-8 code points), not bytes.
std::string Pad_String(const std::string& text, int length, bool on_left, char fill);
// "Area .... " at width 10; a label too long is cut to width - 1 and a blank.
std::string Pad_With_Dot_Leader(const std::string& label, int width);

// Lower-cases A-Z, then upper-cases every letter that starts the text or
// follows one of  *,-./;=_  (with any non-letters in between).
std::string Proper_Case(const std::string& text);
// Without the flag only A-Z and a-z are folded together.
bool Texts_Equal(std::string_view a, std::string_view b, bool case_sensitive);

// Case folding for names in files, tables, commands and settings: only A-Z
// and a-z change. It never follows the user's locale, so a file written
// under one locale (a Turkish dotless i, a single-byte code page) reads the
// same under another, and UTF-8 bytes pass through untouched.
std::string Upper_Case(std::string text);
std::string Lower_Case(std::string text);
// Whether the text begins, ends with or holds the part, A-Z and a-z folded
// together as Texts_Equal does. An empty part is always found.
bool Starts_With_Ignoring_Case(std::string_view text, std::string_view start);
bool Ends_With_Ignoring_Case(std::string_view text, std::string_view end);
bool Contains_Ignoring_Case(std::string_view text, std::string_view part);
// The text with every occurrence of the part taken out, case folded as
// above; the search starts again from the front after each cut, so a part
// that a cut brings together goes too ("aABb" less "ab" is ""). An empty
// part takes nothing out.
std::string Remove_Ignoring_Case(std::string text, std::string_view part);

// Sets, adds or (with an empty value) removes the item "key=value" of a
// delimited list such as a connection string. The key is matched as the key
// of an item, never inside another item's key or value.
void Set_Keyed_Value(const std::string& list, const std::string& key, const std::string& value, std::string& result,
                     char delimiter);

// The text as it may stand in XML or HTML element text and quoted
// attributes: & < > " as entities. Control characters other than tab and
// line breaks may not stand in an XML document at all, not even as
// references (one would leave the whole document unreadable), so each
// becomes a blank.
std::string Markup_Text(const std::string& text);

// "Kelley Bushing (KB)" for the well-header elevation reference codes; any
// other code comes back upper-cased.
std::string Elevation_Reference_Description(const std::string& code);

// Puts `item` (a file, or a folder when it has no extension) at the top of a
// most-recently-used list file, drops entries that no longer exist and older
// copies of the item (ignoring case), keeps `maximum` entries and saves the
// list (UTF-8, atomically). Raises EOsError when the list cannot be saved.
void Update_Recent_File_List(const std::string& item, const std::filesystem::path& list_file, int maximum);

// Replaces every %NAME% with the environment variable's value; a reference to
// an unknown variable stays as written.
std::string Expand_Environment_Text(const std::string& text);

// Hooks for tracing during development; they have no effect.
std::string Debug_Trace(const std::string& message);
template <typename... Arguments>
void Debug_Trace_Fmt(std::string_view /*format*/, const Arguments&... /*arguments*/) {}
