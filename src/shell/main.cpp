/*
 * Passes the command line on and returns the program's exit code.
 */
#include "shell/program/program_main.h"

int main(int argc, char** argv) { return Program_Main(argc, argv); }
