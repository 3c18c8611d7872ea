#pragma once
#include <string>
#include <utility>
#include <vector>

// What an import or an add was offered, how much of it went in, and why the
// rest did not: each reason once with its count, in the order first met.
// A reason reads after its count whatever the number: "did not fit: the
// channel list is full", "had no name".
struct ImportTally {
    int offered = 0;
    int taken = 0;
    std::vector<std::pair<std::string, int>> leftOut;

    void Take(int count = 1) {
        offered += count;
        taken += count;
    }
    void LeaveOut(const std::string& why, int count = 1);
    bool TookAll() const { return taken == offered; }

    // "Imported 2999 of 3000 channels", or "Imported 3 channels" when all went in.
    std::string Headline(const std::string& verb, const std::string& singular, const std::string& plural) const;
    // "1 did not fit: the channel list is full", one line per reason.
    std::vector<std::string> Reasons() const;
    // The reasons as lines of a message ("" when everything went in).
    std::string ReasonText() const;
    // The headline and the reasons on one line, separated by "; ".
    std::string Summary(const std::string& verb, const std::string& singular, const std::string& plural) const;
};

// The reason of records that found a list full: "did not fit: the channel
// list is full", "did not fit: the list of scan lists is full" (`listName`
// is the list's plural name).
std::string ListFullReason(const std::string& listName);
