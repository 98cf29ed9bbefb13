/*
 * Turns a list of image file names into a slide show, an AVI video, or an animated GIF with an
 * HTML page. The row tool collects the names while its base class runs over the datasheet, then
 * hands them to a window callback installed from outside. The two writers are free functions that
 * accept such a list. Both take their frame size from the first picture they load, look at the
 * cancel flag before each later picture, and turn a standard exception into an error message and a
 * false result.
 */
#include "calculators/picture_show.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>

#include "core/avi_generator.h"
#include "platform/errors/ov_error.h"
#include "core/markup_text.h"
#include "core/safe_save.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/raster_functions.h"

namespace fs = std::filesystem;

namespace {

// Null until Set_PicShow_Window is called; Finalize then falls back to a line in the log.
TPicShow_Window installed_window = nullptr;
// Registered during static initialisation. The probe reads the pointer when it is asked, so a
// window installed later is still seen.
const bool picshow_slot = Register_Window_Slot("Picture show", [] { return installed_window != nullptr; });

// The error_code overload keeps a bad path from throwing; a folder or an unreachable file simply
// counts as missing.
bool file_exists(const std::string& name) {
  std::error_code error;
  return !name.empty() && fs::is_regular_file(fs::path(name), error);
}

// A picture brought to the frame size (the resize interpolates).
bool fit_frame(TOvGraphic& picture, std::int32_t width, std::int32_t height) {
  // A picture already at the size is left alone, so its pixels are not resampled.
  if (picture.Width() == width && picture.Height() == height) return true;
  return Resize_Graphic_In_Place(picture, width, height, rfBilinear);
}

// The name as HTML text in plain ASCII: markup characters and every code
// point above 127 as a numeric character reference.
std::string html_text(const std::string& text) {
  return Markup_Text(text, {.Controls = TMarkupForm::TControls::Kept, .Ascii_Only = true});
}

}  // namespace

void Set_PicShow_Window(TPicShow_Window window) { installed_window = window; }

TGU_PicShow::TGU_PicShow(TOvCommandType command, TSuperGrid& datasheet, std::int32_t file_column)
    : TDataGator(command, false, datasheet), m_file_column(file_column) {}

bool TGU_PicShow::Process() {
  // A second run starts a new list instead of adding to the last one.
  m_files.clear();
  if (!DefCol(File_Name, m_file_column, true)) return false;
  if (!TDataGator::Process()) return false;
  Finalize();
  return true;
}

// Empty cells are skipped, so the list can be shorter than the rows processed. Whether a file
// exists is not asked here; the writers check that themselves.
void TGU_PicShow::Process_Row() {
  std::string name = File_Name.Value;
  if (name.empty()) return;
  // Plain concatenation: the separator between folder and name has to come from Output_Path.
  if (!fs::path(name).is_absolute()) name = Output_Path + name;
  m_files.push_back(name);
}

void TGU_PicShow::Finalize() {
  TDataGator::Finalize();
  // After List_Only the names stay available through File_List.
  if (!m_show) return;
  if (installed_window) {
    // The callback receives a reference to the member, which the next Process clears, so a window
    // that plays on after returning needs its own copy.
    installed_window(m_files);
    return;
  }
  Zardoz_Show_Line("Picture show of " + std::to_string(m_files.size()) +
                   " image(s): shown in the program's window only.");
}

void PicShow_Frame_Size(std::int32_t width, std::int32_t height, std::int32_t& frame_width,
                        std::int32_t& frame_height) {
  // 642 leaves remainder 2 and becomes 642 - 2 + 4 = 644; a multiple of 4 must bypass the sum,
  // which would add 4 to it.
  frame_width = width % 4 == 0 ? width : width - width % 4 + 4;
  frame_height = height % 4 == 0 ? height : height - height % 4 + 4;
}

bool Write_PicShow_AVI(const std::vector<std::string>& files, const std::string& avi_file,
                       std::int32_t frames_per_second) {
  if (files.empty()) {
    Zardoz_Error("No images were found.");
    return false;
  }
  Zardoz_Show_Line("Creating AVI: " + avi_file);
  // started decides the clean-up at the end: while it is false, as when the first picture is
  // missing or unreadable, an earlier file of the same name is left untouched.
  bool written = false, cancelled = false, started = false;
  try {
    if (!file_exists(files.front())) {
      Zardoz_Error("Unable to locate " + files.front());
      return false;
    }
    std::unique_ptr<TOvGraphic> first = Load_Graphic_File(files.front());
    if (!first) return false;  // the loader has said why
    std::int32_t width = 0, height = 0;
    PicShow_Frame_Size(first->Width(), first->Height(), width, height);
    if (!fit_frame(*first, width, height)) return false;
    // Lives inside the try block, so an exception destroys the generator before the clean-up below
    // removes the file.
    TAVIGenerator avi(avi_file);
    started = true;
    TBitmapInfoHeader header;
    std::vector<unsigned char> bits = AVI_Frame_Bits(*first, header);
    // A cancelled compression choice leaves no stream, and Close then no file.
    if (!avi.InitEngine(frames_per_second, header, false)) {
      avi.Close();
      return false;
    }
    avi.AddFrame(bits.data(), bits.size());
    for (std::size_t k = 1; k < files.size() && !cancelled; ++k) {
      Zardoz_Progress(static_cast<double>(k), static_cast<double>(files.size()));
      if (Zardoz_Cancelled) {
        // Leaving by break rather than return lets the file be closed below before it is removed.
        cancelled = true;
        break;
      }
      if (!file_exists(files[k])) continue;
      Zardoz_Show_Line(files[k]);
      std::unique_ptr<TOvGraphic> frame = Load_Graphic_File(files[k]);
      if (!frame || !fit_frame(*frame, width, height)) continue;
      // Filled by the call but not passed on: the stream keeps the header of the first frame,
      // which is why each frame must be fitted to that size first.
      TBitmapInfoHeader frame_header;
      bits = AVI_Frame_Bits(*frame, frame_header);
      avi.AddFrame(bits.data(), bits.size());
    }
    avi.Close();
    written = !cancelled;
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
  }
  if (started && !written) {
    // Half a show is not the video that was asked for.
    std::error_code error;
    // A removal that fails is ignored; the result is false either way.
    fs::remove(fs::path(avi_file), error);
  }
  if (cancelled) Zardoz_Show_Aborted();
  return written;
}

bool Write_PicShow_GIF(const std::vector<std::string>& files, const std::string& gif_file, std::int32_t speed,
                       TPicShowGif& result) {
  // Clears what an earlier run left. After a failure the size may already be filled in, so the
  // fields count only when the result is true.
  result = TPicShowGif();
  std::size_t first = 0;
  while (first < files.size() && !file_exists(files[first])) Zardoz_Show_Line(files[first++] + " can't be found!");
  if (first == files.size()) {
    Zardoz_Error("No images were found.");
    return false;
  }
  try {
    // The frames are held in memory and saved in one call, so cancelling during loading writes no
    // file.
    std::vector<TOvGraphic> frames;
    std::unique_ptr<TOvGraphic> picture = Load_Graphic_File(files[first]);
    if (!picture) return false;  // the loader has said why
    // The size is taken as it is, without the rounding to multiples of 4 used for video.
    result.Width = picture->Width();
    result.Height = picture->Height();
    frames.push_back(std::move(*picture));
    for (std::size_t k = first + 1; k < files.size(); ++k) {
      Zardoz_Progress(static_cast<double>(k), static_cast<double>(files.size()));
      if (Zardoz_Cancelled) {
        Zardoz_Show_Aborted();
        return false;
      }
      if (!file_exists(files[k])) continue;
      Zardoz_Show_Line(files[k]);
      picture = Load_Graphic_File(files[k]);
      // A frame larger than the first would spill outside the GIF's screen.
      if (!picture || !fit_frame(*picture, result.Width, result.Height)) continue;
      frames.push_back(std::move(*picture));
    }
    // A speed of 12 gives 120 milliseconds per frame; a negative speed is raised to 0.
    if (!Save_Multipage_Graphic_File(gif_file, frames, tcLZW, std::max(0, speed * 10), true)) {
      Zardoz_Error("Unable to write " + gif_file);
      return false;
    }
    // Counts the frames saved, not the names given: five names with one missing file give 4.
    result.Frames = static_cast<std::int32_t>(frames.size());
    result.Page_File = gif_file + ".htm";
    Save_File_Safely(result.Page_File, PicShow_Page_Text(gif_file, result.Width, result.Height));
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
    return false;
  }
  return true;
}

std::string PicShow_Page_Text(const std::string& gif_file, std::int32_t width, std::int32_t height) {
  const std::string name = html_text(gif_file);
  // The page lies beside the GIF, so the image is found by its bare name
  // wherever the two are moved together.
  const std::string source = html_text(fs::path(gif_file).filename().string());
  std::string page;
  // The literals are wrapped in std::string because a braced list in a range-for needs one element
  // type, and the joined lines are strings already.
  for (const std::string& line :
       {std::string("<html>"), std::string("<head>"),
        std::string("<meta http-equiv=\"Content-Language\" content=\"en-us\">"),
        std::string("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"),
        "<title>" + name + "</title>", std::string("</head>"), std::string("<body>"), "<p>" + name + "</p>",
        "<p><img border=\"0\" src=\"" + source + "\" width=\"" + std::to_string(width) + "\" height=\"" +
            std::to_string(height) + "\"></p>",
        std::string("</body>"), std::string("</html>")})
    page += line + "\r\n";
  return page;
}
