/*
 * Keeps the counts of an import and turns them into messages. LeaveOut merges a repeated reason
 * into its first entry. Headline, Reasons, ReasonText and Summary build text from offered, taken
 * and leftOut as they stand when called.
 */
#include "codeplug/io/import_tally.h"
#include "codeplug/io/counted_words.h"

void ImportTally::LeaveOut(const std::string& why, int count) {
    // A zero or negative count adds nothing, so a reason never appears with a count of 0.
    if (count <= 0) return;
    offered += count;
    for (auto& [reason, n] : leftOut)
        if (reason == why) {
            n += count;
            return;
        }
    leftOut.emplace_back(why, count);
}

std::string ImportTally::Headline(const std::string& verb, const std::string& singular, const std::string& plural) const {
    if (TookAll()) return verb + " " + Counted(taken, singular, plural);
    return verb + " " + std::to_string(taken) + " of " + Counted(offered, singular, plural);
}

std::vector<std::string> ImportTally::Reasons() const {
    std::vector<std::string> lines;
    for (const auto& [reason, n] : leftOut) lines.push_back(std::to_string(n) + " " + reason);
    return lines;
}

std::string ImportTally::ReasonText() const {
    std::string text;
    for (const std::string& reason : Reasons()) text += (text.empty() ? "" : "\n") + reason;
    return text;
}

std::string ImportTally::Summary(const std::string& verb, const std::string& singular, const std::string& plural) const {
    std::string line = Headline(verb, singular, plural);
    for (const std::string& reason : Reasons()) line += "; " + reason;
    return line;
}

std::string ListFullReason(const std::string& listName) {
    // A name ending in "lists" reads as a list of lists, while "channels" becomes "the channel
    // list" through SingularOf.
    const bool listOfLists = listName.size() >= 5 && listName.compare(listName.size() - 5, 5, "lists") == 0;
    return "did not fit: the " + (listOfLists ? "list of " + listName : SingularOf(listName) + " list") + " is full";
}
