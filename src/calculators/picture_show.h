#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datasheet/data_gator.h"

// The picture show: a datasheet column of image file names played as a slide
// show, and the same list written as an AVI video or as an animated GIF with
// a small page that shows it.

// The window that plays the list (installed by the window layer). Without
// one the list is only counted in the run log.
using TPicShow_Window = void (*)(const std::vector<std::string>& files);
void Set_PicShow_Window(TPicShow_Window window);

// The row tool: each switched-on row's file name in File_Column, in row
// order. A relative name is taken in the project folder. Finalize shows the
// list in the picture-show window.
class TGU_PicShow : public TDataGator {
 public:
  TGU_PicShow(TOvCommandType command, TSuperGrid& datasheet, std::int32_t file_column);
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
  const std::vector<std::string>& File_List() const { return m_files; }
  // Only the list is made: Finalize shows no window (the video and GIF
  // commands of a script write the list's pictures instead).
  void List_Only() { m_show = false; }

 private:
  TGatorString File_Name;
  std::int32_t m_file_column;
  bool m_show = true;
  std::vector<std::string> m_files;
};

// The size every frame of a video takes from the first picture: a side that
// is not a multiple of 4 is rounded up to the next one (641 x 480 gives
// 644 x 480), as video frames need.
void PicShow_Frame_Size(std::int32_t width, std::int32_t height, std::int32_t& frame_width,
                        std::int32_t& frame_height);

// Writes the existing pictures of the list as the frames of an AVI video at
// the rate given. The first picture must exist and read ("Unable to locate
// <name>"); later ones that do not are skipped. Every frame is resized to the
// first picture's frame size. False after saying why; the compression dialog
// cancelled also gives false and leaves no file.
bool Write_PicShow_AVI(const std::vector<std::string>& files, const std::string& avi_file,
                       std::int32_t frames_per_second);

// What an animated GIF run made.
struct TPicShowGif {
  std::string Page_File;  // the GIF file name followed by ".htm"
  std::int32_t Width = 0, Height = 0;
  std::int32_t Frames = 0;
};

// Writes the existing pictures of the list as an endlessly looping animated
// GIF, each frame shown speed * 10 milliseconds, sized by the first picture
// that exists (later pictures of another size are fitted to it), and the page
// beside it. Files that do not exist are named in the progress window ("
// can't be found!"); none at all is the error "No images were found.".
bool Write_PicShow_GIF(const std::vector<std::string>& files, const std::string& gif_file, std::int32_t speed,
                       TPicShowGif& result);

// The page that shows the GIF: html, head with the language and content-type
// meta lines and the GIF's name as the title, body with the name and the
// image at the given size. Names are written as HTML text: markup characters
// and anything outside ASCII become character references, so the page's
// declared code page holds for every name.
std::string PicShow_Page_Text(const std::string& gif_file, std::int32_t width, std::int32_t height);
