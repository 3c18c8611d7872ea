#pragma once
#include <string>
#include <vector>

// What an import tells besides its count, one note per line of the file it
// changed on the way (a name cut to fit, a character the radio cannot hold):
// the first kShown notes in full, then how many more there were.
struct ImportNoteList {
    static constexpr int kShown = 20;
    std::vector<std::string> shown;
    int count = 0;

    void Add(int line, const std::string& note) {
        if (count++ < kShown) shown.push_back("line " + std::to_string(line) + ": " + note);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines = shown;
        if (count > int(shown.size())) lines.push_back("and " + std::to_string(count - int(shown.size())) + " more");
        return lines;
    }
};
