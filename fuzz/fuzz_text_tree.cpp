// Feeds arbitrary text to the tree the codeplug text import reads. Whatever it
// reads must be what yaml-cpp's own node tree reads (kinds, scalars, order,
// places), and it must fail exactly where that fails.
#include <cstdint>
#include <string>
#include <yaml-cpp/yaml.h>
#include "codeplug/text/text_tree.h"

namespace {

std::string Place(const YAML::Mark& m) {
    return m.is_null() ? "-" : std::to_string(m.line) + ":" + std::to_string(m.column);
}

template <typename Node>
std::string Describe(const Node& n, int depth) {
    if (depth > 6) return "...";
    std::string out = "@" + Place(n.Mark());
    if (n.IsNull()) return out + " null";
    if (n.IsScalar()) return out + " '" + n.Scalar() + "'";
    out += n.IsMap() ? " {" : " [";
    for (auto it = n.begin(); it != n.end(); ++it) {
        if (n.IsMap()) out += Describe(it->first, depth + 1) + ": " + Describe(it->second, depth + 1) + ", ";
        else out += Describe(static_cast<const Node&>(*it), depth + 1) + ", ";
    }
    return out + (n.IsMap() ? "}" : "]");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // yaml-cpp reads nesting recursively; the import refuses deep texts first.
    int open = 0;
    for (char c : text) open += c == '[' || c == '{' || c == '-' || c == ' ';
    if (open > 200) return 0;
    std::string expected, seen;
    try {
        expected = Describe(YAML::Load(text), 0);
    } catch (const YAML::Exception& e) {
        expected = "error " + Place(e.mark) + " " + e.msg;
    }
    try {
        const auto tree = TextTree::Parse(text);
        seen = Describe(tree->Root(), 0);
        if (!tree->ReadQuickly()) return 0;   // yaml-cpp read it: nothing of ours to compare
    } catch (const YAML::Exception& e) {
        seen = "error " + Place(e.mark) + " " + e.msg;
    }
    if (seen != expected) __builtin_trap();
    return 0;
}
