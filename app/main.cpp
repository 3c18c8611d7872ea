// Quillmere: editor for the codeplugs of TYT DMR radios.
#include "program_main.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
