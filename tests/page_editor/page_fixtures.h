#pragma once

#include <QImage>
#include <QRect>

#include <memory>
#include <string>

#include "core/message_boxes.h"
#include "page_editor/page.h"
#include "page_editor/page_settings.h"
#include "page_editor/page_shapes.h"

namespace page_test {

// The extent of the pixels that are not white.
inline QRect Inked(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
  return box;
}

// A page of 96 dots per inch without a window; the editor's settings start
// from their defaults (a letter page at 300 dpi) for every test.
struct DefaultSettings {
  DefaultSettings() { page_editor::Editor_Settings() = page_editor::TEditorSettings{}; }
};

struct PageFixture : DefaultSettings {
  page_editor::TOVPage page{nullptr, 96, 96};

  void add_layer(const std::string& name, int id, bool checked = true) {
    page.Layers.Entries.push_back({name, id, checked});
  }
  page_editor::TOVRectangle* add_rect(int layer, const TRect& r) {
    auto object = std::make_unique<page_editor::TOVRectangle>(&page, page_editor::gtRectangle, layer);
    object->SetRect(r);
    return static_cast<page_editor::TOVRectangle*>(page.AddObject(std::move(object)));
  }
  template <class Kind>
  Kind* add_line(page_editor::TOVGType kind, int layer, std::initializer_list<TPoint> points) {
    auto object = std::make_unique<Kind>(&page, kind, layer);
    for (const TPoint& p : points) object->AddPoint(p.X, p.Y);
    return static_cast<Kind*>(page.AddObject(std::move(object)));
  }
};

// Answers every message box with a fixed answer and counts the questions.
class AnsweringFace : public IMessageFace {
 public:
  explicit AnsweringFace(TMessageAnswer answer) : m_answer(answer) { Set_Message_Face(this); }
  ~AnsweringFace() override { Set_Message_Face(nullptr); }
  TMessageAnswer Show(const TMessageRequest& request) override {
    ++count;
    last_text = request.text;
    if (request.kind == TMessageKind::Error) return TMessageAnswer::Ok;
    return m_answer;
  }
  int count = 0;
  std::string last_text;

 private:
  TMessageAnswer m_answer;
};

}  // namespace page_test

namespace page_test {

// Makes the program's plot documents from the symbol table, as the program
// does, until Stop_Plot_Documents.
void Use_Plot_Documents(const std::string& symbol_table);
void Stop_Plot_Documents();

// A 2D plot file of width x height units from (0, 0): its left half filled
// red, its right half yellow. Whether it was written.
bool Write_Two_Colour_Plot(const std::string& file_name, const std::string& symbol_table, double width,
                           double height);
// A map of 800 x 400 units from (0, 0) filled green, with its own colour
// legend from x 850 to 1000: four bands of 25 from 0 (blue) to 100 (red).
bool Write_Map_With_Legend(const std::string& file_name, const std::string& symbol_table);

}  // namespace page_test
