#pragma once
#include "app/gui_user_interface.h"

// The program's user interface without its beeps.
class TQuietUi : public TGuiUserInterface {
public:
    void Beep(int, int) override {}
};
