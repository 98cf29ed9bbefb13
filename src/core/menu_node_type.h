#pragma once

#include <string>

// The kinds of lines of the menu and variable table ("menus.txt") that
// declare a program variable, shared by the settings store, the script
// DEFINE lines and the option trees. The order is fixed: a kind's value is
// the position of its keyword in the table, and UNDEFINED is 0.
enum TMenuNodeType : unsigned char {
  mntUndefined,
  mntAngle,
  mntAquifer,
  mntBChoice,
  mntBitmap,
  mntBlank,
  mntBool,
  mntBoolean,
  mntChoice,
  mntColor,
  mntColumn,
  mntDate,
  mntDelimiter,
  mntFolder,
  mntFontName,
  mntFont2d,
  mntFont3d,
  mntFpick,
  mntIDataTrack,
  mntInPict,
  mntInput,
  mntInteger,
  mntITextTrack,
  mntLith,
  mntLocfield,
  mntLocfields,
  mntLogname,
  mntLType,
  mntMeridian,
  mntOutPict,
  mntOutput,
  mntPattern,
  mntPDataTrack,
  mntProvider,
  mntPTextTrack,
  mntRasterSymbol,
  mntReal,
  mntSpecial,
  mntStrat,
  mntString,
  mntSymbol,
  mntTable,
  mntTranscolor,
  mntTDataTrack,
  mntU_Area,
  mntU_Density,
  mntU_Length,
  mnuU_Mass,
  mnuU_Volume,
  mnuU_XY,
  mntUInt,
  mntUReal,
  mntUtmZone,
  mntUtmDatum,
  mntSPCZone,
};

inline constexpr int Menu_Node_Type_Count = mntSPCZone + 1;

// How a DEFINE line converts and stores the value of a variable of a kind.
enum TStorageType : unsigned char {
  nstNil,
  nstBoolean,
  nstColor,
  nstDate,
  nstFile,
  nstInteger,
  nstReal,
  nstString,
  nstTable,
  nstIdata,
  nstItext,
  nstTdata,
  nstPdata,
  nstPtext,
};

// The keyword of a kind as the table writes it ("ANGLE", "UINT"; "UNDEFINED" for 0).
const char* Menu_Node_Keyword(TMenuNodeType type);
// The kind of a keyword, compared ignoring case; mntUndefined when none.
TMenuNodeType Menu_Node_Type_Of(const std::string& keyword);
TStorageType Menu_Node_Storage(TMenuNodeType type);
