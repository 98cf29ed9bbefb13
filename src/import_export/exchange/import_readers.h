#pragma once

#include <memory>
#include <string>
#include <vector>

#include "import_export/exchange/input_block.h"
#include "import_export/exchange/workbook_reader.h"

// The readers that turn a block exchange file into a sequence of blocks: the
// tab-delimited text reader, the penetrometer-file reader and the workbook
// reader. A caller sets Filename, calls GetAvailableBlocks, may adjust
// ExpectedBlocks, Delim and the block's hasColTitles, and then walks the
// blocks with FirstBlock and NextBlock, or reads one with FindBlock and
// NextBlock.

enum TImportReaderType { irtAscii, irtExcel, irtPenetrometer };

// The blocks the system knows, each "key=title", in the order the workbook
// reader reads them: the text-file titles and the workbook titles differ for
// a few blocks, and workbooks carry no Comments block.
std::vector<std::string> Ascii_Expected_Blocks();
std::vector<std::string> Excel_Expected_Blocks();

// The two parts of an expected-block entry "key=title".
std::string Expected_Entry_Key(const std::string& entry);
std::string Expected_Entry_Title(const std::string& entry);

// Every entry put into proper case.
void Proper_Case_List(std::vector<std::string>& list);

class TCustomReader {
 public:
  TCustomReader();
  virtual ~TCustomReader() = default;
  TCustomReader(const TCustomReader&) = delete;
  TCustomReader& operator=(const TCustomReader&) = delete;

  const std::string& Filename() const { return fFilename; }
  // A name that differs from the current one is stored and Path becomes its folder.
  virtual void Set_File_Name(const std::string& name);
  const std::string& Path() const { return fPath; }

  virtual void Open_File() = 0;
  virtual void FirstBlock() = 0;
  // False when the global cancel flag is set; otherwise opens the input when
  // it is not open, clears the block and gives true. Descendants call it
  // first and then fill the block.
  virtual bool NextBlock();
  // Like NextBlock for a caller that looks only at the block's titles,
  // ColCount and LineWidth: a reader that can leave the rows out does.
  virtual bool NextBlockTitles() { return NextBlock(); }
  // Makes or empties the list of block names found in the file; descendants fill it.
  virtual void GetAvailableBlocks();
  // Positions the reader so that the next NextBlock reads the block of that title.
  virtual bool FindBlock(const std::string& title) = 0;
  // Whether the data use that delimiter; a reader that guesses may change it.
  virtual bool TestDelimiter(std::string& delimiter);

  // The current block, made by Make_Block on first use.
  TInputBlock& Block();
  // Puts `block` (one this reader made, or none: a new one is made on next
  // use) in place of the current block and gives the current one back, so
  // that a caller can keep blocks it has read without copying them.
  std::unique_ptr<TInputBlock> Exchange_Block(std::unique_ptr<TInputBlock> block);
  bool FileIsOpen = false;
  std::vector<std::string> AvailableBlocks;
  std::vector<std::string> ExpectedBlocks;

 protected:
  // Readers of other formats make their own block class here.
  virtual std::unique_ptr<TInputBlock> Make_Block();
  // The key of the expected entry whose title is `title` (ignoring case);
  // empty when none.
  std::string expected_key(const std::string& title, int* index = nullptr) const;

  std::string fFilename;
  std::string fPath;
  std::unique_ptr<TInputBlock> fBlock;
};

// A reader that holds its whole input file as lines and walks them by index.
class TCustomASCIIReader : public TCustomReader {
 public:
  // Raises EOvError 'File "<name>" does not exist.' for a missing file.
  void Open_File() override;
  // The next non-empty line, trimmed of blanks and control characters at
  // both ends, except that delimiters at its start stay: they stand for
  // empty leading fields. False at the end of the file.
  virtual bool Read_Line(std::string& line);

 protected:
  // The delimiter of the data lines; none by default.
  virtual std::string_view Line_Delimiter() const { return {}; }
  std::vector<std::string> ASCIIFile;
  int fLineIndex = -1;
};

class TASCIIReader : public TCustomASCIIReader {
 public:
  TASCIIReader();
  void FirstBlock() override;
  bool NextBlock() override;
  void GetAvailableBlocks() override;
  bool FindBlock(const std::string& title) override;
  // True when the first data line holds the delimiter; otherwise the first
  // of tab , / ; \ | and the broken bar found in it becomes the delimiter
  // and the result is false.
  bool TestDelimiter(std::string& delimiter) override;

  std::string Delim = "\t";

 protected:
  std::string_view Line_Delimiter() const override { return Delim; }
  // Reads the data lines of the current block up to the next tag line or
  // the end of the file, adding them when `add` is set; reports a closing
  // tag that does not match `opening`.
  void read_to_closing_tag(const std::string& opening, bool add);
};

// Penetrometer files: one block of the comma-separated records, the lines
// that hold "N=", under the key Location.
class TPenReader : public TASCIIReader {
 public:
  bool NextBlock() override;
  void GetAvailableBlocks() override;
  bool FindBlock(const std::string& title) override;
};

// Workbooks: each expected block is the used range of the worksheet named
// after its title, read in the order of the expected list.
class TExcelReader : public TCustomReader {
 public:
  TExcelReader();
  // A missing workbook is reported to the import error reporter and ends
  // the operation with EZardozAbort; a damaged one raises EOvError.
  void Open_File() override;
  void FirstBlock() override { fCurExBlock = -1; }
  bool NextBlock() override;
  // The sheet is read (and kept) as by NextBlock; only its rows are not
  // copied into the block.
  bool NextBlockTitles() override;
  void GetAvailableBlocks() override;
  bool FindBlock(const std::string& title) override;

  // The sheets this reader reads are kept for the one who takes the
  // workbook (set before the file is opened).
  bool Keep_Sheets_Read = false;
  // The open workbook, with the sheets kept, for the import that follows
  // the set-up; the reader opens the file anew if it reads again.
  std::unique_ptr<TWorkbookReader> Take_Workbook();

 private:
  bool next_sheet(bool rows);

  int fCurExBlock = -1;
  std::unique_ptr<TWorkbookReader> fWorkbook;
};
