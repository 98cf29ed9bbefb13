#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "commands/ui/hosted_frames.h"

class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The stratigraphic rules, date/time filter and spatial filter switches that
// the borehole-diagram commands share, on the options form's "Rules &&
// Filters" panel. Every change is stored at once; the bounds of the spatial
// filter are edited in the spatial filter options dialog.
class TRules_Frame : public QWidget, public IRulesFrame {
  Q_OBJECT
 public:
  explicit TRules_Frame(QWidget* parent);

  QWidget* Widget() override { return this; }
  // Shows the asked groups and loads all of them.
  void Initialize(bool Show_Strat_Rules, bool Show_Date_Filters, bool Show_Spatial_Filters) override;
  // The visible groups' settings as script lines: the switches that are on
  // and what they use, or every line with Include_All.
  std::vector<std::string> OCL_Commands(bool Include_All) override;
  void Update_Form();

  bool Initializing = false;
  QGroupBox *Strat_Rules, *Time_Filter, *Spatial_Filtering;
  QCheckBox *Infer_Partial_Contacts, *Infer_Missing_Contacts, *Infer_Missing_Units, *Pinchout;
  QRadioButton *Exact_Button, *Range_Button;
  QDateTimeEdit *Exact_Time, *Start_Time, *End_Time;
  QWidget *Start_Panel, *End_Panel;
  QCheckBox* Include_Time;
  QCheckBox *X_Filter, *Y_Filter, *Z_Filter, *Upper_Surface_Filter, *Lower_Surface_Filter, *Polygon_Filter,
      *Remove_Duplicates;
  QPushButton* Spatial_Options;

 private:
  void Update_Strat_Settings();
  void Save_Dates_And_Times();
  void Save_Spatial_Settings();
  void Spatial_Options_Click();
};

// Day numbers (days since 30 December 1899, the time as the fraction) of the
// settings store and the date pickers' values.
double Date_Time_To_Day_Number(const QDateTime& value);
QDateTime Day_Number_To_Date_Time(double day_number);

// The options form's rules and filters pane.
void Install_Rules_Frame();
