~Version
VERS.                          3.0 : CWLS LOG ASCII STANDARD - VERSION 3.0
WRAP.                           NO : One Line per depth step
DLM .                        COMMA : Column Data Section Delimiter
~Well
STRT .M              1500.0000                   : First Index Value
STOP .M              1499.5000                   : Last Index Value
STEP .M                -0.2500                   : STEP
NULL .                 -999.25                   : NULL VALUE
COMP .          ANY OIL COMPANY INC.             : COMPANY
WELL .          ANY ET 12-34-12-34               : WELL
UWI  .          100123401234W500                 : UNIQUE WELL ID
~Parameter
RUN_DEPTH.M     0,   1500                       : Run 1, Run 2 Depth Interval {F}      | Run[1]
BS       .MM    250                             : Bit Size {F}
~Curve
DEPT .M                                          : DEPTH  {F}
DT   .US/M     123 456 789                       : SONIC TRANSIT TIME  {F}
RHOB .K/M3     123 456 789                       : BULK DENSITY  {F}
FACIES.                                          : Facies code {S}
~Core_Definition
CORT.M     : Core top depth {F}
~Core_Data | Core_Definition
1234.0
~Ascii | Curve
1500.0000, 123.4500, 2550.0000, "shale, grey"
1499.7500, 123.5500, -999.25, SAND
1499.5000, 124.0000, 2545.5000, SAND
~Tops_Definition
TOPT.      : Top name {S}
