#pragma once

#include <string>
#include <vector>

// Help texts that forms show in a memo, kept as named blocks in "memos.txt" of
// the tables folder. A block begins with a line holding its name in angle
// brackets ("<NAME>") and ends with a line holding a slash and the name
// ("</NAME>"); the lines between are its text and lines outside blocks are
// ignored. Tags are compared exactly, case included.

enum class TMemoResult {
  Found,
  No_File,          // the memo file does not exist
  Missing_Opening,  // the file ends before the opening tag
  Missing_Closing,  // the file ends before the closing tag; the lines after the opening tag were read
};

// Reads the block's lines into lines (emptied first).
TMemoResult Read_Memo_Block(const std::string& file_path, const std::string& name, std::vector<std::string>& lines);

// "memos.txt" in the program environment's tables folder.
std::string Memo_File_Path();

// "Unable to locate <tag> in <file>." for a missing opening or closing tag;
// empty for any other result.
std::string Memo_Problem_Text(TMemoResult result, const std::string& file_path, const std::string& name);

// Empties the memo and fills it with the block. A missing memo file leaves it
// empty without a word; a missing tag is reported through Zardoz_Error as
// "Unable to locate <tag> in <file>." (the lines read so far stay).
void Load_Memo_Text(std::vector<std::string>& memo, const std::string& name);
