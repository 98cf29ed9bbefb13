100.0   x minimum
999.0   x maximum (ignored)
10.0
1
200.0
210.0
10.0
0
-5.0
5.0
10.0
1
1.5
2.5
-1E27
4.5 top level
