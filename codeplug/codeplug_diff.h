#pragma once
#include <string>
#include <vector>

struct c_codeplug;

// The differences of two codeplugs field by field over the registered text
// sections, one line each: "channel 12 Repeater 1: rx frequency 439.12500 ->
// 439.22500", "channel 14 Home: added", "channel 3 Old: removed",
// "channel 5 Net: moved to 4", "general settings: radio name A -> B". List
// records are matched by number while their names agree, else by name, so a
// record that only moved is reported as moved. Empty when the two agree.
std::vector<std::string> DiffCodeplugs(c_codeplug& a, c_codeplug& b);
