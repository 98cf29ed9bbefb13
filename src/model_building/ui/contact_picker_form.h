#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <string>

#include "core/records.h"
#include "model_building/contact_picker/pick_kinds.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QToolButton;
struct TPicker_Session;
class TPickerForm;

// The picture of the section in the picker window: the logs over the picks,
// clicked to pick and dragged to zoom.
class TPickerImage : public QWidget {
  Q_OBJECT
 public:
  explicit TPickerImage(TPickerForm& form);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  TPickerForm& m_form;
};

// How to close the stratigraphic picker: discard, save, or adjust the
// contacts and save.
class TClosePickerForm : public QDialog {
  Q_OBJECT
 public:
  // before_editing: asked before the stratigraphy table is edited.
  TClosePickerForm(QWidget* parent, bool before_editing);
  QRadioButton* DiscardRb;
  QRadioButton* SaveRb;
  QRadioButton* AdjustRb;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  TCloseType close_type = ovctCancel;

 protected:
  void done(int result) override;
};

// The contact picker window: strip logs of the picked boreholes side by
// side, clicked to pick contacts or intervals into the grid below, which
// the pick kind draws under the logs and writes back into the database.
// Unsaved picks are never dropped without the user's answer.
class TPickerForm : public QDialog {
  Q_OBJECT
  friend class TPickerImage;

 public:
  TPickerForm(TPicker_Session& session, QWidget* parent = nullptr);
  ~TPickerForm() override;

  // --- Controls ---
  QTabWidget* PageControl;
  QPushButton* HelpButton;
  QPushButton* ExitButton;
  QPushButton* StratButton;
  QPushButton* AdjustButton;
  QPushButton* ZoomButton;
  QPushButton* RedrawButton;
  QComboBox* ZoomCmb;
  QLineEdit* VEEd;
  QRadioButton* AxisRb;
  QRadioButton* EdgeRb;
  QLineEdit* edtDecimals;
  QScrollArea* ImageScroll;
  TPickerImage* Image;
  QLabel* StatusDepth;   // status panel 0
  QLabel* StatusPrompt;  // status panel 1
  QGroupBox* LegendGroup;
  QListWidget* CheckList;
  QSplitter* Splitter;
  QToolButton* EditMenuButton;
  QToolButton* RowsMenuButton;
  QToolButton* ColumnsMenuButton;
  QTableWidget* Grid;
  QMenu* GridPopup;
  QAction *CutAction, *CopyAction, *PasteAction, *DeleteAction, *CutAllAction, *CopyAllAction;
  QAction *InsertRowsAction, *DeleteRowsAction, *EnlargeAction, *ReduceAction;

  // --- State ---
  double XZoom = 1, YZoom = 1;
  double x_scale = 1, y_scale = 1;
  double x_range = 0, y_range = 0;
  int x_pixels = 0, y_pixels = 0;
  QImage Bitmap;
  Rectangle_Type header_rect{0, 0, 0, 0};
  int CurrentMode = 1;  // 1 pick, 2 zoom armed, 3 zoom band being dragged
  std::string caption_prefix;
  bool Modified = false;
  double VertExag = 1;
  bool hang_from_kb = false;
  TPikKind& PikKind;

  // The questions the window asks; tests answer them.
  std::function<TCloseType(bool before_editing)> Ask_Close_Options;
  std::function<bool(int& first, int& count)> Ask_Insert_Rows;
  std::function<bool(int& first, int& last)> Ask_Row_Range;

  // Section coordinates of a pixel of the image, and back.
  double x_world(double px) const;
  double y_world(double py) const;
  int x_local(double x) const;
  int y_local(double y) const;

  // A click of the image in pick mode.
  void Pick_At(QPoint pixel);
  void Apply_Zoom_Text(const QString& text);
  void Apply_Exaggeration();
  void Redraw();
  // The picks that the grid holds, saved with the close type; false (the
  // reason said) when the database refused them.
  bool Save(TCloseType close_type);
  int Decimals() const;
  // The grid's cells as tab-separated lines ended by CR LF.
  QString Selection_Text() const;
  void Paste_Text(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TPicker_Session& m_session;
  bool m_initialised = false;
  bool m_close_approved = false;
  int m_plotting = 0;
  bool m_redraw_pending = false;
  bool m_filling = false;
  bool m_has_marker = false;
  QPoint m_marker;
  QRect ZoomRect;
  QAction* m_rows_tool = nullptr;
  bool m_limit_reported = false;

  void build();
  void build_grid_menus();
  void show_picker();
  void fit_view();
  void size_view();
  void draw_view();
  bool can_close();
  void stratigraphy_clicked();
  void legend_clicked(QListWidgetItem* item);
  void grid_to_table();
  void table_to_grid();
  void grid_cell_changed(int row, int column);
  void copy_cells();
  void cut_cells();
  void paste_cells();
  void delete_cells();
  void insert_rows();
  void delete_rows();
  void select_all_cells();
  void renumber_rows();
  void zoom_band_done();
};

// Makes the picker window the one the contact picker shows.
void Install_Contact_Picker_Window();
