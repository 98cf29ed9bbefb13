#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "page_editor/page.h"
#include "page_editor/page_stream.h"

// A page script describes page objects line by line after a
// "BEGIN_OVR_SCRIPT" header; the editor builds them one at a time and puts
// them on its page. Later object lines use the drawing state (unit, pen,
// fill, font) that earlier lines set.
namespace page_editor {

class TOVLine;
class TOVTextBlock;

// A raster (gtRaster) or 2D plot (gtScenaro) object showing the file over
// the rectangle (inch100), linked or embedded, with its equal-scale
// setting; null when the file cannot be taken (the reason is shown).
std::unique_ptr<TOVGObject> Create_File_Object(TOVPage* page, std::int32_t kind, std::int32_t layer_id,
                                               const std::string& file_name, const TRect& rect, bool embedded,
                                               bool equal_scale);

enum TPolymode : std::uint8_t { pmOff, pmLine, pmGon };
enum TTextMode : std::uint8_t { tmOff, tmText };

class TOVRScripter {
 public:
  // Objects are built for `page` in the layer `layer_id`.
  TOVRScripter(TOVPage* page, std::int32_t layer_id);
  ~TOVRScripter();
  TOVRScripter(const TOVRScripter&) = delete;
  TOVRScripter& operator=(const TOVRScripter&) = delete;

  std::vector<std::string> Lines;
  TOVPage* Parent;
  // The next line to read, from 0.
  std::int32_t index = 0;
  std::int32_t LayerID;
  TPolymode polymode = pmOff;
  TOVUnits units = uInch;
  TOvPen pen{clBlack, 0, psSolid};
  TOvBrush brush{clWhite, bsClear};
  // 0 stock fill from the brush, 1 pattern fill, anything else none.
  std::int32_t filltype = 3;
  std::int32_t patindex = 1;
  double patdensity = 3.0;
  std::int32_t patlnwd = 0;
  TColor patfore = 16711680;
  TColor patback = 65535;
  TOVFont font{"Arial", 12, 0, clBlack};
  std::int32_t font_angle = 0;
  TTextMode textmode = tmOff;
  std::vector<std::string> blocktext;

  // Reads the file's lines and passes over the first line that is neither
  // empty nor a comment; true when that line is the header.
  bool Load(const std::string& file_name);
  // The same from lines in memory.
  bool Load_Lines(std::vector<std::string> lines);
  // The next object the script completes (not selected, handles updated);
  // null at the end. Every faulty line is shown as a warning and skipped.
  std::unique_ptr<TOVGObject> GetNextObject();

 private:
  struct TLine;
  std::unique_ptr<TOVGObject> Run_Line(const std::string& keyword, const std::vector<std::string>& args,
                                       std::int32_t line_number, bool& ended);
  // Each kind of line: true, or an object (null when none is made yet),
  // when the line was of that kind; a faulty line is shown as a warning.
  bool Run_Setting(TLine& line);
  std::optional<std::unique_ptr<TOVGObject>> Run_Figure(TLine& line);
  std::optional<std::unique_ptr<TOVGObject>> Run_Text_Block(TLine& line);
  std::unique_ptr<TOVGObject> Run_Poly(TLine& line);
  std::unique_ptr<TOVGObject> Invalid(const TLine& line) const;
  std::unique_ptr<TOVGObject> Rect_Object(std::int32_t kind, const TRect& rect) const;
  void Apply_Fill(TOVGObject& object) const;
  std::unique_ptr<TOVGObject> Finish(std::unique_ptr<TOVGObject> object) const;
  std::unique_ptr<TOVLine> m_poly;
  std::unique_ptr<TOVTextBlock> m_textblock;
  bool m_ended = false;
};

}  // namespace page_editor
