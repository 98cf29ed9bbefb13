/*
 * Keeps the fill patterns by number, moves them between memory and files, and paints them as tiles
 * over a rectangle. Patterns come in from an XML pattern file or are converted from an older
 * binary library, and either way they replace what the list held. Copies between lists also pass
 * through XML, so whatever a pattern saves and loads is what a copy carries. Drawing lends the
 * canvas and the record's colour and line factor to the stored pattern for the length of the call.
 * One shared list is loaded on first request and lasts until it is freed, which ends the life of
 * references taken from it.
 */
#include "graphics_tables/pattern_list.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/program_variables.h"
#include "core/text_utilities.h"
#include "graphics_tables/canvas.h"
#include "graphics_tables/pattern.h"
#include "graphics_tables/pattern_file.h"
#include "graphics_tables/pattern_xml.h"

namespace {
std::unique_ptr<TPatternList> global_patterns;
std::uint32_t screen_pixels_per_inch = 96;
}  // namespace

std::uint32_t Screen_Pixels_Per_Inch() { return screen_pixels_per_inch; }
void Set_Screen_Pixels_Per_Inch(std::uint32_t pixels_per_inch) {
  // Zero is ignored and the former value kept, since a zero resolution would give tiles of no
  // size.
  if (pixels_per_inch > 0) screen_pixels_per_inch = pixels_per_inch;
}

// Constructor and destructor are defined here because the header only declares TPattern, and
// destroying the unique_ptr elements needs the complete type.
TPatternList::TPatternList() = default;
TPatternList::~TPatternList() = default;

void TPatternList::SetItem(std::int32_t index, std::unique_ptr<TPattern> pattern) {
  m_patterns.at(static_cast<std::size_t>(index)) = std::move(pattern);
}

std::int32_t TPatternList::Add(std::unique_ptr<TPattern> pattern) {
  m_patterns.push_back(std::move(pattern));
  return Count() - 1;
}

void TPatternList::Clear() { m_patterns.clear(); }

void TPatternList::PadPatterns(std::int32_t Index) {
  while (Count() <= Index) Add(std::make_unique<TPattern>());
}

void TPatternList::CopyPatternFrom(const TPatternList& pSrc, std::int32_t iSrc, std::int32_t iDst) {
  pugi::xml_document scratch;
  pugi::xml_node node = scratch.append_child("PATTERN");
  // The source is written out before the target is cleared, so copying a pattern onto itself does
  // not lose its elements.
  pSrc.GetItem(iSrc)->Save(node);
  TPattern* target = GetItem(iDst);
  target->Clear();
  target->Load(node);
}

std::int32_t TPatternList::LoadFromFile(const std::string& aFilename) {
  // Opening comes before Clear, so an exception here leaves the present patterns in place.
  // Filename changes only after the last pattern has loaded.
  const std::unique_ptr<TPatternXML> xml = TPatternXML::CreateFromFile(aFilename);
  Clear();
  const int count = xml->Root_Child_Count();
  for (int i = 0; i < count; ++i) Add(xml->Load(i));
  Filename = aFilename;
  return Count();
}

bool TPatternList::SaveToFile(const std::string& aFilename) {
  TPatternXML xml;
  for (std::int32_t i = 0; i < Count(); ++i) xml.Save(i, *GetItem(i));
  xml.SaveToFile(aFilename);
  Filename = aFilename;
  return true;
}

namespace {

// One older record scaled into the design square (see ImportPatternFile).
std::unique_ptr<TPattern> Convert_Old_Pattern(const pattern_type& record) {
  auto pattern = std::make_unique<TPattern>();
  const int segments = std::min<int>(record.total_segments, Old_Pattern_Segments);
  // The bounds start at 0, so the origin always counts: x values from 5 to 10 give a width of 10,
  // and the gap of 5 on the left is kept.
  int least_x = 0, largest_x = 0, least_y = 0, largest_y = 0;
  for (int i = 0; i < segments; ++i) {
    const auto& s = record.segment[static_cast<std::size_t>(i)];
    least_x = std::min({least_x, static_cast<int>(s.x1), static_cast<int>(s.x2)});
    largest_x = std::max({largest_x, static_cast<int>(s.x1), static_cast<int>(s.x2)});
    least_y = std::min({least_y, static_cast<int>(s.y1), static_cast<int>(s.y2)});
    largest_y = std::max({largest_y, static_cast<int>(s.y1), static_cast<int>(s.y2)});
  }
  const int width = largest_x - least_x, height = largest_y - least_y;
  auto convert = [&](int x, int y) {
    int X = x - least_x, Y = y - least_y;
    // Each axis shrinks on its own, and only when its extent exceeds 15; smaller patterns are not
    // enlarged. With width 30, x = 20 becomes 10, then 1000 design units.
    if (width > 15) X = MulDiv(X, 15, width);
    if (height > 15) Y = MulDiv(Y, 15, height);
    return TPoint{X * 100, Y * 100};
  };
  for (int i = 0; i < segments; ++i) {
    const auto& s = record.segment[static_cast<std::size_t>(i)];
    const TPoint a = convert(s.x1, s.y1), b = convert(s.x2, s.y2);
    // A segment without length becomes a solid dot 40 units across: at (500, 500) its corners are
    // (480, 520) and (520, 480). The test uses the record's own coordinates, so a segment that
    // scaling shrinks to a point stays a line.
    if (s.x1 == s.x2 && s.y1 == s.y2) {
      auto dot = std::make_unique<TPatCircle>(pattern.get());
      dot->FillStyle = bsSolid;
      dot->AddPoint({a.X - 20, a.Y + 20});
      dot->AddPoint({a.X + 20, a.Y - 20});
      pattern->Add(std::move(dot));
    } else {
      auto line = std::make_unique<TPatLine>(pattern.get());
      line->AddPoint(a);
      line->AddPoint(b);
      pattern->Add(std::move(line));
    }
  }
  return pattern;
}

}  // namespace

bool TPatternList::ImportPatternFile(const std::string& oldfn) {
  std::error_code error;
  if (!std::filesystem::exists(oldfn, error)) return false;
  pattern_object old_file(oldfn);
  Clear();
  // Fills index 0 so that record k lands at index k.
  Add(std::make_unique<TPattern>());
  for (int k = 1; k <= Old_Pattern_Last; ++k) {
    // A library of exactly 1000 records has no record 1000: that pattern is
    // left empty rather than failing the whole import.
    if (k >= old_file.Record_Count()) {
      Add(std::make_unique<TPattern>());
      continue;
    }
    old_file.Load(k);
    Add(Convert_Old_Pattern(old_file.pat));
  }
  return true;
}

void TPatternList::Draw_Pattern(TOvCanvas& aCanvas, const pattern_rec& Pattern, const TRect& aRect, bool Border,
                                bool Clip, std::uint32_t HDpi, std::uint32_t VDpi) {
  if (Clip) aCanvas.IntersectClipRect(aRect);
  // Thickness has two uses: its sign decides whether the background is painted, and its value
  // becomes the line factor below.
  if (Pattern.Thickness >= 0) {
    aCanvas.Brush = {Pattern.Background, bsSolid};
    aCanvas.FillRect(aRect);
  }
  if (Border) {
    aCanvas.Pen = {Pattern.Foreground, 0, psSolid};
    // With a clear brush the rectangle draws its outline only and leaves the background visible.
    aCanvas.Brush.Style = bsClear;
    aCanvas.Rectangle(aRect);
  }
  // Negative numbers name no pattern, like numbers beyond the library.
  if (Pattern.Number >= 0 && Pattern.Number < Count() && !GetItem(Pattern.Number)->Empty()) {
    TPattern& pattern = *GetItem(Pattern.Number);
    // The pattern is shared by all draws from this list, so its former canvas is put back
    // afterwards and no pointer to aCanvas stays behind.
    TOvCanvas* const previous_canvas = pattern.Canvas;
    pattern.Canvas = &aCanvas;
    pattern.Foreground = Pattern.Foreground;
    pattern.LineFactor = Pattern.Thickness;
    const double sx = HDpi * Pattern.Size * 0.1;
    const double sy = VDpi * Pattern.Size * 0.1;
    // At 96 dpi and Size 1, sx is 9.6, so a pattern 1500 units wide gives 1500 x 9.6 / 500 = 28.8,
    // rounded to 29 pixels.
    const auto w = static_cast<std::int32_t>(std::nearbyint(pattern.Size.X * sx / 500));
    const auto h = static_cast<std::int32_t>(std::nearbyint(pattern.Size.Y * sy / 500));
    // A step of 0 would keep the loops from ever ending, so a tile that rounds to nothing is not
    // drawn.
    if (w > 0 && h > 0) {
      // Tiles start while inside aRect, so the last ones can reach past its right and bottom edges
      // unless Clip is set: 30-pixel tiles over a width of 100 end at 120.
      for (std::int32_t top = aRect.Top; top < aRect.Bottom; top += h)
        for (std::int32_t left = aRect.Left; left < aRect.Right; left += w)
          pattern.Draw({left, top, w, top + h}, false);
    }
    pattern.Canvas = previous_canvas;
  }
  if (Clip) aCanvas.RemoveClip();
}

void TPatternList::Draw_Pattern(TOvCanvas& aCanvas, const pattern_rec& Pattern, const TRect& aRect, bool Border,
                                bool Clip) {
  Draw_Pattern(aCanvas, Pattern, aRect, Border, Clip, Screen_Pixels_Per_Inch(), Screen_Pixels_Per_Inch());
}

void Import_Pattern_Range(TPatternList& library, std::int32_t first, std::int32_t last, const std::string& file_name,
                          std::int32_t destination) {
  const std::string extension = std::filesystem::path(file_name).extension().string();
  const bool new_format = Texts_Equal(extension, ".OvPat", false);
  if (!new_format && !Texts_Equal(extension, ".pat", false)) throw EOvError("Invalid pattern file - " + file_name);
  // Copying from a file that is not there would blank the target patterns.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_name, error))
    throw EOvError(Format_Text("Pattern file [%s] is does not exist.", file_name));
  TPatternList source;
  if (new_format) {
    source.LoadFromFile(file_name);
  } else {
    source.ImportPatternFile(file_name);
  }
  // A range that makes no sense copies nothing and raises no error.
  if (first < 0 || last < first || destination < 0) return;
  // Both lists are padded first because GetItem throws beyond the end. With first 3, last 5 and
  // destination 10, the library is padded to index 12 and the source to 5; source numbers past its
  // end blank their targets.
  library.PadPatterns(last + destination - first);
  source.PadPatterns(last);
  for (std::int32_t k = 0; k <= last - first; ++k) library.CopyPatternFrom(source, first + k, destination + k);
}

TPatternList& Global_Pattern_List() {
  if (!global_patterns) {
    const std::string file_name = GetVarString("SYS", "PATTERN_TABLE", "");
    std::error_code error;
    if (file_name.empty() || !std::filesystem::is_regular_file(file_name, error))
      throw EOvError(Format_Text("Pattern file [%s] is missing.", file_name));
    // Loading into a local list keeps the shared pointer null if the load throws, so the next call
    // tries again.
    auto patterns = std::make_unique<TPatternList>();
    patterns->LoadFromFile(file_name);
    global_patterns = std::move(patterns);
  }
  return *global_patterns;
}

void Free_Global_Pattern_List() { global_patterns.reset(); }

void Draw_Pattern_In_Rect(TOvCanvas& Canvas, const pattern_rec& Pattern, std::int32_t Left, std::int32_t Top,
                          std::int32_t Right, std::int32_t Bottom, bool Border, bool Clip) {
  // The first call may load the library, so drawing can raise the missing-file error.
  Global_Pattern_List().Draw_Pattern(Canvas, Pattern, {Left, Top, Right, Bottom}, Border, Clip);
}
