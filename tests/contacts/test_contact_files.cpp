// Contact files: export in both formats, import merging by DMR ID, bad input.
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "contact_test_fixture.h"
#include "codeplug/contacts/contact_files.h"

namespace {
namespace fs = std::filesystem;

class ContactFileTest : public ContactListTest {
protected:
    // The directory name includes the process ID, so test runs in parallel each get their own
    // folder; SetUp creates it and TearDown removes it along with everything inside.
    fs::path dir = fs::temp_directory_path() / ("qm_contact_files_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string P(const std::string& name) { return (dir / name).string(); }
    // Files are read and written in binary mode so that CR LF line ends reach the comparison byte
    // for byte.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // byte3 packs call type and tone: in the exports below, 0xC1 becomes type 1, tone 0, and 0xE2
    // becomes type 2, tone 1.
    void SetContact(int number, uint32_t id, uint8_t byte3, const std::string& name) {
        InitContactRecord(&S().views.contacts[number - 1], name);
        SetContactDmrId(Contact(number), id);
        Contact(number)[3] = byte3;
    }
    int Used() { return UsedCount(ContactListKind(), S()); }
};

TEST_F(ContactFileTest, ExportWritesBothFormatsExactly) {
    Make(MODEL_MD390, 0);
    SetContact(1, 91, 0xC1, "World");
    SetContact(2, 1234567, 0xE2, "Say \"hi\"|x");
    SetContact(3, 5, 0xC4, "Disp");
    // The spaces around the path are trimmed, and the file is written as c.txt. Each text block
    // lists name (0), call type (1), ID (2) and tone (3). Double quotes and the pipe are dropped
    // from the name in this format.
    EXPECT_EQ(ExportContacts(common, " " + P("c.txt") + " "), 3);
    EXPECT_EQ(Read(P("c.txt")),
              "[CONTACTS]\r\ncount=3\r\n"
              "[Contact1]\r\n0=World\r\n1=1\r\n2=91\r\n3=0\r\n"
              "[Contact2]\r\n0=Say hix\r\n1=2\r\n2=1234567\r\n3=1\r\n"
              "[Contact3]\r\n0=Disp\r\n1=4\r\n2=5\r\n3=0\r\n");
    // The extension is matched regardless of case. Each CSV row has nine quoted fields, and only
    // the first four are filled. In this format the quotes are dropped from the name but the pipe
    // is kept.
    EXPECT_EQ(ExportContacts(common, P("c.CSV")), 3);
    EXPECT_EQ(Read(P("c.CSV")),
              "\"91\",\"World\",\"Group call\",\"No\",\"\",\"\",\"\",\"\",\"\"\r\n"
              "\"1234567\",\"Say hi|x\",\"Private call\",\"Yes\",\"\",\"\",\"\",\"\",\"\"\r\n"
              "\"5\",\"Disp\",\"Displatch call\",\"No\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

TEST_F(ContactFileTest, ExportRefusalsAndAnEmptyList) {
    Make(MODEL_MD390, 2);
    // Return codes: -2 when the path is only an extension, -3 when the format is unknown, -4 when
    // the file cannot be created, 0 for an empty list and -1 when the slot holds no codeplug.
    EXPECT_EQ(ExportContacts(common, ".txt"), -2);
    EXPECT_EQ(ExportContacts(common, P("c.dat")), -3);
    EXPECT_EQ(ui.messages.back(), "Don't know what format you want them exporting too (only .txt or .csv)");
    EXPECT_EQ(ExportContacts(common, P("no/such/dir/c.csv")), -4);
    EXPECT_EQ(ui.messages.back(), "Could not create the file\n\nCannot create a file in the folder of " +
                                      P("no/such/dir/c.csv") + ": No such file or directory");
    for (int i = 0; i < S().views.contactCount; ++i) InitContactRecord(&S().views.contacts[i], "");
    EXPECT_EQ(ExportContacts(common, P("e.txt")), 0);
    // Even with no contacts, the text format still writes its header with count=0, while the CSV
    // file stays at zero bytes.
    EXPECT_EQ(Read(P("e.txt")), "[CONTACTS]\r\ncount=0\r\n");
    EXPECT_EQ(ExportContacts(common, P("e.csv")), 0);
    EXPECT_EQ(Read(P("e.csv")), "");
    c_codeplug empty;
    // A default-constructed codeplug is put into slot 1 and made current, so the export finds no
    // loaded image.
    common.slotList[1] = empty;
    common.currentSlot = 1;
    EXPECT_EQ(ExportContacts(common, P("x.csv")), -1);
}

// Writing through a symlink must leave the link in place, put the new content into its target and
// keep the target's 0640 mode.
TEST_F(ContactFileTest, ExportReplacesThroughALinkKeepingPermissions) {
    Make(MODEL_MD390, 2);
    Write(P("real.csv"), "old");
    ::chmod(P("real.csv").c_str(), 0640);
    fs::create_symlink(P("real.csv"), P("link.csv"));
    EXPECT_EQ(ExportContacts(common, P("link.csv")), 2);
    EXPECT_TRUE(fs::is_symlink(P("link.csv")));
    EXPECT_NE(Read(P("real.csv")).find("\"C1\""), std::string::npos);
    struct stat st{};
    ASSERT_EQ(::stat(P("real.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ContactFileTest, RoundTripsInBothFormats) {
    for (const char* name : {"r.txt", "r.csv"}) {
        // Each format starts from a fresh codeplug so the two round trips cannot affect each
        // other. 16777215 is the highest ID the import accepts.
        Make(MODEL_UV380, 0);
        // Names in German, Greek and Chinese come back as they were.
        SetContact(1, 91, 0xC1, "J\u00FCrgen M\u00FCller");
        SetContact(2, 16777215, 0xE2, "\u0393\u03B9\u03CE\u03C1\u03B3\u03BF\u03C2");
        SetContact(3, 0, 0xE3, "\u738B\u5C0F\u660E");
        // Copies the raw bytes of contacts 1 to 3; this assumes the records lie next to each other
        // in the image.
        const std::vector<uint8_t> before(S().views.contacts[0].b, S().views.contacts[3].b);
        ASSERT_EQ(ExportContacts(common, P(name)), 3) << name;
        EXPECT_NE(Read(P(name)).find("J\xC3\xBCrgen M\xC3\xBCller"), std::string::npos) << name;   // UTF-8
        // Contact 1 is given the name "x" and ID 12, which is not among the imported IDs. All
        // three records are therefore added as new rows after it, and that is why the comparison
        // starts at contacts[1].
        for (int i = 0; i < 3; ++i) InitContactRecord(&S().views.contacts[i], i == 0 ? "x" : "");
        SetContactDmrId(Contact(1), 12);
        EXPECT_EQ(ImportContacts(common, P(name)), 3) << name;
        // contact 1 (ID 12) stays; the three come back after it
        EXPECT_EQ(ContactName(1), "x");
        EXPECT_TRUE(std::equal(before.begin(), before.end(), S().views.contacts[1].b)) << name;
        // The import is recorded as a single undo step named after the file.
        EXPECT_EQ(S().history.UndoName(), std::string("import of ") + name);
    }
}

TEST_F(ContactFileTest, ImportRules) {
    struct Case {
        const char* what;
        const char* file;
        std::string content;
        int result;
        // ContactName(1) is C1 with ID 1001, so any line carrying ID 1001 updates that contact in
        // place instead of adding a new one.
        std::vector<std::string> rows;   // "id type tone name" of every contact after C1 (ID 1001)
    };
    // Cases that follow from the expected rows: a one-field line and a blank line are passed over,
    // but a line with three fields stops the import with -4 and keeps what came before it.
    // Call-type texts match regardless of case, and "PC call" gives 5. A tone counts only when the
    // field is exactly "yes" in any case. An empty type gives 0 and an empty name gives "-". Bytes
    // that are not UTF-8 are read as Windows-1252. A lone CR ends a line and a tab becomes a
    // space. In text files the head and keys match regardless of case, values are trimmed, and
    // blocks past the count are still read.
    const Case cases[] = {
        {"csv merge by id, quoted separators", "a.csv",
         "\"1001\",\"Renamed\",\"All Call\",\"yes\"\r\ncontacts\r\n\r\n"
         "1234567,\"Semi;colon \"\"q\"\"\",Private Call,Yes,,,,,\r\n",
         2, {"1001 3 1 Renamed", "1234567 2 1 Semi;colon q"}},
        {"csv skipped ids", "a.csv", "x,A,Group call,No\r\n16777216,B,Group call,No\r\n-1,C,Group Call,No\r\n7,D,,x\r\n",
         1, {"1001 1 0 C1", "7 0 0 D"}},
        {"csv call type texts", "a.csv",
         "1,A,Displatch call,No\r\n2,B,dispatch call,nope\r\n3,C,PC call,yes\r\n4,,group call,YES no\r\n5,E,-,No\r\n",
         5, {"1001 1 0 C1", "1 4 0 A", "2 4 0 B", "3 5 1 C", "4 1 0 -", "5 0 0 E"}},
        {"csv names in UTF-8", "a.csv", "5,\"Ga\xC3\xABl\",Group call,No\r\n", 1, {"1001 1 0 C1", "5 1 0 Ga\xC3\xABl"}},
        {"csv in Windows-1252, lines ending in CR", "a.csv", "5,Ga\xEBl \x8Aolc,Group call,No\r6,B,Group call,No\r", 2,
         {"1001 1 0 C1", "5 1 0 Ga\xC3\xABl \xC5\xA0olc", "6 1 0 B"}},
        {"csv tab in a name", "a.csv", "5,\"Jo\tAnn\",Group call,No\n", 1, {"1001 1 0 C1", "5 1 0 Jo Ann"}},
        {"csv three fields stop", "a.csv", "5,A,Group call,No\r\n6,B,Group call\r\n7,C,Group call,No\r\n", -4,
         {"1001 1 0 C1", "5 1 0 A"}},
        {"csv open quote discards the line", "a.csv", "5,\"A,Group call,No\r\n", -4, {"1001 1 0 C1"}},
        {"text blocks", "a.txt",
         "\r\n[contacts]\r\nCOUNT= 2\r\n[Contact9]\r\n0= Base \r\n1=2\r\n2=1001\r\n3=1\r\n"
         "[Contact10]\r\n0=New\r\n1=5\r\n2=77\r\n3=0\r\n",
         2, {"1001 2 1 Base", "77 5 0 New"}},
        {"text bad blocks skipped", "a.txt",
         "[CONTACTS]\ncount=4\n[Contact1]\n0=A\n1=0\n2=5\n3=0\n[Contact2]\n0=B\n1=6\n2=6\n3=0\n"
         "[ContactX]\n0=C\n1=1\n2=7\n3=0\n[Contact4]\n0=D\n1=1\n2=16777216\n3=0\n[Contact5]\n0=E\n1=1\n2=8\n3=x\n"
         "[Contact6]\n0=F\n1=1\n2=9\n3=1\n",
         1, {"1001 1 0 C1", "9 1 1 F"}},
        {"text names in UTF-8", "a.txt", "[CONTACTS]\ncount=1\n[Contact1]\n0=Ga\xC3\xABl\n1=1\n2=5\n3=0\n", 1,
         {"1001 1 0 C1", "5 1 0 Ga\xC3\xABl"}},
        {"text lines ending in CR, a tab in a name", "a.txt",
         "[CONTACTS]\rcount=2\r[Contact1]\r0=Jo\tAnn\r1=1\r2=5\r3=0\r[Contact2]\r0=B\r1=2\r2=6\r3=1\r", 2,
         {"1001 1 0 C1", "5 1 0 Jo Ann", "6 2 1 B"}},
        {"text wrong head", "a.txt", "contacts\ncount=1\n[Contact1]\n0=A\n1=1\n2=5\n3=0\n", 0, {"1001 1 0 C1"}},
        {"text count zero", "a.txt", "[CONTACTS]\ncount=0\n[Contact1]\n0=A\n1=1\n2=5\n3=0\n", 0, {"1001 1 0 C1"}},
        {"text truncated mid-block", "a.txt", "[CONTACTS]\ncount=2\n[Contact1]\n0=A\n1=1\n2=5\n3=0\n[Contact2]\n0=B\n1=1",
         1, {"1001 1 0 C1", "5 1 0 A"}},
        {"empty file", "a.csv", "", 0, {"1001 1 0 C1"}},
        {"binary", "a.txt", std::string("\0\x01\xFF\xFE[CONTACTS]\0", 16), 0, {"1001 1 0 C1"}},
    };
    for (const auto& c : cases) {
        Make(MODEL_MD390, 1);
        Write(P(c.file), c.content);
        // Cleared before each case so that a -4 message is the first one recorded, as checked
        // below.
        ui.messages.clear();
        EXPECT_EQ(ImportContacts(common, P(c.file)), c.result) << c.what;
        std::vector<std::string> rows;
        // Used() is the number of rows in use, so rows lists every contact in order, starting with
        // C1.
        for (int i = 0; i < Used(); ++i) {
            const uint8_t* r = Contact(i + 1);
            rows.push_back(std::to_string(ContactDmrId(r)) + " " + std::to_string(ContactCallType(r)) + " " +
                           (ContactRxTone(r) ? "1" : "0") + " " + ContactName(i + 1));
        }
        EXPECT_EQ(rows, c.rows) << c.what;
        // Only the field-count stop reports a message box, and that message names the file.
        if (c.result == -4) {
            EXPECT_EQ(ui.messages.at(0), "Must be at least the 4 first params on each line ..\n\nExample: "
                                         "\"1\",\"TG1 WW\",\"Private Call\",\"No\" .. " + P(c.file)) << c.what;
        }
    }
}

TEST_F(ContactFileTest, ImportRefusalsAndAFullList) {
    Make(MODEL_MD390, 1);
    // "a.tx" gets -2 while the unknown extension ".dat" gets -3. A missing file and a directory
    // both give -3, with the open error shown in the message.
    EXPECT_EQ(ImportContacts(common, "a.tx"), -2);
    EXPECT_EQ(ImportContacts(common, P("a.dat")), -3);
    EXPECT_EQ(ui.messages.back(), "Don't know what format you want them importing from (only .txt or .csv)");
    EXPECT_EQ(ImportContacts(common, P("missing.csv")), -3);
    EXPECT_EQ(ui.messages.back(), "Could not open the file\n\nCannot open " + P("missing.csv") + ": No such file or directory");
    fs::create_directories(P("dir.csv"));
    EXPECT_EQ(ImportContacts(common, P("dir.csv")), -3);

    // A file over the size limit is refused by its size, before it is read.
    {
        std::ofstream(P("big.csv")) << "";
        // Makes a file one byte over 64 MiB without writing data. The import must refuse it by its
        // size alone.
        fs::resize_file(P("big.csv"), (64u << 20) + 1);
    }
    EXPECT_EQ(ImportContacts(common, P("big.csv")), -3);
    EXPECT_EQ(ui.messages.back(), "Could not import " + P("big.csv") + ": it is larger than 64 MiB, the most a "
                                  "contact file may hold");

    // more records than the list holds: it fills up, a known ID is still
    // updated, and what did not fit is counted
    Make(MODEL_MD390, 998);
    std::string csv;
    for (int i = 0; i < 5; ++i) csv += std::to_string(50000 + i) + ",N" + std::to_string(i) + ",Group call,No\r\n";
    csv += "1001,Updated,Group call,No\r\n";
    Write(P("many.csv"), csv);
    ContactImportNotes notes;
    EXPECT_EQ(ImportContacts(common, P("many.csv"), &notes), 3);
    EXPECT_EQ(Used(), 1000);
    EXPECT_EQ(ContactName(1000), "N1");
    EXPECT_EQ(ContactName(1), "Updated");
    EXPECT_EQ(notes.ResultLine(3), "Imported 3 of 6 contacts; 3 did not fit: the contact list is full");
    // The full list shows up only in the result line and not as notes on individual lines.
    EXPECT_TRUE(notes.Lines().empty());
}

// Each line the import refuses is named with its number and the reason;
// after twenty the rest are counted.
TEST_F(ContactFileTest, ImportNamesEveryRefusedLine) {
    // With 1500 characters it is far past the limit; the note repeats only its first 80
    // characters, followed by "...".
    const std::string longName(1500, 'n');
    struct Case {
        const char* what;
        const char* file;
        std::string content;
        int result;
        std::vector<std::string> notes;
        std::vector<std::string> rows;   // "id type tone name" of every contact after C1 (ID 1001)
    };
    const Case cases[] = {
        {"csv ids out of range", "a.csv", "x,A,Group call,No\r\n16777216,B,Group call,No\r\n-1,C,Group Call,No\r\n7,D,,No\r\n",
         1, {"line 1: \"x\" is not a DMR ID (0 .. 16777215)", "line 2: \"16777216\" is not a DMR ID (0 .. 16777215)",
             "line 3: \"-1\" is not a DMR ID (0 .. 16777215)"},
         {"1001 1 0 C1", "7 0 0 D"}},
        {"csv unknown call type", "a.csv", "5,A,Foo,No\r\n6,B,Unknown,No\r\n7,C,Private call,No\r\n", 1,
         {"line 1: unknown call type \"Foo\"", "line 2: unknown call type \"Unknown\""}, {"1001 1 0 C1", "7 2 0 C"}},
        {"csv long name", "a.csv", "5," + longName + ",Group call,No\r\n6,Seventeen chars xx,Group call,No\r\n"
                                   "7,Sixteen chars xx,Group call,No\r\n",
         1, {"line 1: the name \"" + std::string(80, 'n') + "...\" is longer than the 16 characters a contact name holds",
             "line 2: the name \"Seventeen chars xx\" is longer than the 16 characters a contact name holds"},
         {"1001 1 0 C1", "7 1 0 Sixteen chars xx"}},
        {"csv byte order mark", "a.csv", "\xEF\xBB\xBF" "5,A,Group call,No\r\n", 1, {}, {"1001 1 0 C1", "5 1 0 A"}},
        {"text byte order mark", "a.txt", "\xEF\xBB\xBF[CONTACTS]\r\ncount=1\r\n[Contact1]\r\n0=A\r\n1=1\r\n2=5\r\n3=0\r\n",
         1, {}, {"1001 1 0 C1", "5 1 0 A"}},
        {"text refused values", "a.txt",
         "[CONTACTS]\ncount=4\n[Contact1]\n0=A\n1=0\n2=5\n3=0\n[Contact2]\n0=B\n1=1\n2=16777216\n3=0\n"
         "[Contact3]\n0=C\n1=1\n2=8\n3=x\n[Contact4]\n0=D\n2=9\n[Contact5]\n0=" + longName + "\n1=1\n2=10\n3=0\n"
         "[Contact6]\n0=F\n1=1\n2=9\n3=1\n",
         1, {"line 5: call type \"0\" is not 1 .. 5", "line 11: \"16777216\" is not a DMR ID (0 .. 16777215)",
             "line 17: receive tone \"x\" is not a number", "line 20: expected \"1=\" here, not \"2=9\"",
             "line 22: the name \"" + std::string(80, 'n') + "...\" is longer than the 16 characters a contact name holds"},
         {"1001 1 0 C1", "9 1 1 F"}},
        {"text incomplete block, then a complete one", "a.txt",
         "[CONTACTS]\r\ncount=3\r\n[Contact1]\r\n0=A\r\n1=1\r\n[Contact2]\r\n0=B\r\n1=2\r\n2=6\r\n3=1\r\n"
         "[Contact3]\r\n0=C\r\n1=1\r\n2=7\r\n",
         1, {"line 3: the block is incomplete: \"2=\" is missing before the block of line 6",
             "line 11: the block ends with the file: \"3=\" is missing"},
         {"1001 1 0 C1", "6 2 1 B"}},
        {"csv name past the radio's characters", "a.csv", "5,Smile \xF0\x9F\x98\x80,Group call,No\r\n", 1,
         {"line 1: the name \"Smile \xF0\x9F\x98\x80\" holds 1 character the radio cannot show; each is stored as \"?\""},
         {"1001 1 0 C1", "5 1 0 Smile ?"}},
    };
    for (const auto& c : cases) {
        Make(MODEL_MD390, 1);
        Write(P(c.file), c.content);
        ContactImportNotes notes;
        EXPECT_EQ(ImportContacts(common, P(c.file), &notes), c.result) << c.what;
        // Every case is also checked for its notes, and these must match in order.
        EXPECT_EQ(notes.Lines(), c.notes) << c.what;
        std::vector<std::string> rows;
        for (int i = 0; i < Used(); ++i) {
            const uint8_t* r = Contact(i + 1);
            rows.push_back(std::to_string(ContactDmrId(r)) + " " + std::to_string(ContactCallType(r)) + " " +
                           (ContactRxTone(r) ? "1" : "0") + " " + ContactName(i + 1));
        }
        EXPECT_EQ(rows, c.rows) << c.what;
    }

    // Twenty refused lines are named, the rest counted.
    Make(MODEL_MD390, 1);
    std::string csv;
    // Each of the 25 lines has its own unknown call type, Foo0 to Foo24, so every one of them is
    // refused.
    for (int i = 0; i < 25; ++i) csv += "5,A,Foo" + std::to_string(i) + ",No\r\n";
    Write(P("many.csv"), csv);
    ContactImportNotes notes;
    EXPECT_EQ(ImportContacts(common, P("many.csv"), &notes), 0);
    const auto lines = notes.Lines();
    // Twenty named lines plus one summary line for the five left over.
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[19], "line 20: unknown call type \"Foo19\"");
    EXPECT_EQ(lines[20], "and 5 more lines refused");
}

TEST_F(ContactFileTest, HugeOneLineFilesStaySmall) {
    Make(MODEL_MD390, 1);
    // Ten megabytes of separators on one line: read in short pieces, each
    // split into no more fields than the format has.
    Write(P("huge.csv"), "5,A,Group call,No," + std::string(10 * 1024 * 1024, ','));
    EXPECT_EQ(ImportContacts(common, P("huge.csv")), 1);
    EXPECT_EQ(Used(), 2);
    // Here a single ten-megabyte name is refused, so nothing is added and Used stays at 2.
    Write(P("huge.txt"), "[CONTACTS]\ncount=1\n[Contact1]\n0=" + std::string(10 * 1024 * 1024, 'x'));
    EXPECT_EQ(ImportContacts(common, P("huge.txt")), 0);
    EXPECT_EQ(Used(), 2);
}

} // namespace
