#pragma once

// The datasheet tools that build 3D scenes: tubes (745), horizontal and
// vertical tanks (334, 759), horizontal and vertical image panels (333,
// 756), image cubes (494), triangles (742), the perimeter fence (491) and
// flow lines (159); the oriented symbols: pointers (503), the UrchinGram
// (753), the PrismGram (513) and oriented discs (112); dip ribbons of the
// datasheet (109) and of listed datasheet files (110); fault strips of
// the datasheet or listed files marked into block models (142, 144) or cut
// into fault triangles (143, 145); surfaces stacked from fault contour
// lines (88) and from point-cloud slabs (468); drill paths through
// datasheet targets listed (787, 788) or shown (789); the horizontal well
// planner's stations and survey listed (767, 768), drawn (769) or shown (770);
// survey traverses reduced to a cavern model (705), a 3D diagram (706), a
// map (707), panels (708), tubes (709) or a station table (710).
void Register_Tool_Scene_Commands();
