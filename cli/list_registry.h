#pragma once
#include <functional>
#include <ostream>
#include <string>

struct c_codeplug;

// `quillmere-cli list FILE KIND`: each kind registers its lister from its own
// source file (cli/list_*.cpp), so subsystems add kinds without touching the command:
//   static ListerRegistration reg("zones", ListZones);
// A lister prints one tab-separated line per used record of the loaded slot.
using Lister = std::function<void(c_codeplug& slot, std::ostream& out)>;

struct ListerRegistration {
    ListerRegistration(const std::string& kind, Lister lister);
};
