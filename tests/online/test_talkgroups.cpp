// The talkgroup list: its reader over JSON and CSV texts, its stored file,
// its download from a local server, and talkgroups made into contacts and
// RX group lists.
#include <gtest/gtest.h>
#include <httplib.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <sys/wait.h>
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/contacts/group_list.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/io/safe_file.h"
#include "online/download.h"
#include "online/talkgroup_list.h"
#include "online/talkgroups_to_codeplug.h"
#include "online_fixtures.h"
#include "tests/support/tool_paths.h"

namespace {
// Passes the string's bytes to ReadTalkgroupText; `max` defaults to kMaxTalkgroups, so only the
// ceiling cases below need to pass a smaller value.
TalkgroupText Read(const std::string& text, size_t max = kMaxTalkgroups) {
    return ReadTalkgroupText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), max);
}
std::string Ids(const TalkgroupText& t) {
    std::string s;
    // Joins each talkgroup as "id=name" in stored order, with a space before every pair but the
    // first, so entries 2 "Local" and 91 "Worldwide" give "2=Local 91=Worldwide".
    for (const auto& e : t.talkgroups) s += (s.empty() ? "" : " ") + std::to_string(e.dmrId) + "=" + EntryText(e.name);
    return s;
}
} // namespace

// Accepted texts come back sorted by ID (the first case is given as 91, 262, 2 and expected as 2,
// 91, 262), with separate counts for entries refused and IDs seen twice.
TEST(TalkgroupText, ReadsJsonAndCsvAndRefusesWhatIsNoList) {
    struct Case {
        const char* what;
        std::string text;
        std::string talkgroups;   // "id=name ..." in the order stored
        size_t refused, repeated;
        std::string error;        // a part of the error; empty: accepted
        // Left at the default in every case except the three that test the ceiling of 3.
        size_t max = kMaxTalkgroups;
    };
    // Seventy characters: the long-name case expects only the first 59 to be kept.
    const std::string longName(70, 'x');
    const Case cases[] = {
        {"JSON object", R"({"91":"Worldwide","262":"Germany","2":"Local"})", "2=Local 91=Worldwide 262=Germany", 0, 0, ""},
        {"JSON with BOM, blanks, escapes", "\xEF\xBB\xBF \r\n{ \"2621\" : \"\\u00dcbung\\tA\" ,\"1\":\" X \"}\n",
         "1=X 2621=\xC3\x9C" "bung A", 0, 0, ""},
        {"JSON: keys and values that are no talkgroup are passed over",
         R"({"91":"W","abc":"x","0":"zero","16777216":"big","+5":"p","5":5,"6":{"7":"nested"},"8":null,"9":["a"]})",
         "91=W", 8, 0, ""},
        {"JSON: an ID twice keeps the first", R"({"91":"A","92":"C","91":"B"})", "91=A 92=C", 0, 1, ""},
        {"JSON: a long name is cut to the field", "{\"3\":\"" + longName + "\"}", "3=" + longName.substr(0, 59), 0, 0, ""},
        {"JSON: the highest ID", R"({"16777215":"Top"})", "16777215=Top", 0, 0, ""},
        {"CSV with a header", "id,name\n262,Germany\n91,Worldwide\n", "91=Worldwide 262=Germany", 0, 0, ""},
        {"CSV without a header, CR LF, ';' and quotes", "91;\"World, wide\"\r\n262|Germany\r\n",
         "91=World, wide 262=Germany", 0, 0, ""},
        {"CSV in Latin-1", "2622,M\xFCnchen\n", "2622=M\xC3\xBCnchen", 0, 0, ""},
        {"CSV: lines without a name or ID are passed over", "TG,Name\n91\n92,\nx,y\n-5,neg\n93,Ok\n", "93=Ok", 4, 0, ""},
        {"empty", "", "", 0, 0, "empty"},
        {"only blanks", " \n\n ", "", 0, 0, "No entry reads as a talkgroup"},
        {"a header alone", "id,name\n", "", 0, 0, "No entry reads as a talkgroup"},
        {"an error page", "<html><body>502 Bad Gateway</body></html>", "", 0, 0, "No entry reads as a talkgroup"},
        {"JSON cut short", R"({"91":"World)", "", 0, 0, "not valid JSON"},
        {"JSON with text after it", R"({"91":"W"} x)", "", 0, 0, "not valid JSON"},
        {"a JSON array", R"([{"id":91,"name":"W"}])", "", 0, 0, "not an object"},
        {"JSON not UTF-8", "{\"91\":\"W\xFF\"}", "", 0, 0, "not valid JSON"},
        {"JSON nested without end", "{\"1\":" + std::string(200000, '['), "", 0, 0, "nested too deeply"},
        {"JSON object of objects only", R"({"a":{"b":{}}})", "", 1, 0, "No entry reads as a talkgroup"},
        {"more than the ceiling", R"({"1":"a","2":"b","3":"c","4":"d"})", "", 0, 0, "more than 3 talkgroups", 3},
        {"CSV past the ceiling", "1,a\n2,b\n3,c\n4,d\n", "", 0, 0, "more than 3 talkgroups", 3},
        {"exactly the ceiling", "1,a\n2,b\n3,c\n", "1=a 2=b 3=c", 0, 0, "", 3},
    };
    // The cases share no state, so their order does not matter; SCOPED_TRACE names the failing
    // case in gtest's output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TalkgroupText t = Read(c.text, c.max);
        // An empty expected error marks an accepted text; then the list and both counts must match
        // exactly.
        if (c.error.empty()) {
            EXPECT_EQ(t.error, "");
            EXPECT_EQ(Ids(t), c.talkgroups);
            EXPECT_EQ(t.refused, c.refused);
            EXPECT_EQ(t.repeated, c.repeated);
        } else {
            // Only a part of the error text is checked, and it is printed on failure; every
            // refused text must also leave the list empty.
            EXPECT_NE(t.error.find(c.error), std::string::npos) << t.error;
            EXPECT_TRUE(t.talkgroups.empty());
        }
    }
}

TEST(TalkgroupText, ALongTextOfJunkKeepsNothing) {
    // A long text with no talkgroup: nothing is kept, whatever its form.
    std::string junk = "{";
    // Each of the 50000 keys holds an array, which is not a talkgroup name, so each is refused.
    for (int i = 0; i < 50000; ++i) junk += "\"x" + std::to_string(i) + "\":[1,2,{\"a\":null}],";
    junk += "\"end\":0}";
    const TalkgroupText t = Read(junk);
    EXPECT_TRUE(t.talkgroups.empty());
    // 50000 array entries plus the final "end":0, whose value is a number and not a string: 50001
    // refusals.
    EXPECT_EQ(t.refused, 50001u);
    EXPECT_NE(t.error.find("No entry reads as a talkgroup"), std::string::npos);
    // One blank more than kMaxTalkgroupText must be refused for its size; blanks alone under the
    // limit give the "No entry" error instead.
    EXPECT_NE(Read(std::string(kMaxTalkgroupText + 1, ' ')).error.find("too large"), std::string::npos);
}

TEST(TalkgroupList, StoresReloadsAndKeepsTheStoredListOnRefusal) {
    TempFolder dir;
    CTalkgroupList list;
    list.directory = dir.path;
    // With no stored file, Load returns -1 and Damage stays empty: a missing file counts as an
    // empty list, not as damage.
    EXPECT_EQ(list.Load(), -1);
    EXPECT_EQ(list.Damage(), "");
    const std::string good = R"({"262":"Germany","91":"Worldwide","x":"y"})";
    ASSERT_EQ(list.ParseTalkgroupText(Bytes(good).data(), good.size()), 0);
    // "262" and "91" are kept; the key "x" is the one entry that is not a talkgroup.
    EXPECT_EQ(TalkgroupStoredText(list), "Stored 2 talkgroups; 1 entry was not a talkgroup");
    EXPECT_TRUE(list.lastJson);

    // An HTML page, JSON cut short and a lone byte-order mark are each refused with -10, and the
    // two stored talkgroups stay.
    for (const std::string& bad : {std::string("<html>oops</html>"), std::string(R"({"1":"a")"), std::string("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(list.ParseTalkgroupText(Bytes(bad).data(), bad.size()), -10);
        EXPECT_NE(list.lastError.find("The stored list is unchanged."), std::string::npos);
        EXPECT_EQ(list.talkgroups.size(), 2u);
    }
    list.maxTalkgroups = 1;
    // The same good text that was accepted before now fails with -11, the code for passing
    // maxTalkgroups, which differs from -10 for unreadable text.
    EXPECT_EQ(list.ParseTalkgroupText(Bytes(good).data(), good.size()), -11);

    CTalkgroupList again;
    again.directory = dir.path;
    // A fresh list loading from the same folder proves that the accepted text was written to disk
    // and the refused ones were not.
    ASSERT_EQ(again.Load(), 0);
    ASSERT_EQ(again.talkgroups.size(), 2u);
    // Sorted by ID, so 91 is at index 0 and 262 at index 1, as Find shows below.
    EXPECT_EQ(again.talkgroups[0].dmrId, 91);
    EXPECT_EQ(EntryText(again.talkgroups[1].name), "Germany");
    EXPECT_EQ(again.Find(262), 1);
    EXPECT_EQ(again.Find(263), -1);
    // The search is trimmed and case-insensitive, and "9" matches index 0 only through the ID 91,
    // since neither name holds a 9.
    EXPECT_EQ(FilterTalkgroups(again.talkgroups, " GERM "), std::vector<int>{1});
    EXPECT_EQ(FilterTalkgroups(again.talkgroups, "9"), std::vector<int>{0});

    // Only 262 is in the list, so one talkgroup is deleted; the reload of `list` below shows that
    // the deletion was stored.
    EXPECT_EQ(again.DeleteTalkgroups({262, 5}), 1);
    ASSERT_EQ(list.Load(), 0);
    EXPECT_EQ(list.talkgroups.size(), 1u);

    // A file that was changed on disk is damage, not an empty list.
    std::vector<uint8_t> file;
    // Reads the stored file with a 1 MiB limit so its last byte can be flipped and written back.
    ASSERT_TRUE(ReadRegularFile(list.Path(), 1 << 20, file));
    file.back() ^= 0x55;
    ASSERT_EQ(WriteFileSafely(list.Path(), file), kWriteOk);
    // A changed file loads below -1, unlike the -1 for a missing file; the list is emptied and
    // Damage names the file.
    EXPECT_LT(list.Load(), -1);
    EXPECT_TRUE(list.talkgroups.empty());
    EXPECT_NE(list.Damage().find(" is damaged: "), std::string::npos);

    // Importing a file: a missing one and a folder are refused, the list stays.
    EXPECT_EQ(list.ParseTalkgroupFile(dir.File("missing.json")), -3);
    // A folder is refused with the same -3 as a missing file.
    EXPECT_EQ(list.ParseTalkgroupFile(dir.path), -3);
    std::ofstream(dir.File("tg.csv")) << "id,name\n1,Local\n";
    // The CSV holds one talkgroup and is taken in place of the list emptied by the damaged load;
    // lastJson turns false for a CSV text.
    EXPECT_EQ(list.ParseTalkgroupFile(dir.File("tg.csv")), 0);
    EXPECT_FALSE(list.lastJson);
    EXPECT_EQ(list.talkgroups.size(), 1u);
}

// A local server for the download: the list, an error, junk and a stall.
namespace {
std::string JsonList(int n) {
    std::string s = "{";
    // Keys run 1..n with names "Talkgroup i", so JsonList(2) gives {"1":"Talkgroup
    // 1","2":"Talkgroup 2"}.
    for (int i = 1; i <= n; ++i) s += (i > 1 ? "," : "") + ("\"" + std::to_string(i) + "\":\"Talkgroup " + std::to_string(i) + "\"");
    return s + "}";
}

// Serves four paths on a loopback port from its own thread for the lifetime of the object; tests
// build it on the stack so the destructor stops it.
struct TalkgroupServer {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    TalkgroupServer() {
        server.Get("/v2/talkgroup", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(JsonList(1000), "application/json");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            // A valid list body with status 404: only the status can make the download fail here.
            res.set_content(JsonList(1000), "application/json");
        });
        server.Get("/junk", [](const httplib::Request&, httplib::Response& res) {
            // Twenty thousand open braces, far past the nesting the reader allows.
            res.set_content(std::string(20000, '{'), "application/json");
        });
        server.Get("/stall", [](const httplib::Request&, httplib::Response& res) {
            // The first call writes the 9 bytes of an unfinished object; the next call waits 1.5
            // seconds and then ends the stream with false.
            res.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink& sink) {
                if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                return offset > 0 ? false : sink.write("{\"1\":\"a\",", 9);
            });
        });
        port = server.bind_to_any_port("127.0.0.1");
        // Waits until the thread is running so that no request is sent before the server listens.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TalkgroupServer() {
        // stop must come before join, or listen_after_bind never returns and the join blocks.
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};
} // namespace

TEST(TalkgroupList, DownloadsStoreTheListAndFailuresKeepIt) {
    TalkgroupServer server;
    TempFolder dir;
    CTalkgroupList list;
    list.directory = dir.path;
    ListDownload d = DownloadList(1, server.Url("/v2/talkgroup"), dir.path, "talkgroups.json");
    ASSERT_EQ(d.code, kListDownloadOk) << d.message;
    // Parsing the downloaded bytes also stores them, which the loop below relies on as the list
    // that must survive.
    ASSERT_EQ(list.ParseTalkgroupText(d.bytes.data(), d.bytes.size()), 0);
    ASSERT_EQ(list.talkgroups.size(), 1000u);
    // Sorted by numeric ID, the last of the 1000 entries is "Talkgroup 1000", not the last in
    // string order.
    EXPECT_EQ(EntryText(list.talkgroups[999].name), "Talkgroup 1000");

    DownloadOptions quick;
    // One second without data is less than the 1.5-second pause of /stall, so that download is cut
    // off.
    quick.stallSeconds = 1;
    for (const char* path : {"/missing", "/junk", "/stall"}) {
        SCOPED_TRACE(path);
        ListDownload bad = DownloadList(2, server.Url(path), dir.path, "talkgroups.json", {}, quick);
        // Because of ||, the body is parsed only when the download reported success.
        const bool refused = bad.code != kListDownloadOk ||
                             list.ParseTalkgroupText(bad.bytes.data(), bad.bytes.size()) < 0;
        EXPECT_TRUE(refused);
        CTalkgroupList stored;
        stored.directory = dir.path;
        // After each failure a fresh load must still find the 1000 talkgroups stored before.
        ASSERT_EQ(stored.Load(), 0);
        EXPECT_EQ(stored.talkgroups.size(), 1000u);
    }
}

// Talkgroups into contacts and RX group lists.
namespace {
struct Slot256 {
    CCommon common;
    c_codeplug& slot;
    // `slot` is bound to slotList[0] of `common`, which is declared first and so already built
    // when this runs.
    Slot256() : slot(common.slotList[0]) {
        const auto* tpl = common.TemplateForModel(MODEL_MD390);
        // Loads the MD390 template into slot 0, giving a codeplug with empty contact and group
        // lists.
        common.SetCodeplug(0, MODEL_MD390, "", int64_t(tpl->size()), tpl->data());
    }
    void Contact(int index, uint32_t id, int callType, const std::string& name) {
        InitContactRecord(&slot.views.contacts[index], name);
        SetContactDmrId(slot.views.contacts[index].b, id);
        // Byte 3 takes 0xC0 ORed with the call type, so call type 1 gives 0xC1, the value the
        // first contact test checks.
        slot.views.contacts[index].b[3] = uint8_t(0xC0 | callType);
    }
    // Formats a contact as "id/calltype/name", e.g. "91/1/Worldwide".
    std::string ContactText(int index) {
        const uint8_t* c = slot.views.contacts[index].b;
        return std::to_string(ContactDmrId(c)) + "/" + std::to_string(ContactCallType(c)) + "/" +
               ContactName(c);
    }
};
t_talkgroup_entry Tg(int32_t id, const std::string& name) {
    // Zeroed so the name field holds nothing beyond what SetEntryText writes.
    t_talkgroup_entry e{};
    e.dmrId = id;
    SetEntryText(e.name, name);
    return e;
}
} // namespace

TEST(TalkgroupsToCodeplug, ContactsAreGroupCallsAndIdsAlreadyThereAreCounted) {
    Slot256 s;
    s.Contact(0, 262, 1, "Germany");   // a group call with the ID: passed over
    s.Contact(1, 91, 2, "Someone");    // a private call with the ID: not the talkgroup
    // Marks the two fixture contacts as an edit, so the undo below returns to this state rather
    // than to the bare template.
    NoteEdit(s.slot, "fixture");
    const std::vector<uint8_t> before = s.slot.image;
    const t_talkgroup_entry list[] = {Tg(262, "Deutschland"), Tg(91, "Worldwide"), Tg(2628, "Baden-Wuerttemberg"),
                                      Tg(9, "")};
    // 262 is already a group call and is passed over; 91 exists only as a private call and is
    // added; 2628 gets a cut name; 9 has no name and becomes "TG 9".
    const TalkgroupAddResult r = AddTalkgroupsToContacts(s.slot, {&list[0], &list[1], &list[2], &list[3]});
    EXPECT_EQ(r.Text(), "Added 3 contacts.\n1 talkgroup was already among the contacts.");
    EXPECT_EQ(s.ContactText(2), "91/1/Worldwide");
    EXPECT_EQ(s.ContactText(3), "2628/1/Baden-Wuerttembe");   // cut to 16 characters
    // The added contacts fill the free places 2, 3 and 4 in list order.
    EXPECT_EQ(s.ContactText(4), "9/1/TG 9");
    EXPECT_EQ(s.slot.views.contacts[3].b[3], 0xC1);   // group call, receive tone off
    // Contact 5 is still unused, so exactly three records were written.
    EXPECT_FALSE(ContactInUse(s.slot.views.contacts[5].b));
    EXPECT_EQ(s.slot.history.UndoName(), "add 3 talkgroups to contacts");
    ASSERT_TRUE(UndoEdit(s.slot));
    // One undo restores the whole image, so the three additions form a single edit.
    EXPECT_EQ(s.slot.image, before);

    // A full contact list: what does not fit is counted.
    for (int i = 0; i < s.slot.views.contactCount - 1; ++i) s.Contact(i, uint32_t(100000 + i), 2, "P" + std::to_string(i));
    const TalkgroupAddResult full = AddTalkgroupsToContacts(s.slot, {&list[1], &list[2]});
    // 91 takes the last place and 2628 is counted as not fitting; the message gives this model's
    // size of 1000 contacts.
    EXPECT_EQ(full.Text(), "Added 1 contact.\n1 talkgroup found no contact space: the list holds 1000 contacts.");
}

TEST(TalkgroupsToCodeplug, GroupListsGetTheirContactsAndStopAtTheirSize) {
    Slot256 s;
    s.Contact(0, 262, 1, "Germany");
    InitGroupRecord(&s.slot.views.groupLists[0], "Local");
    // 30 members already: two more fit.
    std::vector<uint16_t> members(kGroupMemberSlots, 0);
    for (int i = 0; i < 30; ++i) {
        s.Contact(i + 1, uint32_t(5000 + i), 1, "G" + std::to_string(i));
        // Contact index i+1 is stored as member i+2, matching the 1-based numbering.
        members[size_t(i)] = uint16_t(i + 2);
    }
    WriteGroupMembers(s.slot, 0, members);
    NoteEdit(s.slot, "fixture");
    const std::vector<uint8_t> before = s.slot.image;
    const t_talkgroup_entry list[] = {Tg(5000, "Already"), Tg(262, "Germany"), Tg(91, "Worldwide"), Tg(92, "Europe")};
    // Group list 0 is passed; 5000 is already a member, 262 reuses contact 0, 91 needs a new
    // contact and 92 finds the 32 members used up.
    const TalkgroupAddResult r = AddTalkgroupsToGroupList(s.slot, {&list[0], &list[1], &list[2], &list[3]}, 0, "");
    EXPECT_EQ(r.Text(),
              "Added 2 talkgroups to the RX group list \"Local\" (1 contact made).\n"
              "1 talkgroup was already in the list.\n"
              "1 talkgroup did not fit: an RX group list holds 32 members.");
    const std::vector<uint16_t> after = ReadGroupMembers(s.slot, 0);
    // Member value 1 is contact index 0, the Germany contact made before.
    EXPECT_EQ(after[30], 1);    // the Germany contact that was there
    EXPECT_EQ(after[31], 32);   // Worldwide, made as contact 32
    EXPECT_EQ(s.ContactText(31), "91/1/Worldwide");
    // A contact is made only for a talkgroup that fits into the list, so Europe leaves contact 32
    // unused.
    EXPECT_FALSE(ContactInUse(s.slot.views.contacts[32].b));   // Europe did not fit: no contact
    EXPECT_EQ(s.slot.history.UndoName(), "add 2 talkgroups to RX group list Local");
    ASSERT_TRUE(UndoEdit(s.slot));
    EXPECT_EQ(s.slot.image, before);

    // A new list, named and cut to 16 characters.
    const TalkgroupAddResult made = AddTalkgroupsToGroupList(s.slot, {&list[2], &list[3]}, -1, "My favourite talkgroups");
    EXPECT_EQ(made.Text(), "Made the RX group list \"My favourite tal\" and added 2 talkgroups (2 contacts made).");
    // groupList reports 2 while the members are counted at index 1, so the result numbers lists
    // from 1.
    EXPECT_EQ(made.groupList, 2);
    EXPECT_EQ(GroupMemberCount(s.slot, 1), 2);
    // No list left for a new one: nothing changes.
    for (int i = 2; i < s.slot.views.groupListCount; ++i) InitGroupRecord(&s.slot.views.groupLists[i], "L" + std::to_string(i));
    const std::vector<uint8_t> full = s.slot.image;
    EXPECT_EQ(AddTalkgroupsToGroupList(s.slot, {&list[3]}, -1, "x").Text(), "No RX group list space left: all lists are used.");
    // The refusal leaves the image byte for byte as it was.
    EXPECT_EQ(s.slot.image, full);
}

#ifdef QM_WITH_CLI
namespace {
// Runs quillmere-cli with `args`; its exit status and what it printed on stdout.
std::pair<int, std::string> Cli(const std::string& args) {
    std::string out;
    // stderr is sent to /dev/null, so only stdout is compared.
    FILE* pipe = popen((CliPath() + " " + args + " 2>/dev/null").c_str(), "r");
    // A failed popen is reported as status -1 with no output.
    if (!pipe) return {-1, out};
    char buffer[4096];
    // Reads until fread returns 0, collecting the whole output however long.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    // Anything but a normal exit, for example a signal, yields -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
} // namespace

// The commands print the reports the GUI shows and exit 0 only when they wrote.
TEST(TalkgroupCommands, ImportShowAddAndArea) {
    TempFolder dir;
    // Every command gets this folder, so talkgroups and repeaters are stored there and shared
    // between the cases.
    const std::string d = " --dir " + dir.path;
    std::ofstream(dir.File("tg.json")) << R"({"262":"Germany","91":"Worldwide","2621":"Berlin/Brandenburg","x":"y"})";
    // Three repeaters, two of them in Sachsen, used by the area cases below.
    std::ofstream(dir.File("rpt.csv")) << "262100,DB0AA,Berlin,Berlin,Germany,439.100,1,-7.6,PEER,TS1 TS2\n"
                                          "262101,DB0AB,Dresden,Sachsen,Germany,439.200,2,-7.6,PEER,TS2\n"
                                          "262102,DB0VH,Leipzig,Sachsen,Germany,145.600,1,-0.6\n";
    const std::string in = dir.File("in.rdt"), out = dir.File("out.rdt"), area = dir.File("area.rdt");
    // Creates the UV390 codeplug that the add cases start from.
    ASSERT_EQ(Cli("new UV390 " + in).first, 0);
    struct Case {
        std::string args;
        int status;
        std::string stdoutText;
    } cases[] = {
        {"talkgroups show" + d, 0, ""},
        {"talkgroups import " + dir.File("missing.json") + d, 1, ""},
        {"talkgroups import " + dir.File("tg.json") + d, 0, "Stored 3 talkgroups; 1 entry was not a talkgroup\n"},
        {"talkgroups show --search berlin" + d, 0, "2621\tBerlin/Brandenburg\n"},
        {"talkgroups add " + in + " " + out + d, 2, ""},                       // neither --id nor --search
        {"talkgroups add " + in + " " + out + " --id 0" + d, 1, ""},
        {"talkgroups add " + in + " " + out + " --search nothing" + d, 1, ""},
        {"talkgroups add " + in + " " + out + " --id 91 --id 5" + d, 0, "Added 2 contacts.\n"},
        {"talkgroups add " + out + " " + out + " --search e --group-list Local --yes" + d, 0,
         "Made the RX group list \"Local\" and added 3 talkgroups (2 contacts made).\n"},
        {"area " + out + " " + area + d, 1, ""},                                // no repeater list yet
        {"repeaters import " + dir.File("rpt.csv") + d, 0, "Stored 3 repeaters\n"},
        {"area " + out + " " + area + " --zone-by town" + d, 2, ""},
        {"area " + out + " " + area + " --city Nowhere" + d, 1, ""},
        {"area " + out + " " + area + " --contact Nobody" + d, 1, ""},
        {"area " + out + " " + area + " --state sachsen --scan-lists --contact germany --group-list local" + d, 0,
         "Created 3 channels, 2 zones and 2 scan lists for Sachsen.\n"},
        {"area " + out + " " + area + " --search DB0AA --slots one --yes" + d, 0,
         "Created 1 channel and 1 zone for Berlin.\n"},
        {"area " + out + " " + area + " --country germany --zone-by one" + d, 1, ""},   // area.rdt exists: not replaced
    };
    // Expected status 2 marks an argument error, 1 a refused run and 0 a run that wrote or printed
    // its report.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto [status, text] = Cli(c.args);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(text, c.stdoutText);
    }
    // Downloads: a list is stored with a copy of the answer; junk keeps the list.
    TalkgroupServer server;
    // The download stores the list and keeps a copy of the answer as talkgroups.json in the
    // folder.
    EXPECT_EQ(Cli("talkgroups download --url " + server.Url("/v2/talkgroup") + d),
              std::make_pair(0, std::string("Stored 1000 talkgroups\n")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("talkgroups.json")));
    EXPECT_EQ(Cli("talkgroups download --url " + server.Url("/junk") + d).first, 1);
    EXPECT_EQ(Cli("talkgroups download --url " + server.Url("/missing") + d).first, 1);
    // After the failed downloads, the list stored by the first one is still found.
    EXPECT_EQ(Cli("talkgroups show --search 1000" + d), std::make_pair(0, std::string("1000\tTalkgroup 1000\n")));

    // area.rdt holds the last step written: DB0AA as one channel named by its call sign.
    CCommon common;
    // area.rdt was last written by the DB0AA case; the later run refused to replace it.
    ASSERT_EQ(common.LoadCodeplugFile(0, area, false), 0);
    c_codeplug& slot = common.slotList[0];
    // UsedCount gives the number of used channels, so the last one written is at index channels -
    // 1.
    const int channels = UsedCount(ChannelListKind(), slot);
    EXPECT_EQ(ChannelName(slot.views.channels[channels - 1].b), "DB0AA");
}
#endif
