#pragma once

// What a form that hosts a frame forwards to it: its close question, its
// activation and size changes, and the edit commands of its own menu.
enum TEditCommand { ecDelete, ecCut, ecCopy, ecPaste, ecSelectAll };

class IFrameEvents {
 public:
  virtual ~IFrameEvents() = default;
  virtual void FrmClose() = 0;
  virtual void FrmCloseQuery(bool& CanClose) = 0;
  virtual void FrmActivate() = 0;
  virtual void FrmResized() = 0;
  virtual void FrmEdit(TEditCommand command) = 0;
};
