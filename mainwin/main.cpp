/*
 * Hands the command line to RunProgram and returns its exit status.
 */
#include "mainwin/ProgramStart.h"

int main(int argc, char** argv) { return velquor::RunProgram(argc, argv); }
