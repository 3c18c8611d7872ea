#pragma once
#include <string>
#include <vector>

struct c_codeplug;
class TextSectionList;

// What would misbehave in a radio, found over the text sections:
// references to records that are not in use or do not exist, duplicate names
// within a list, and whatever each section checks of its own records
// (TextSection::check). One line per finding; empty when nothing was found.
std::vector<std::string> CheckCodeplug(const TextSectionList& sections, c_codeplug& slot);

// The question asked before a codeplug with findings goes into the radio:
// the findings (at most 20, then how many more) and whether to write anyway.
std::string CheckQuestion(const std::vector<std::string>& findings);
