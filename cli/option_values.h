#pragma once
#include <string>
#include <utility>
#include <vector>

// Arguments of a command whose options take a value ("--country NAME",
// "--url=URL"), read from the raw argument list: the options named in
// `valued` take the next argument (or the text after '=') as their value and
// may repeat; other "--" flags are kept as flags.
struct ValueOptions {
    std::vector<std::string> positional, flags;
    std::vector<std::pair<std::string, std::string>> values;
    bool missingValue = false;   // a valued option ended the arguments

    std::vector<std::string> All(const std::string& option) const {
        std::vector<std::string> out;
        for (const auto& [name, value] : values)
            if (name == option) out.push_back(value);
        return out;
    }
    std::string Last(const std::string& option) const {
        const auto all = All(option);
        return all.empty() ? std::string() : all.back();
    }
    bool Has(const std::string& flag) const {
        for (const auto& f : flags)
            if (f == flag) return true;
        return false;
    }
};

inline ValueOptions SplitValueOptions(const std::vector<std::string>& raw, const std::vector<std::string>& valued) {
    ValueOptions o;
    for (size_t i = 0; i < raw.size(); ++i) {
        const std::string& a = raw[i];
        bool taken = false;
        for (const std::string& name : valued) {
            if (a == name) {
                if (i + 1 < raw.size()) o.values.emplace_back(name, raw[++i]);
                else o.missingValue = true;
                taken = true;
            } else if (a.rfind(name + "=", 0) == 0) {
                o.values.emplace_back(name, a.substr(name.size() + 1));
                taken = true;
            }
            if (taken) break;
        }
        if (taken) continue;
        if (a.rfind("--", 0) == 0 && a.size() > 2) o.flags.push_back(a);
        else o.positional.push_back(a);
    }
    return o;
}
