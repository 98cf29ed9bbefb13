#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "options/ui/option_bindings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TLayerType;
class TLineSample;
class TOptionRealEdit;
class TPageControl;
class TTabSheet;
class TTrackType;
class TovColorButton;

// "Borehole Symbol & Label Options": how boreholes are drawn on 2D maps
// (section BOREHOLE_MAP): a symbol at each collar, the trace, labels beside
// the symbol (name, coordinates, elevations, depth, stratigraphic, aquifer
// and time-interval values, Location fields), a bubble map of a numeric
// field, and the look of the labels. Each kind of item is a check tab.
class TBoreholeMapForm : public TOptionDialog {
  Q_OBJECT
 public:
  explicit TBoreholeMapForm(QWidget* owner);
  ~TBoreholeMapForm() override;

  // The twelve check tabs in page order.
  enum TInclude {
    Include_Symbols, Include_Traces, Include_ID, Include_XY, Include_Z, Include_CE, Include_TD, Include_Strat,
    Include_H2O, Include_Tdata, Include_Optionals, Include_Bubbles
  };
  std::array<bool, 12> Includes{};
  std::array<TTabSheet*, 12> Sheets{};

  // Enabling and visibility rules.
  void update_dialog();
  void save_ocl_commands(std::vector<std::string>& list, bool include_all);
  void Strat_UnitClick();
  void Aq_TrackBtnClick();
  void Tdata_TypeClick();

  // A depth-interval label quantity of a group: its check box and edits.
  struct TQuantity {
    QCheckBox* Include;
    QLineEdit *Prefix, *Suffix;
  };

  TPageControl* PC;
  TOptionRealEdit *Symbol_Size, *TDSymbolSizeEd;
  QSpinBox *Symbol_Thickness, *TDSymbolThickEd, *Decimals;
  QCheckBox* Plot_TD_Symbol;
  TLineSample *Traces_Ltype_Image, *Leader_Image, *Perimeter_Image;
  // ID, X, Y, Z, CE, TD prefixes and suffixes.
  std::vector<std::pair<QLineEdit*, QLineEdit*>> Affixes;
  QPushButton *Strat_Unit, *Aq_TrackBtn, *Tdata_Type;
  // Stratigraphy, aquifer and T-data quantities, five each.
  std::array<std::array<TQuantity, 5>, 3> Quantities;
  QCheckBox *Include_H2O_Name, *Include_H2O_Dates;
  QRadioButton *All_Tdata, *Single_Tdata;
  // Depth, elevation and G-value filters.
  std::array<QCheckBox*, 3> Filters;
  std::array<std::pair<TOptionRealEdit*, TOptionRealEdit*>, 3> Filter_Limits;
  QListWidget* OptionalFieldsclb;
  QCheckBox *Include_Field_Name, *Include_Prefix, *Include_Postfix;
  QLineEdit *Field_Prefix, *Field_Postfix;
  QComboBox* Bubble_Field;
  TOptionRealEdit *Bubble_Min, *Bubble_Max, *Font_Size, *Title_Offset;
  QRadioButton *Monochrome, *Variable, *ShowMissingData, *OmitMissingData;
  TovColorButton *Bubble_Color, *Font_Color, *Perimeter_Fill_Color;
  QCheckBox *Leader_Lines, *Enclosing_Rectangle, *Opaque_Background, *Auto_Offset, *Combine_Layers;

  LType Leader_Ltype{}, Perimeter_Ltype{}, Trace_Ltype{};
  // The type readers of the open project; none without one.
  std::unique_ptr<TLayerType> Strat, Aquifers;
  std::unique_ptr<TTrackType> Tdata;

  // Fills the check list with the Location table's optional fields (an
  // "enabled" field left out) checked as the stored comma text says, and
  // the bubble fields with those of them whose type is numeric.
  void Load_Optional_Fields(const std::vector<std::string>& fields,
                            const std::vector<std::pair<std::string, std::string>>& field_types);

 protected:
  void showEvent(QShowEvent* event) override;
  void After_Store() override;

 private:
  void build_pages();
  void bind_settings();
  void PC_Mouse_Down(int x, int y);
};

// The option trees' "Borehole Symbol & Label Options" node.
void Install_Borehole_Map_Options_Dialog();
