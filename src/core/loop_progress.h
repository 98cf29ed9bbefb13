#pragma once

// The progress of a long loop in an engine, on the Zardoz gauge.

// After each step of a long loop (a slab of a model, a borehole, a record):
// the gauge moves to done of total, and a cancel the user has asked for
// raises EZardozAbort, so the loop stops there and nothing is written.
void Zardoz_Step(double done, double total);
