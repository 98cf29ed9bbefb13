#pragma once

#include "calculators/ui/geometry_frames.h"

class QLabel;
class QPushButton;

// The GeoTrig page's calculators: dips, thicknesses, bearings and distances
// between surveyed points, heights and vertical exaggeration.

class TAppDipFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TAppDipFrame(QWidget* parent);
  void updateAppDip();
  QLineEdit *AppDipTrueDipAngle, *AppDipTrueDipDirection, *AppDipApparentDipDirection, *AppDipAnswer;
};

class TTrueDipFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TTrueDipFrame(QWidget* parent);
  void On_Show() override;
  void updateTrueDip();
  QLineEdit *ApparentDip1, *ApparentDipDirection1, *ApparentDip2, *ApparentDipDirection2, *TrueDipAmount,
      *TrueDipDirection;
};

// Each "=" button solves its field from the other three.
class TDThickFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TDThickFrame(QWidget* parent);
  void On_Show() override;
  QLineEdit *DthickDip, *DthickTop, *DthickBase, *DthickThickness;
  QPushButton *DipButton, *TopButton, *BaseButton, *ThicknessButton;

 private:
  void solve(QLineEdit* field);
};

class TMapThk1Frame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TMapThk1Frame(QWidget* parent);
  void UpdateMapThk1();
  QLineEdit *MtZ1, *MtZ2, *MtBearing, *MtDistance, *MtDipDirection, *MtDip, *MtThickness;
};

class TMapThk2Frame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TMapThk2Frame(QWidget* parent);
  void UpdateMapThk2();
  QLineEdit *MapThickX1, *MapThickY1, *MapThickZ1, *MapThickX2, *MapThickY2, *MapThickZ2, *MapThickDipDirection,
      *MapThickDip, *MapThickThickness;
};

class TThreePtsFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TThreePtsFrame(QWidget* parent);
  void updateThreePts();
  QLineEdit *ThreePointX1, *ThreePointY1, *ThreePointZ1, *ThreePointX2, *ThreePointY2, *ThreePointZ2, *ThreePointX3,
      *ThreePointY3, *ThreePointZ3, *ThreePointStrike, *ThreePointDip, *ThreePointDipDirection;
  // Why the results are empty: an input that is not a number, or points
  // that span no plane. Empty while there are results.
  QLabel* ThreePointStatus;
};

// Its six coordinates are kept in the GEOTRIG settings between uses.
class TTwoPtsFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TTwoPtsFrame(QWidget* parent);
  void On_Show() override;
  void updateTwoPts();
  QLineEdit *TwoPointX1, *TwoPointY1, *TwoPointZ1, *TwoPointX2, *TwoPointY2, *TwoPointZ2;
  QLineEdit *ForesightAzimuth, *ForesightQuadrant, *BacksightAzimuth, *BacksightQuadrant, *HorizontalDistance,
      *DirectDistance, *VerticalDistance, *SlopeDegrees, *SlopePercent;

 private:
  bool m_loading = false;
};

class THeightEstimatorFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit THeightEstimatorFrame(QWidget* parent);
  void updateHeightCalc();
  QLineEdit *HeightCalcAngle, *HeightCalcDistance, *HeightCalcInstrumentHeight, *HeightCalcHeight;
};

class TPolar2XyzFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TPolar2XyzFrame(QWidget* parent);
  void UpdatePolar2xyz();
  QLineEdit *Polar2xyzXorigin, *Polar2xyzYorigin, *Polar2xyzZorigin, *Polar2xyzBearing, *Polar2xyzInclination,
      *Polar2xyzDistance, *Polar2xyzX, *Polar2XyzY, *Polar2xyzZ;
};

class TVertExagFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TVertExagFrame(QWidget* parent);
  void UpdateVrtExag();
  QLineEdit *ExagHorizontalScale, *ExagVerticalScale, *ExagTrueDip, *ExagVerticalExaggeration, *ExagApparentDip;
};
