#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"

class TPattern;
class TOvCanvas;

// The pattern library: patterns by number (index 0 exists and is normally
// empty), loaded from and saved to one pattern file.
class TPatternList {
 public:
  TPatternList();
  ~TPatternList();
  TPatternList(const TPatternList&) = delete;
  TPatternList& operator=(const TPatternList&) = delete;

  std::string Filename;

  std::int32_t Count() const { return static_cast<std::int32_t>(m_patterns.size()); }
  TPattern* GetItem(std::int32_t index) const { return m_patterns.at(static_cast<std::size_t>(index)).get(); }
  // Replaces the pattern at index (the old one is freed).
  void SetItem(std::int32_t index, std::unique_ptr<TPattern> pattern);
  std::int32_t Add(std::unique_ptr<TPattern> pattern);
  void Clear();
  // Appends empty patterns until the index exists.
  void PadPatterns(std::int32_t Index);
  // A deep copy of pattern iSrc of pSrc into pattern iDst of this library
  // (which must exist), through the XML form.
  void CopyPatternFrom(const TPatternList& pSrc, std::int32_t iSrc, std::int32_t iDst);

  // Reads a pattern file (a missing one gives an empty library) and sets
  // Filename; returns the count. The pattern file in use (SYS PATTERN_TABLE)
  // is the caller's to change. A failure raises EOvError and leaves the
  // patterns read before it.
  std::int32_t LoadFromFile(const std::string& aFilename);
  // Writes every pattern, empty ones included, and sets Filename.
  bool SaveToFile(const std::string& aFilename);
  // Replaces the library by the 1001 patterns of an older binary library,
  // scaled into the 1500 x 1500 design square; false (library untouched)
  // when the file does not exist. Not saved.
  bool ImportPatternFile(const std::string& oldfn);

  // Fills aRect with the pattern record: background (unless Thickness is
  // negative), border, then the pattern tiled from the top-left corner, a
  // design square 0.3 inch wide at Size 1. Numbers outside the library and
  // empty patterns draw only background and border.
  void Draw_Pattern(TOvCanvas& aCanvas, const pattern_rec& Pattern, const TRect& aRect, bool Border, bool Clip,
                    std::uint32_t HDpi, std::uint32_t VDpi);
  // The same at the screen's resolution.
  void Draw_Pattern(TOvCanvas& aCanvas, const pattern_rec& Pattern, const TRect& aRect, bool Border, bool Clip);

 private:
  std::vector<std::unique_ptr<TPattern>> m_patterns;
};

// Copies patterns first to last of another pattern file (".OvPat", or an
// older ".pat" library, by extension ignoring case) into the library from
// number destination on, padding it as needed; each copy replaces the target
// pattern's elements. The pattern file in use stays as it was.
// Not saved. Raises EOvError "Invalid pattern file - <name>" for another
// extension and "Pattern file [<name>] is does not exist." for a missing file.
void Import_Pattern_Range(TPatternList& library, std::int32_t first, std::int32_t last, const std::string& file_name,
                          std::int32_t destination);

// The program-wide library, loaded from SYS PATTERN_TABLE on first use;
// raises EOvError "Pattern file [%s] is missing." when that file does not
// exist.
TPatternList& Global_Pattern_List();
// Frees the program-wide library (at exit, or to have it read again).
void Free_Global_Pattern_List();

// Draw_Pattern of the program-wide library at screen resolution.
void Draw_Pattern_In_Rect(TOvCanvas& Canvas, const pattern_rec& Pattern, std::int32_t Left, std::int32_t Top,
                          std::int32_t Right, std::int32_t Bottom, bool Border, bool Clip);

// The screen resolution used where no other is given: 96 until the window
// side sets the primary screen's.
std::uint32_t Screen_Pixels_Per_Inch();
void Set_Screen_Pixels_Per_Inch(std::uint32_t pixels_per_inch);
