#pragma once

#include <string>
#include <vector>

#include "options/ui/option_bindings.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class TOptionRealEdit;

// "Resampling Options": how downhole measurements are resampled at a fixed
// depth interval before they are modelled. One dialog serves several data
// sets: the group name (IDATA, IDATA_1, TDATA_2, PDATA_3 ...) is the section
// its settings live in. The interval form handles values measured over
// depth intervals, the point form values measured at single depths.
class TResamplingOptionsForm : public TOptionDialog {
  Q_OBJECT
 public:
  // Sets the caption of the group and loads the controls from its section.
  void Setgroup_name(const std::string& group_name);
  // The explanation of the current settings; run on every change.
  void update_form();
  void save_ocl_commands(std::vector<std::string>& list, bool include_all);
  // Stores the settings in the group's section.
  void accept() override;

  std::string fgroup_name;
  TOptionRealEdit *Depth_Interval, *Cutoff, *G_Value;
  QLabel *Interval_Units, *Cutoff_Units;
  QGroupBox *Distance_Filter, *Dummy_Group;
  std::vector<QRadioButton*> Methods;
  QPlainTextEdit* Memo;
  // The memo's text, line breaks as CR LF.
  std::string Explanation;

 protected:
  TResamplingOptionsForm(QWidget* owner, bool point_data, const QStringList& methods);
  virtual std::string caption_of(const std::string& group_name) const = 0;
  virtual std::string explain(const std::string& interval, const std::string& cutoff, const std::string& g,
                              const std::string& unit, const std::string& units) const = 0;
  // The stored method from the buttons, and the button a stored method checks.
  virtual int method_of_buttons() const = 0;
  virtual int button_of_method(int method) const = 0;

 private:
  bool m_point_data;
};

// Interval and time-interval data: "Enclosing Interval" (1) or "Weighted
// Average" (2).
class TIdataResamplingOptionsForm : public TResamplingOptionsForm {
  Q_OBJECT
 public:
  explicit TIdataResamplingOptionsForm(QWidget* owner);

 protected:
  std::string caption_of(const std::string& group_name) const override;
  std::string explain(const std::string& interval, const std::string& cutoff, const std::string& g,
                      const std::string& unit, const std::string& units) const override;
  int method_of_buttons() const override;
  int button_of_method(int method) const override;
};

// Point data: "Closest Point" (1), "Weighted Average" (2), "Cubic Spline"
// (3) or "Linear Interpolation" (4).
class TPdataResamplingOptionsForm : public TResamplingOptionsForm {
  Q_OBJECT
 public:
  explicit TPdataResamplingOptionsForm(QWidget* owner);

 protected:
  std::string caption_of(const std::string& group_name) const override;
  std::string explain(const std::string& interval, const std::string& cutoff, const std::string& g,
                      const std::string& unit, const std::string& units) const override;
  int method_of_buttons() const override;
  int button_of_method(int method) const override;
};

// The option trees' IDATA_RESAMPLING_OPTIONS and PDATA_RESAMPLING_OPTIONS
// nodes, each with its group name in parentheses.
void Install_Resampling_Options_Dialogs();
