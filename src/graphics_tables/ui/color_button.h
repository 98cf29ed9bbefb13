#pragma once

#include <QWidget>

#include <functional>

#include "core/records.h"
#include "graphics_tables/color_helpers.h"

// The colour-picking button of the option forms: a rounded swatch of the
// colour beside a drop-arrow box; a click opens the colour dialog (fully
// expanded, any colour) at the current colour.
class TovColorButton : public QWidget {
  Q_OBJECT
 public:
  explicit TovColorButton(QWidget* parent = nullptr);

  TColor Color() const { return FColor; }
  // A different colour is stored, OnChange told and the button repainted;
  // the same colour does nothing.
  void Set_Color(TColor Value);
  TColor BackgroundColor() const { return FBackgroundColor; }
  void Set_BackgroundColor(TColor Value);
  // The colour dialog's custom colours; a form may load and save them
  // around the dialog (OnBeforeDisplay, OnAfterDisplay).
  TCustomColors& CustomColors() { return FCustomColors; }

  std::function<void()> OnChange;
  std::function<void()> OnBeforeDisplay;
  std::function<void()> OnAfterDisplay;

  // OnBeforeDisplay, the colour dialog (on OK the colour is set), then
  // OnAfterDisplay whatever the user chose.
  void Click();

  QSize sizeHint() const override { return QSize(60, 22); }
  // Without a minimum a crowded layout squeezes the button to nothing and the
  // colour can no longer be seen or clicked.
  QSize minimumSizeHint() const override { return QSize(36, 20); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TColor FColor = 16711680;  // blue
  TColor FBackgroundColor = 0xF0FBFF;  // cream
  TCustomColors FCustomColors{};
};
