#pragma once
#include <string>
#include <vector>
#include "online/repeater_database.h"
#include "online/user_database.h"

// The country filter and the search of the list views (and of the command
// line's "show"). Both are given trimmed and in lower case; an empty filter
// or "all" lets everything through.
struct ListFilter {
    std::string country;   // lower case, "" or "all": no filter
    std::string search;    // lower case, "": no search
    static ListFilter From(const std::string& country, const std::string& search);
    bool HasCountry() const { return !country.empty() && country != "all"; }
};

// Users: the decimal DMR ID, call sign, name or country contain the search.
bool UserMatches(const t_database_file_entry& e, const ListFilter& f);
// Repeaters: every text field, the ID, the frequencies ("%0.5f") and the colour code.
bool RepeaterMatches(const t_repeater_database_file_entry& e, const ListFilter& f);

// Indices of the entries that pass.
std::vector<int> FilterUsers(const std::vector<t_database_file_entry>& list, const ListFilter& f);
std::vector<int> FilterRepeaters(const std::vector<t_repeater_database_file_entry>& list, const ListFilter& f);

// The distinct non-empty countries (exact comparison, first 63 characters),
// sorted without regard to case, the shorter name first on an equal prefix.
std::vector<std::string> CountryList(const std::vector<std::string>& countries);
std::vector<std::string> UserCountries(const std::vector<t_database_file_entry>& list);
std::vector<std::string> RepeaterCountries(const std::vector<t_repeater_database_file_entry>& list);

// The texts of the repeater list's columns (without "No."), frequencies with
// the program's decimal sign.
extern const std::vector<std::string> kRepeaterColumns;
std::string RepeaterColumnText(const t_repeater_database_file_entry& e, int column, char decimalSign);
