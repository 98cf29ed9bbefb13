#pragma once

#include <QPushButton>

// Buttons that hold one projection parameter, show it as caption and hint,
// open its picker when clicked and signal a change. Writing the value
// changes it only when it differs, then refreshes the caption and emits
// changed(); a picker closed with OK refreshes and emits changed() even
// when the value stayed the same.
class TOvBitBtn : public QPushButton {
  Q_OBJECT
 public:
  explicit TOvBitBtn(QWidget* parent = nullptr);

  bool AutoSize() const { return m_auto_size; }
  void Set_AutoSize(bool value);
  bool VerboseCaption = false;
  bool VerboseHint = true;

  // Sets caption and hint from the value (empty here).
  virtual void Update_Caption() {}

 signals:
  void changed();

 protected:
  // Caption width + glyph + 24 pixels, when AutoSize is on.
  void Adjust_Width();
  void Set_Texts(const QString& caption, const QString& hint);
  // The picker of the value; true when it closed with OK.
  virtual bool Run_Picker() { return false; }

 private:
  bool m_auto_size = false;
  void Clicked();
};

class TOvMeridianBtn : public TOvBitBtn {
  Q_OBJECT
 public:
  explicit TOvMeridianBtn(QWidget* parent = nullptr);
  int Meridian() const { return FMeridian; }
  void Set_Meridian(int value);
  void Update_Caption() override;

 protected:
  bool Run_Picker() override;

 private:
  int FMeridian = 0;
};

class TOvUTMZoneBtn : public TOvBitBtn {
  Q_OBJECT
 public:
  explicit TOvUTMZoneBtn(QWidget* parent = nullptr);
  int Zone() const { return FZone; }
  void Set_Zone(int value);
  void Update_Caption() override;

 protected:
  bool Run_Picker() override;

 private:
  int FZone = 0;
};

class TOvSPCZoneBtn : public TOvBitBtn {
  Q_OBJECT
 public:
  explicit TOvSPCZoneBtn(QWidget* parent = nullptr);
  int Zone() const { return FZone; }
  void Set_Zone(int value);
  void Update_Caption() override;

 protected:
  bool Run_Picker() override;

 private:
  int FZone = 0;
};

// Shows its datum's catalogue name once the datum file is known.
class TOvDatumBtn : public TOvBitBtn {
  Q_OBJECT
 public:
  explicit TOvDatumBtn(QWidget* parent = nullptr);
  int Datum() const { return FDatum; }
  void Set_Datum(int value);
  void Update_Caption() override;

 protected:
  bool Run_Picker() override;

 private:
  int FDatum = 0;
};
