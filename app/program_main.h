#pragma once
#include <functional>

class TMainForm;

// The whole program run: the command line, the application object, the main
// window and the event loop. `windowCreated` is called with the main window
// before it is shown (the start-up benchmark watches it from there).
int RunProgram(int argc, char** argv, const std::function<void(TMainForm&)>& windowCreated = {});
