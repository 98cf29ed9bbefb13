#pragma once

#include <QDialog>
#include <QWidget>

#include <array>
#include <memory>
#include <string>

#include "diagrams/graph_data.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TovColorButton;

// The editor of one kind of time-series graph's options: data points,
// horizontal axis, vertical axis, border and dimensions, on pages with
// their tabs on the left. The pictures (symbol, patterns, line types) and
// the pop-up choices change the options at once; the other controls are
// copied into them by Save, which also writes the options file.
class TGraphDat_Edit_Frame : public QWidget {
  Q_OBJECT

 public:
  explicit TGraphDat_Edit_Frame(QWidget* parent = nullptr);

  // Set before Initialize; not owned.
  TGraphDat* GraphDat = nullptr;

  QTabWidget* Pages = nullptr;
  // Data points.
  QCheckBox* Symbol_Plot = nullptr;
  QPushButton* Symbol_Picture = nullptr;
  QDoubleSpinBox* Symbol_Size = nullptr;
  QSpinBox* Symbol_Thickness = nullptr;
  QCheckBox* Connect_Points = nullptr;
  QPushButton* Curve_Picture = nullptr;
  QCheckBox* Fill = nullptr;
  QPushButton* Fill_Picture = nullptr;
  QSpinBox* Fill_Opacity = nullptr;
  QCheckBox* Vbars_Plot = nullptr;
  QPushButton* VBar_Picture = nullptr;
  QSpinBox* VBar_Opacity = nullptr;
  // Horizontal axis.
  QLineEdit* X_Title = nullptr;
  QCheckBox* X_Title_Top = nullptr;
  QCheckBox* X_Title_Base = nullptr;
  QDoubleSpinBox* X_Title_Size = nullptr;
  QComboBox* X_Month_Format = nullptr;
  QComboBox* X_Year_Format = nullptr;
  QComboBox* X_Label_Angle = nullptr;
  QCheckBox* X_Label_Top = nullptr;
  QCheckBox* X_Label_Base = nullptr;
  QDoubleSpinBox* X_Label_Size = nullptr;
  QCheckBox* X_Dividers_Plot = nullptr;
  QPushButton* X_Dividers_Picture = nullptr;
  // Vertical axis.
  QLineEdit* Y_Title = nullptr;
  QDoubleSpinBox* Y_Title_Size = nullptr;
  TovColorButton* Y_Title_Color = nullptr;
  QCheckBox* Y_Title_Left = nullptr;
  QCheckBox* Y_Title_Right = nullptr;
  QRadioButton* Y_Title_Horizontal = nullptr;
  QRadioButton* Y_Title_Vertical = nullptr;
  QCheckBox* Y_Range_Manual = nullptr;
  QLineEdit* Y_Range_Manual_Min = nullptr;
  QLineEdit* Y_Range_Manual_Max = nullptr;
  QDoubleSpinBox* Y_Label_Size = nullptr;
  QCheckBox* Y_Label_Left = nullptr;
  QCheckBox* Y_Label_Right = nullptr;
  QCheckBox* Y_Log = nullptr;
  QCheckBox* Y_Log_Minor_Labels = nullptr;
  // Border and dimensions.
  QPushButton* Border_Picture = nullptr;
  QDoubleSpinBox* Aspect_Ratio = nullptr;

  // Copies the options into the controls, shows the "Data Points" page
  // and draws the previews.
  void Initialize();
  // Copies the controls into the options and writes them to the graph
  // options file.
  void Save();
  bool Initialized() const { return m_initialized; }

 private:
  void redraw_previews();
  void edit_line(LType& line);
  void edit_pattern(pattern_rec& pattern);
  void edit_symbol();
  std::string m_symbol_file;
  bool m_initialized = false;
};

// "Graph Options": the editor frame on one flavour's options, captioned
// after the flavour. Ok saves them; Cancel discards every change.
class TGraphDat_Edit : public QDialog {
  Q_OBJECT

 public:
  explicit TGraphDat_Edit(QWidget* parent = nullptr);
  void Initialize(const std::string& flavor);

  TGraphDat_Edit_Frame* Frame = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  void OK_Button_Click();

 private:
  std::unique_ptr<TGraphDat> m_graph;
};

// The caption of a flavour's "Graph Options" dialog.
std::string Graph_Options_Caption(const std::string& flavor);

// "MultiGraph Options": the stack layout of the production graph (two
// curves per level, level 10 at the top of the list) and the graph options
// of the ten production curves. Closing it either way stores the layout
// and every curve's options.
class TMultiGraph_Menu : public QDialog {
  Q_OBJECT

 public:
  explicit TMultiGraph_Menu(QWidget* parent = nullptr);
  ~TMultiGraph_Menu() override;

  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QTabWidget* Main_Page_Control = nullptr;
  QTabWidget* Page_Control = nullptr;
  // [level - 1][0 background (A), 1 foreground (B)].
  std::array<std::array<QComboBox*, 2>, 10> Layers{};
  std::array<TGraphDat_Edit_Frame*, 10> Frames{};

  // Stores the layout and saves each frame's options.
  void FormClose();

 protected:
  void done(int result) override;

 private:
  std::array<std::unique_ptr<TGraphDat>, 10> m_graphs;
  bool m_stored = false;
};

// Registers the dialogs as the forms of the option tree's GRAPHOPS and
// MULTIGRAPH nodes.
void Install_Graph_Option_Forms();
