#pragma once

// What the options form tells the frames on its pages (the report text
// frame, the viewer frames, the report grid, the option tree). A frame is
// found as the first child of a page that implements this interface.

enum TEditCommand { ecDelete, ecCut, ecCopy, ecPaste, ecSelectAll };

class IFrameEvents {
 public:
  virtual ~IFrameEvents() = default;
  // The form is closing.
  virtual void FrmClose() = 0;
  // May the form close? A frame that refuses keeps the form open.
  virtual void FrmCloseQuery(bool& can_close) = 0;
  // The frame's page became the active page.
  virtual void FrmActivate() = 0;
  // The space around the frame changed.
  virtual void FrmResized() = 0;
  // An edit action of the form (Delete, Cut, Copy, Paste, Select All).
  virtual void FrmEdit(TEditCommand command) = 0;
};
