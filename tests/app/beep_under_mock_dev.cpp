// Plays the program's beeps while /dev is the emulated radio's mock (as when
// the GUI runs under quillmere-radio-emulator). There is no sound device there;
// the beeps must be dropped quietly instead of probing ALSA into the mock.
#include "app/beep_player.h"

int main() {
    CBeepPlayer player;
    player.Play(800, 50);
    player.Play(440, 50);
    player.WaitIdle();
    return 0;
}
