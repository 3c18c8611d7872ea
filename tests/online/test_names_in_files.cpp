// One name, "Šimon Müller", written in every way a file may carry it, read by
// every reader: the codeplug's files keep it as it is, the user and repeater
// lists (8-bit text in the radio) keep its transliteration.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "codeplug/codeplug.h"
#include "codeplug/text/codeplug_text.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/io/text_encoding.h"
#include "codeplug/text/text_sections.h"
#include "codeplug/channels/channel_csv.h"
#include "codeplug/channels/channel_table.h"
#include "codeplug/contacts/contact_files.h"
#include "contacts_codeplug.h"
#include "online/repeater_database.h"
#include "online/user_database.h"
#include "online_fixtures.h"

namespace {
// The name in UTF-8, the same name in Windows-1252, and what the 8-bit user and repeater lists
// must store.
const std::string kName = "\xC5\xA0imon M\xC3\xBC" "ller";   // Šimon Müller
const std::string kName1252 = "\x8Aimon M\xFCller";
const std::string kEightBit = "Simon Muller";

// One way of writing a file: its character set, its line end and whether a UTF-8 byte order mark
// leads.
struct Encoding {
    const char* what;
    bool windows1252;
    const char* lineEnd;
    bool byteOrderMark;
};

// The lines of a file in an encoding; "NAME" stands for the name.
std::string FileText(const Encoding& e, const std::vector<std::string>& lines) {
    // Only the first "NAME" on each line is replaced; every line, the last included, ends with the
    // line end.
    std::string text = e.byteOrderMark ? "\xEF\xBB\xBF" : "";
    for (std::string line : lines) {
        if (const size_t at = line.find("NAME"); at != std::string::npos)
            line.replace(at, 4, e.windows1252 ? kName1252 : kName);
        text += line + e.lineEnd;
    }
    return text;
}

// A UV390 codeplug filled with contacts; Channel numbers from 1 and reads the 16-byte name field
// at offset 32 of that channel's record.
struct Codeplug {
    CCommon common;
    Codeplug() { EXPECT_TRUE(FillContactsCodeplug(common, 0, MODEL_UV390, 1, 0, 0)); }
    c_codeplug& S() { return common.Current(); }
    std::string Channel(int number) { return ReadNameField(S().views.channels[number - 1].b + 32, 16, -1); }
};

// What each reader made of the file: the name it stored.
using Reader = std::string (*)(const std::string& text);

// Each reader returns the stored name, or a marker or error text, so a failure shows its reason in
// the EXPECT_EQ message; exactly one channel must be imported, then channel 5 is read.
std::string ChannelCsv(const std::string& text) {
    Codeplug c;
    if (ImportChannelsFromBuffer(c.common, text.data(), text.size()) != 1) return "(not imported)";
    return c.Channel(5);
}

std::string ContactText(const std::string& text) {
    Codeplug c;
    if (ImportContactsFromBuffer(c.common, ContactFileFormat::Text, text.data(), text.size(), "a.txt") != 1)
        return "(not imported)";
    // The name is read from the second contact slot.
    return ContactName(c.S().views.contacts[1].b);
}

std::string ContactCsv(const std::string& text) {
    Codeplug c;
    if (ImportContactsFromBuffer(c.common, ContactFileFormat::Csv, text.data(), text.size(), "a.csv") != 1)
        return "(not imported)";
    return ContactName(c.S().views.contacts[1].b);
}

std::string CodeplugTextFile(const std::string& text) {
    Codeplug c;
    const TextSectionList sections{{ChannelTextSection()}};
    // The file is decoded to UTF-8 first, so a byte order mark and Windows-1252 are handled before
    // parsing; the first error, if any, is returned.
    const auto errors = ImportCodeplugText(sections, DecodeFileText(text).utf8, c.S());
    if (!errors.empty()) return errors.front().ToString();
    return c.Channel(1);
}

std::string UserList(const std::string& text) {
    TempFolder dir;
    CUserLists lists;
    lists.directory = dir.path;
    // A parse failure returns lastError; otherwise both names are joined with "|" so one
    // comparison covers both.
    if (lists.ParseDatabaseText(0, reinterpret_cast<const uint8_t*>(text.data()), text.size()) != 0) return lists.lastError;
    return lists.database.size() == 2 ? EntryText(lists.database[0].name) + "|" + EntryText(lists.database[1].name)
                                      : "(not two users)";
}

std::string RepeaterList(const std::string& text) {
    TempFolder dir;
    CRepeaterList list;
    list.directory = dir.path;
    if (list.ParseRepeaterText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), false) != 0)
        return list.lastError;
    return list.repeaters.size() == 2 ? EntryText(list.repeaters[0].city) + "|" + EntryText(list.repeaters[1].city)
                                      : "(not two repeaters)";
}
} // namespace

// Six encodings times six readers: 36 checks; each list gives the name once plain and once in
// quotes.
TEST(NamesInFiles, EveryReaderTakesUtf8AndWindows1252WithAnyLineEnd) {
    const Encoding encodings[] = {
        {"UTF-8, LF", false, "\n", false},
        {"UTF-8 with a byte order mark, CR LF", false, "\r\n", true},
        {"UTF-8, CR", false, "\r", false},
        {"Windows-1252, CR LF", true, "\r\n", false},
        {"Windows-1252, CR", true, "\r", false},
        {"Windows-1252, LF", true, "\n", false},
    };
    std::string channelLine = "\"NAME\"";
    // The channel line is the quoted name followed by one "1" for each entry of ChannelCsvColumns.
    for (size_t i = 0; i < ChannelCsvColumns().size(); ++i) channelLine += ",\"1\"";
    struct Kind {
        const char* what;
        Reader read;
        std::vector<std::string> lines;
        std::string want;
    };
    const Kind kinds[] = {
        {"channel CSV", ChannelCsv, {ChannelCsvHeader(), channelLine}, kName},
        {"contacts .txt", ContactText, {"[CONTACTS]", "count=1", "[Contact1]", "0=NAME", "1=2", "2=2621234", "3=0"}, kName},
        {"contacts .csv", ContactCsv, {"\"2621234\",\"NAME\",\"Private call\",\"No\",\"\",\"\",\"\",\"\",\"\""}, kName},
        {"codeplug text", CodeplugTextFile, {"model: MD-UV390", "channels:", "  - name: \"NAME\""}, kName},
        {"user list", UserList,
         {"Radio_ID,Callsign,Name,City,State,Country,Remarks", "2621234,DL1ABC,NAME,Town,ST,Land",
          "2621235,DL1ABD,\"NAME\",Town,ST,Land"},
         kEightBit + "|" + kEightBit},
        {"repeater list", RepeaterList,
         {"262123,AB1CD,NAME,Land,Country,439.5,1", "262124,AB1CE,\"NAME\",Land,Country,439.5,1"},
         kEightBit + "|" + kEightBit},
    };
    for (const Encoding& e : encodings)
        for (const Kind& k : kinds) EXPECT_EQ(k.read(FileText(e, k.lines)), k.want) << k.what << ", " << e.what;
}
