#pragma once
#include "radio/clock.h"

// The source of time of the radio commands: real time. In the tool's test
// build (QM_CLI_TEST_HOOKS) its sleeps take no time, so that the tests against
// the emulated radio do not wait for what the emulator does at once.
CClock& RadioCommandClock();
