#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>
#include <memory>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QListWidget;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTextBrowser;
class TDatum_Info;

// The modal pickers of the four projection parameters. Each Select_..._Dialog
// takes the value by reference, shows its form, writes the value back only
// when the form closed with OK and returns true exactly then.
bool Select_Meridian_Dialog(int& number);
bool Select_UTM_Zone_Dialog(int& zone);
bool Select_SPC_Zone_Dialog(int& code);
bool Select_Datum_Dialog(int& index);

// The edits of a projected coordinate system's settings (local origin,
// State Plane zone, datum and UTM zone) as rows of a form, as the import
// wizards show them on their units page.
void Add_Coordinate_Setting_Rows(QFormLayout* layout, QWidget* parent, QDoubleSpinBox*& lon, QDoubleSpinBox*& lat,
                                 QSpinBox*& spc_zone, QSpinBox*& utm_datum, QSpinBox*& utm_zone);

// The meridian all meridian dialogs share (one modal dialog at a time).
extern int Selected_Meridian;

// The UTM zone map: a 1782 x 912 picture whose zone k spans x from
// 17 + (k - 1) * 29.18 to 17 + k * 29.18, the northern half y 18 to 455 and
// the southern half y 456 to 893. A click picks the zone and closes with OK.
class TGetUtmZoneForm : public QDialog {
  Q_OBJECT
 public:
  explicit TGetUtmZoneForm(QWidget* parent = nullptr);

  int zone = 0;  // in and out, negative south
  bool north = true;
  int zoom = 100;
  bool first_time = true;

  // Prepares the map for the incoming zone (also run when shown).
  void Prepare();
  void Show_UTM_Zone();
  // A press on the displayed map at (x, y) in image pixels.
  void Map_Pressed(int x, int y);
  void Set_Magnification(const QString& text);

  QLabel* Imager = nullptr;
  QLabel* UtmZone = nullptr;
  QLabel* Hemisphere = nullptr;
  QComboBox* Magnification = nullptr;
  QImage Map;  // the map with the current highlight

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QScrollArea* m_scroll = nullptr;
  QImage m_buffer;  // the pixels under the highlight
  QRect Source_Rect;
  void Refresh_Image();
};

// The principal-meridian map with one radio button per meridian that has a
// place on it; clicking one closes the form with OK.
class TGetMeridianForm : public QDialog {
  Q_OBJECT
 public:
  explicit TGetMeridianForm(QWidget* parent = nullptr);
  QRadioButton* Button_Of(int number) const;
  // Sets Selected_Meridian from the checked button (unchanged when none is).
  void Take_Selection();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct TPlaced {
    int number;
    QRadioButton* button;
    QPoint position;  // on the 1382 x 860 reference layout
  };
  std::vector<TPlaced> m_buttons;
  QLabel* m_map = nullptr;
  void Scale_Meridian_Buttons();
};

// The State Plane list beside a map; clicking an item picks it.
class TSPC_Zone_Form : public QDialog {
  Q_OBJECT
 public:
  explicit TSPC_Zone_Form(QWidget* parent = nullptr);
  int Zone = 0;
  QListWidget* Zone_List = nullptr;
  // Refills the list and selects the item of Zone (the first when unknown).
  void Fill_List();

 protected:
  void showEvent(QShowEvent* event) override;
};

// The datum list with the selected datum's ellipsoid and usage.
class TDatum_Tester : public QDialog {
  Q_OBJECT
 public:
  explicit TDatum_Tester(QWidget* parent = nullptr);
  ~TDatum_Tester() override;
  int Selected_Item = 0;  // datum index in and out
  QListWidget* Datum_List = nullptr;
  QLabel* Name_Label = nullptr;
  QLabel* Equatorial_Label = nullptr;
  QLabel* Polar_Label = nullptr;
  QLabel* Flattening_Label = nullptr;
  QLabel* Usage_Label = nullptr;
  // Selects the list item of Selected_Item and shows its information.
  void Select_Current();
  // Selected_Item := the catalogue index of the selected name.
  void Take_Selection();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<TDatum_Info> Datums;
  QTextBrowser* m_help = nullptr;
  void Show_Info();
};
