#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TOptionRealEdit;

// "Spatial Filter Options": the x, y and z ranges, the upper and lower
// bounding grids and the polygon table of the spatial filter (section
// SPATIAL_FILTER) that the borehole diagrams apply to their samples, beside
// a schematic block of the project that shows where each bound lies. Made,
// it shows the stored settings; OK stores every one, Cancel nothing.
class TSpatialFilterForm : public QDialog {
  Q_OBJECT
 public:
  explicit TSpatialFilterForm(QWidget* owner);

  // Redraws the schematic and enables the groups' contents.
  void update_form();
  void accept() override;

  QLabel* Image;
  QImage Picture;  // the schematic as last drawn
  QGroupBox *X_Filter, *Y_Filter, *Z_Filter, *Upper_Surface_Filter, *Lower_Surface_Filter, *Polygon_Filter;
  TOptionRealEdit *X_Min, *X_Max, *Y_Min, *Y_Max, *Z_Min, *Z_Max;
  QPushButton *Upper_Surface_Grid, *Lower_Surface_Grid, *Polygon_Table;
  QRadioButton *Include_Points_Inside, *Include_Points_Outside;
  QPushButton *OkButton, *CancelButton, *HelpButton;

  // The schematic's screen point of a project x, y on the block's top face.
  QPointF Top_Face_Point(double x, double y) const;

 private:
  void choose_grid(QPushButton* button);
  void Polygon_Table_Click();
  double m_x_min = 0, m_x_max = 0, m_y_min = 0, m_y_max = 0, m_z_min = 0, m_z_max = 0;
};

// The dialog, modal.
void Show_Spatial_Filter_Options();
