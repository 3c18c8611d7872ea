#pragma once
#include <string>
#include <string_view>

// Counts in English: "1 zone", "2 zones", "0 scan lists".
std::string Counted(long long count, std::string_view singular, std::string_view plural);
// The plural made by adding "s" ("channel" -> "channels").
std::string Counted(long long count, std::string_view singular);

// The singular of one of the program's plural nouns: "zones" -> "zone",
// "scan lists" -> "scan list", "one touch button accesses" -> "one touch
// button access". Leading and trailing blanks are kept.
std::string SingularOf(std::string_view plural);
