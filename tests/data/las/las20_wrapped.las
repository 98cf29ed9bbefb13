~VERSION INFORMATION
 VERS.                 2.0 :   CWLS LOG ASCII STANDARD -VERSION 2.0
 WRAP.                 YES :   Multiple lines per depth step
~WELL INFORMATION
#MNEM.UNIT              DATA                       DESCRIPTION
 STRT.M               910.0000                :START DEPTH
 STOP.M               909.5000                :STOP DEPTH
 STEP.M                -0.2500                :STEP
 NULL.               -999.25                  :NULL VALUE
 COMP.        ANY OIL COMPANY INC.            :COMPANY
 WELL.        ANY ET AL 12-34-12-34           :WELL
 FLD .        WILDCAT                         :FIELD
 LOC .        12-34-12-34W5M                  :LOCATION
 SRVC.        ANY LOGGING COMPANY INC.        :SERVICE COMPANY
 DATE.        13-DEC-86 10:15:30              :LOG DATE
 UWI .        100123401234W500                :UNIQUE WELL ID
 LATI.        51.5                            :LATITUDE
 LONG.        -114.25                         :LONGITUDE
~CURVE INFORMATION
#MNEM.UNIT              API CODE            Curve    Description
 DEPT.M                                      :  Depth
 DT  .US/M                                   :  1  Sonic Travel Time
 RHOB.K/M                                    :  2  Density-Bulk Density
 NPHI.V/V                                    :  3  Porosity -Neutron
 RX0 .OHMM                                   :  4  Resistivity -Rxo
 RESS.OHMM                                   :  5  Resistivity -Shallow
 RESM.OHMM                                   :  6  Resistivity -Medium
 RESD.OHMM                                   :  7  Resistivity -Deep
 SP  .MV                                     :  8  Spon. Potential
 GR  .GAPI                                   :  9  Gamma Ray
 CALI.MM                                     : 10  Caliper
~PARAMETER INFORMATION
 BHT .DEGC              35.5000              :BOTTOM HOLE TEMPERATURE
 BS  .MM               200.0000              :BIT SIZE
~A Log data section
910.000000
  -999.2500  2692.7075     0.3140    19.4086    19.4086    13.1709    12.2681
    -1.5010    96.5306   204.7177
909.750000
  -999.2500  2712.6460     0.2886    23.3987    23.3987    13.6129    12.4744
    -1.4720    90.2803   203.1093
909.500000
  -999.2500  2692.8137     0.2730    22.5909    22.5909    13.6821    12.6146
    -1.3152    89.8492   201.9287
