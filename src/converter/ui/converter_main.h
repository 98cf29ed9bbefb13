#pragma once

// The converter program in full: its application object and window, until
// the window closes; returns the exit code.
int Converter_Main(int argc, char** argv);
