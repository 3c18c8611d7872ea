/*
 * Turns counts and plural nouns into English for messages: a count takes the singular only when it
 * is exactly 1, and SingularOf strips the plural ending while keeping the blanks around the word.
 */
#include "codeplug/io/counted_words.h"

std::string Counted(long long count, std::string_view singular, std::string_view plural) {
    return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

std::string Counted(long long count, std::string_view singular) {
    return Counted(count, singular, std::string(singular) + "s");
}

std::string SingularOf(std::string_view plural) {
    const size_t end = plural.find_last_not_of(' ');
    if (end == std::string_view::npos) return std::string(plural);
    const std::string_view word = plural.substr(0, end + 1), trail = plural.substr(end + 1);
    size_t cut = 0;
    if (word.size() > 4 && word.substr(word.size() - 4) == "sses") cut = 2;    // accesses
    else if (word.size() > 1 && word.back() == 's' && word[word.size() - 2] != 's') cut = 1;
    return std::string(word.substr(0, word.size() - cut)) + std::string(trail);
}
