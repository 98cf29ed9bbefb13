#pragma once

// Registers the slope and flow commands of grid surfaces: sink filling,
// flow map, drainage diagram, flow table, upgradient area, the downhill and
// uphill vector maps and the strike/dip grid map. Called once at start-up.
void Register_Surface_Commands();
