#pragma once

#include <memory>
#include <string>
#include <vector>

class TDbQuery;
class TDbField;

// The body of a log-plotting data file (.dat) is a run of sections: a
// header line naming the kind of track by its keyword and a title, one data
// line per row of a query, "END-DATA:" and an empty line. A section object
// turns the current row of its query into the text of a data line; a write
// algorithm drives the query through a section into the file. Nothing here
// reads the database beyond the query it is handed.
//
// Numbers in data lines follow the user's regional settings: "%f" is fixed
// with two decimals, a field's text is its display text (reals with up to 15
// significant digits, dates in the short date form with the long time unless
// at midnight, Booleans True or False). Every depth written is the stored
// depth times DepthFactor, which gives the output units and the sign.

// The lines of a file being written, each ended by CR LF on saving.
class TTlTextFile {
 public:
  void WriteLine(const std::string& line) { fLines.push_back(line); }
  const std::vector<std::string>& Lines() const { return fLines; }
  // The lines joined with CR LF after every one.
  std::string Text() const;

 private:
  std::vector<std::string> fLines;
};

// "%f" of the data lines: two decimals, the regional decimal separator.
std::string Tl_Fixed(double value);
// The general real format: up to 15 significant digits, regional separator.
std::string Tl_General(double value);
// The display text of a field, as described above.
std::string Tl_Field_Text(TDbField& field);

class TTlSection {
 public:
  TTlSection(std::string head, std::string title, TDbQuery* dataset);
  virtual ~TTlSection() = default;
  TTlSection(const TTlSection&) = delete;
  TTlSection& operator=(const TTlSection&) = delete;

  // The keyword, a tab and the title.
  virtual std::string Header();
  // The current row as a data line (it may hold line breaks of its own).
  virtual std::string Line() = 0;

  const std::string& Head() const { return fHead; }
  const std::string& Title() const { return fTitle; }
  void SetTitle(const std::string& title) { fTitle = title; }
  TDbQuery& DataSet() { return *fDataSet; }
  double DepthFactor = 1.0;

 protected:
  std::string Depth(int field);  // "%f" of the field times DepthFactor
  std::string Text(int field);   // the field's display text

  std::string fHead;
  std::string fTitle;
  TDbQuery* fDataSet;  // not owned
};

class TTlCurveSection : public TTlSection {
 public:
  TTlCurveSection(const std::string& title, TDbQuery* dataset) : TTlSection("CURVE:", title, dataset) {}
  std::string Line() override;
};

class TTlHistSection : public TTlSection {
 public:
  TTlHistSection(const std::string& title, TDbQuery* dataset) : TTlSection("HISTOGRAM:", title, dataset) {}
  std::string Line() override;
};

class TTlFillBarSection : public TTlSection {
 public:
  TTlFillBarSection(const std::string& title, TDbQuery* dataset) : TTlSection("FILLBAR:", title, dataset) {}
  std::string Line() override;
};

class TTlOrientationSection : public TTlSection {
 public:
  TTlOrientationSection(const std::string& title, TDbQuery* dataset) : TTlSection("ORIENTATION:", title, dataset) {}
  std::string Line() override;
};

class TTlTadpoleSection : public TTlSection {
 public:
  TTlTadpoleSection(const std::string& title, TDbQuery* dataset) : TTlSection("TADPOLE:", title, dataset) {}
  std::string Line() override;
};

class TTlWellSection : public TTlSection {
 public:
  TTlWellSection(const std::string& title, TDbQuery* dataset) : TTlSection("WELL-COLUMN:", title, dataset) {}
  std::string Line() override;
};

class TTlSymbolSection : public TTlSection {
 public:
  TTlSymbolSection(const std::string& title, TDbQuery* dataset) : TTlSection("SYMBOL-COLUMN:", title, dataset) {}
  std::string Line() override;
  double SymbolSize = 0.5;
};

class TTlTextSection : public TTlSection {
 public:
  TTlTextSection(const std::string& title, TDbQuery* dataset) : TTlSection("TEXT-COLUMN:", title, dataset) {}
  std::string Line() override;
  char EndTextChar = '^';
};

// A picture is copied beside the data file (CopyBitmap) and named as
// stored, or linked where it is in the project folder.
class TTlBitmapSection : public TTlSection {
 public:
  TTlBitmapSection(const std::string& title, TDbQuery* dataset) : TTlSection("BITMAP:", title, dataset) {}
  std::string Line() override;
  bool CopyBitmap = true;
  std::string Path;        // output folder, with a trailing "/"
  std::string SourcePath;  // project folder
};

// Lithology and stratigraphy: top, base and name; the comment on the lines
// after, then the end-of-text character. A stored top of 0 is written "0",
// a stored base of 0 the borehole's total depth text TD.
class TTlLithSection : public TTlSection {
 public:
  TTlLithSection(const std::string& title, TDbQuery* dataset) : TTlSection("LITH:", title, dataset) {}
  std::string Line() override;
  char EndTextChar = '^';
  std::string TD;
};

// Interval texts of several names as one table: the header lists the names
// in double quotes; a line holds one interval's texts in name order. The
// query is ordered by top, base and name; Line reads all rows of the
// interval and leaves the query on its last one.
class TTlMultiHistSection : public TTlSection {
 public:
  // names: a comma list of names, each in double quotes.
  TTlMultiHistSection(const std::string& names, TDbQuery* dataset);
  std::string Header() override;
  std::string Line() override;
  std::vector<std::string> FieldList;

 protected:
  // The columns of the key after top and base (the sample date of the time
  // variant), the value column and the name column.
  virtual int KeyColumns() const { return 0; }
  virtual std::string Value_Text(int field);
};

// Time data: the header begins with "Sample Date"; a line holds top, base,
// the date, then the values of one date in name order.
class TTlTmMultiHistSection : public TTlMultiHistSection {
 public:
  using TTlMultiHistSection::TTlMultiHistSection;
  std::string Header() override;

 protected:
  int KeyColumns() const override { return 1; }
  std::string Value_Text(int field) override;
};

// --- Write algorithms -----------------------------------------------------------------

class TTlWriteAl {
 public:
  virtual ~TTlWriteAl() = default;
  // Opens the dataset, writes the section(s) and closes it; an empty
  // dataset writes nothing at all.
  virtual void WriteSect(TTlTextFile& file, TTlSection& section, TDbQuery& dataset) = 0;
};

// One section of every row.
class TTlWriteAlgor : public TTlWriteAl {
 public:
  void WriteSect(TTlTextFile& file, TTlSection& section, TDbQuery& dataset) override;
};

// One section per value of the column Name (the query is ordered by it
// first), each titled with that name.
class TTlWriteAlgorIP : public TTlWriteAlgor {
 public:
  void WriteSect(TTlTextFile& file, TTlSection& section, TDbQuery& dataset) override;
};

// One section of every row, followed by a text column of the rows'
// descriptions (the query's last field) when any row has one.
class TTlWriteAlgorDual : public TTlWriteAlgor {
 public:
  explicit TTlWriteAlgorDual(char end_text_char) : EndTextChar(end_text_char) {}
  void WriteSect(TTlTextFile& file, TTlSection& section, TDbQuery& dataset) override;
  std::string Header2(const std::string& title) const;
  // The current row's description line; empty when its text is blank.
  std::string Line2(TDbQuery& dataset, double depth_factor) const;
  char EndTextChar;
};
