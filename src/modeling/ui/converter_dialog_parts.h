#pragma once

#include <QString>
#include <string>

class QBoxLayout;
class QDialog;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// What the converters of previous-version grids and block models show
// alike: the XY projection with its local origin and zones (chosen by
// number), the extents of the old file, the explanation, and O&k / Cancel.

// A UTF-8 text of the engines as the dialogs show it.
inline QString text_of(const std::string& text) { return QString::fromStdString(text); }

// The projection choice; the state enums of both converters have this order.
enum class TConverter_Projection { None, Local, State_Plane, UTM };

struct TProjection_Group {
  QGroupBox* Group = nullptr;
  QRadioButton* Local = nullptr;
  QRadioButton* State_Plane = nullptr;
  QRadioButton* UTM = nullptr;
  QGroupBox* Local_Origin = nullptr;
  QLineEdit* Longitude = nullptr;
  QLineEdit* Latitude = nullptr;
  QSpinBox* SPC_Zone = nullptr;
  QSpinBox* Datum = nullptr;
  QSpinBox* UTM_Zone = nullptr;

  TConverter_Projection Projection() const;
};

// The "XY Projection" group preset from the values; the radio buttons get
// the object names given (the grid converter names them LCS, SPC and UTM).
TProjection_Group Make_Projection_Group(QDialog* owner, TConverter_Projection projection, double longitude,
                                        double latitude, int spc_zone, int datum, int utm_zone,
                                        const char* const button_names[3]);

// A group of the old file's x, y and z minima and maxima (texts as shown).
QGroupBox* Make_Extents_Group(const QString& caption, const std::string* const extents[3][2]);
// The "Explanation" group with the text (CR line breaks), its label named.
QGroupBox* Make_Explanation_Group(const std::string& text, const char* label_name);
// The O&k and Cancel buttons, right-aligned, accepting and rejecting.
void Add_Ok_Cancel(QDialog* dialog, QBoxLayout* layout, const QString& cancel_caption);
// The edit's number, or the previous value when the text is no number.
double Read_Real(const QLineEdit* edit, double previous);
