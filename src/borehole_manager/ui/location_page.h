#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "borehole_manager/optional_location_fields.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TCoordProjections;

// The Location page of the Borehole Manager: the current borehole's
// Location record (dm->qLocData) with its name, and on its field pages the
// collar coordinates, elevations and total depth, the comments and the
// other coordinate projections. An edit of the name or the collar is
// written to the record when the editor is left and posted at once; while
// the page fills its editors nothing is written back. Escape in any of its
// editors asks the frame to cancel the pending edits (escapePressed).
class TLocationPage : public QWidget {
  Q_OBJECT
 public:
  explicit TLocationPage(QWidget* parent = nullptr);

  // The editors of the record's fields, by field name.
  struct TEditor {
    std::string Field;
    QLineEdit* Edit = nullptr;
    bool Numeric = false;
  };
  const std::vector<TEditor>& Editors() const { return fEditors; }
  QLineEdit* Editor(const std::string& field) const;

  QGroupBox* LocationInfo = nullptr;  // "Borehole Location Information"
  QToolButton* btnSymbol = nullptr;        // glyph: the vector symbol
  QToolButton* btnRasterSymbol = nullptr;  // glyph: the raster symbol
  QPushButton* btnShowInGoogleEarth = nullptr;
  QPushButton* btnOptionalFields = nullptr;
  QTabWidget* Field_Pages = nullptr;  // "Collar Coordinates", "Comments", "Other Coords"
  QPlainTextEdit* memComments = nullptr;
  TCoordProjections* Projections = nullptr;
  QPushButton* btnSetEntryDefaults = nullptr;
  QGroupBox* Horizontal = nullptr;
  QGroupBox* Vertical = nullptr;
  QLabel* lblXYZNotCalculated = nullptr;
  std::vector<QLabel*> VerticalUnits;  // elevation, total depth, collar elevation
  std::vector<QLabel*> HorizontalUnits;  // easting, northing

  // Fills the editors from the record (empty when there is no record).
  void Load();
  // Writes an editor's text into the record and posts it; false (and the
  // record's value shown again) when the text does not fit the field.
  bool Store(const TEditor& editor);
  // Captions and unit labels from the project's units.
  void Set_Unit_Captions();
  void UpdateNeedXYZCalc();
  // Decimals of the numbers shown (the program's display setting).
  void SetDecimals(int decimals) { fDecimals = decimals; }
  // Writes the comments memo into the record (left pending).
  void Store_Comments();
  // Stores what was typed into an editor and not yet confirmed, as leaving
  // the editor would: a button without focus (the speed bar) or a script
  // starts an operation without the editor being left, and the page is
  // filled again afterwards.
  void Store_Typed();

  // --- Optional field pages (after the three fixed pages) -----------------
  // One page per distinct caption (ignoring case), each a scroll box whose
  // row i starts 16 + 24 x i pixels down: the label ends at x = 138, the
  // editor starts at x = 143; a check box carries its own caption.
  void Add_Optional_Pages(const std::vector<TOptionalLocationField>& fields);
  void Clear_Optional_Pages();
  struct TOptionalControl {
    std::string Field;
    char Kind = 'e';  // 'b' check box, 'd' date, 'l' list, 'e' edit
    QWidget* Control = nullptr;
    QWidget* ListButton = nullptr;  // the list's extra button
    std::string Default;            // the dictionary's default, shown on a new borehole
  };
  const std::vector<TOptionalControl>& Optional_Controls() const { return fOptional; }
  const TOptionalControl* Optional_Control(const std::string& field) const;
  // The field page kept across the database's closing and reopening.
  int prevActivePage = 0;

  // --- Symbols ---------------------------------------------------------------
  // Draws both glyphs from the record: the vector symbol (14 with colour 0
  // when the record has none) and the raster symbol's bitmap file.
  void Draw_Symbols();
  void btnSymbolClick();
  void btnRasterSymbolClick();
  // What the glyphs show (for the record's reader).
  std::int32_t Shown_Symbol = 0;
  std::int32_t Shown_Color = 0;
  std::string Shown_Raster_File;  // empty when the file is missing
  // The pickers; replaceable so that the page can be driven without the
  // modal dialogs.
  std::function<bool(std::string& file, int& number, std::int32_t& colour)> Pick_Symbol;
  std::function<bool(const std::string& folder, int& index, std::string& file)> Pick_Raster_Symbol;
  void ShowInGoogleEarthClick();

  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void escapePressed();

 private:
  void Watch_Escape();
  std::vector<TOptionalControl> fOptional;
  void Add_Optional_Field(QWidget* box, int row, const TOptionalLocationField& field);
  void Load_Optional();
  void Store_Optional(const TOptionalControl& control);
  int fDecimals = 6;
  std::vector<TEditor> fEditors;
  bool fLoading = false;
};
