// Downloads against a local HTTP and HTTPS server started by the test.
#include <gtest/gtest.h>
#include <httplib.h>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <thread>
#include <tuple>
#include "codeplug/io/safe_file.h"
#include <curl/curl.h>
#include "online/database_file.h"
#include "online/download.h"
#include "online/user_database.h"
#include <sys/wait.h>
#include "online_fixtures.h"
#include "tests/support/tool_paths.h"

namespace {
// A 30000-byte body served by several routes; the chunked route sends it in 4096-byte pieces, so
// 30000 = 7 × 4096 + 1328 takes eight writes before the provider reports done.
const std::string kBody(30000, 'x');

// Built once, on the first call, as a function-local static: a header and 2000 lines with IDs
// 2620000 to 2621999. The CLI test expects "Stored 2000 users" from it and compares the stored
// database.csv with it byte for byte.
const std::string& ListBody() {
    static const std::string list = [] {
        std::string t = "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\r\n";
        for (int i = 0; i < 2000; ++i) t += std::to_string(2620000 + i) + ",DL" + std::to_string(i) + ",A,B,C,D,E\r\n";
        return t;
    }();
    return list;
}

// Registers every handler on one server; Running calls it before binding, so the plain and the
// HTTPS servers answer the same paths.
void Routes(httplib::Server& s) {
    s.Get("/users.csv", [](const httplib::Request& req, httplib::Response& res) {
        // The "id" query value is echoed after the body, so "?id=7" yields 30001 bytes ending in
        // "7" and proves that the query reached the server.
        res.set_content(kBody + (req.has_param("id") ? req.get_param_value("id") : std::string()), "text/csv");
    });
    s.Get("/chunked.csv", [](const httplib::Request&, httplib::Response& res) {
        // No Content-Length is sent here, which is why the first test expects headersReceived to
        // report -1 for this path; the offset grows by what was written until it reaches
        // kBody.size().
        res.set_chunked_content_provider("text/csv", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= kBody.size()) {
                sink.done();
                return true;
            }
            sink.write(kBody.data() + offset, std::min<size_t>(4096, kBody.size() - offset));
            return true;
        });
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        // The 300-byte page is what the list download must keep as http_response.txt.
        res.status = 404;
        res.set_content(std::string(300, 'e'), "text/html");
    });
    s.Get("/lists/users.csv", [](const httplib::Request&, httplib::Response& res) {
        // 400 lines are built on every request; the settings-file test expects "Stored 400 users"
        // from this path.
        std::string list = "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\r\n";
        for (int i = 0; i < 400; ++i)
            list += std::to_string(2620000 + i) + ",DL" + std::to_string(1000 + i) + ",Anna,Meier,Bonn,NW,Germany\r\n";
        res.set_content(list, "text/csv");
    });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/users.csv"); });
    // A redirect to itself never ends, so the client must stop at its redirect limit with
    // CURLE_TOO_MANY_REDIRECTS.
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    // An error status with a body that reads as a list.
    s.Get("/error-with-list", [](const httplib::Request& req, httplib::Response& res) {
        // The status comes from the query, so "?status=203" sends 203 with a full, valid list
        // body; only 200 may count as a list.
        res.status = std::stoi(req.get_param_value("status"));
        res.set_content(ListBody(), "text/csv");
    });
    // Zero bytes with status 200: a successful download of nothing, which the CLI still rejects as
    // an empty answer.
    s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/csv"); });
    s.Get("/small-list", [](const httplib::Request&, httplib::Response& res) {
        // Header 59 bytes plus one 23-byte line gives 82 bytes, the size the CLI case "small list"
        // expects to see quoted.
        res.set_content("RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\r\n2620000,DL0,A,B,C,D,E\r\n", "text/csv");
    });
    s.Get("/junk", [](const httplib::Request&, httplib::Response& res) {
        std::string junk;
        // 10000 lines of "x\n" make 20000 bytes: large enough, but with no header that names a
        // known list format.
        for (int i = 0; i < 10000; ++i) junk += "x\n";
        res.set_content(junk, "text/csv");
    });
    // The answer's headers only after `ms` milliseconds.
    s.Get("/late", [](const httplib::Request& req, httplib::Response& res) {
        // The sleep comes before any content is set, so nothing, headers included, reaches the
        // client for `ms` milliseconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.get_param_value("ms"))));
        res.set_content(kBody, "text/csv");
    });
    // One byte every 300 ms: never a stall, always too slow.
    s.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/csv", [](size_t offset, httplib::DataSink& sink) {
            // 100 bytes at 300 ms each would take about 30 seconds; returning sink.write's result
            // stops the provider once the client has given up.
            if (offset >= 100) {
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return sink.write("x", 1);
        });
    });
    s.Get("/stall", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/csv", [](size_t offset, httplib::DataSink& sink) {
            // Each call writes the whole body, so four calls make 120000 bytes; the 6.5-second
            // pause comes once 60000 bytes have been sent.
            if (offset >= 4 * kBody.size()) {
                sink.done();
                return true;
            }
            if (offset == 2 * kBody.size()) std::this_thread::sleep_for(std::chrono::milliseconds(6500));
            sink.write(kBody.data(), kBody.size());
            return true;
        });
    });
}

template <class Server>
struct Running {
    Server& server;
    int port = 0;
    std::thread thread;
    explicit Running(Server& s) : server(s) {
        Routes(server);
        // The port is chosen by the operating system; tests read it from `port` to build URLs.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop makes listen_after_bind return, so the join that follows cannot hang.
    ~Running() {
        server.stop();
        thread.join();
    }
};

// Scheme defaults to "http"; the HTTPS test passes "https" with the same loopback host.
std::string Url(int port, const std::string& path, const char* scheme = "http") {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
}
} // namespace

// For a body with a length, a chunked body and a URL with a query, the notifications must come in
// the order started, headers, finished, and progress must rise strictly up to the body size.
TEST(Download, BodiesWithAndWithoutLengthAndTheNotifications) {
    httplib::Server server;
    Running running(server);
    for (const char* path : {"/users.csv", "/chunked.csv", "/users.csv?id=7"}) {
        std::vector<uint8_t> out;
        std::vector<std::string> events;
        // -2 is neither a length nor the -1 of a chunked answer, so a missing headersReceived call
        // shows as a mismatch.
        int64_t length = -2, last = 0;
        DownloadNotifications n;
        n.started = [&](int id) { events.push_back("started " + std::to_string(id)); };
        n.headersReceived = [&](int, int64_t l) { length = l; events.push_back("headers"); };
        n.progress = [&](int, int64_t got) { EXPECT_GT(got, last); last = got; };
        n.finished = [&](int, int code) { events.push_back("finished " + std::to_string(code)); };
        const DownloadResult r = DownloadToMemory(5, Url(running.port, path), out, n);
        EXPECT_EQ(r.code, 0) << path;
        EXPECT_EQ(r.httpStatus, 200);
        EXPECT_TRUE(r.boxes.empty());
        const std::string want = kBody + (std::string(path).find("id=7") != std::string::npos ? "7" : "");
        EXPECT_EQ(std::string(out.begin(), out.end()), want) << path;   // the query part is sent
        EXPECT_EQ(last, int64_t(want.size()));
        EXPECT_EQ(length, std::string(path) == "/chunked.csv" ? -1 : int64_t(want.size()));
        EXPECT_EQ(events, (std::vector<std::string>{"started 5", "headers", "finished 0"}));
    }
}

// Covers list downloads that fail or redirect, writing the kept copy, a refused connection, the
// size limit and the URL checks.
TEST(Download, ErrorPagesRedirectsAndRefusedConnections) {
    TempFolder dir;
    httplib::Server server;
    // Kept after the server's scope ends, so the later request goes to a port nobody listens on.
    int closedPort = 0;
    {
        Running running(server);
        // 404 with a short page: the status box, then "Download failed. " with its reason, the page kept.
        ListDownload d = DownloadList(1, Url(running.port, "/missing"), dir.path, "database.csv");
        EXPECT_EQ(d.code, kListDownloadFailed);
        EXPECT_EQ(d.message, "Download failed. The server answered with HTTP status 404.");
        ASSERT_EQ(d.download.boxes.size(), 2u);
        EXPECT_EQ(d.download.boxes[0].caption, "HTTP response code");
        EXPECT_EQ(d.download.boxes[0].text, "HTTP response code: 404 ");
        EXPECT_EQ(d.download.boxes[1].caption, "Internet error");
        std::vector<uint8_t> saved;
        // The saved error page is read back with a 1 MiB (1 << 20) limit and must hold all 300
        // bytes.
        ASSERT_TRUE(ReadRegularFile(dir.File("http_response.txt"), 1 << 20, saved));
        EXPECT_EQ(saved.size(), 300u);

        // A redirect is followed to the list.
        d = DownloadList(2, Url(running.port, "/moved"), dir.path, "database.csv");
        EXPECT_EQ(d.code, kListDownloadOk);
        EXPECT_EQ(d.download.httpStatus, 200);
        EXPECT_EQ(d.bytes.size(), kBody.size());
        EXPECT_TRUE(d.download.boxes.empty());

        // The copy is written only when the handler asks, after the text was accepted.
        d = DownloadList(3, "  " + Url(running.port, "/users.csv") + " ", dir.path, "database.csv");
        EXPECT_EQ(d.code, kListDownloadOk);
        EXPECT_FALSE(std::filesystem::exists(dir.File("database.csv")));
        EXPECT_EQ(SaveDownloadCopy(d), kListDownloadOk);
        ASSERT_TRUE(ReadRegularFile(dir.File("database.csv"), 1 << 20, saved));
        EXPECT_EQ(saved.size(), kBody.size());
        // The copy's folder is an existing plain file, so it cannot be created; the message must
        // name the path.
        d.copyPath = dir.File("plain-file-not-a-folder/database.csv");
        std::ofstream(dir.File("plain-file-not-a-folder")) << "x";
        EXPECT_EQ(SaveDownloadCopy(d), kListDownloadNotCreated);
        EXPECT_NE(d.message.find(d.copyPath), std::string::npos) << d.message;
        closedPort = running.port;
    }
    // Starts non-empty so the test shows a failed download empties the buffer.
    std::vector<uint8_t> out{1, 2, 3};
    const DownloadResult refused = DownloadToMemory(4, Url(closedPort, "/users.csv"), out);
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(out.empty());
    ASSERT_EQ(refused.boxes.size(), 1u);
    EXPECT_EQ(refused.boxes[0].caption, "Internet error");
    // rfind with start 0 is a starts-with check: the text must begin with "[<code>] ".
    EXPECT_EQ(refused.boxes[0].text.rfind("[" + std::to_string(refused.code) + "] ", 0), 0u) << refused.boxes[0].text;

    EXPECT_EQ(DownloadList(5, "   ", dir.path, "x.csv").code, kListDownloadEmptyUrl);
    // A body beyond the limit is refused, not kept.
    {
        httplib::Server big;
        Running running(big);
        DownloadOptions small;
        small.maxBytes = 10000;
        // 30000 bytes against a 10000-byte limit, sent chunked so no Content-Length gives the size
        // ahead; nothing may be kept.
        const DownloadResult r = DownloadToMemory(8, Url(running.port, "/chunked.csv"), out, {}, small);
        EXPECT_EQ(r.code, kDownloadTooLarge);
        EXPECT_TRUE(out.empty());
    }
    // A URL too short to be a list address fails before any request.
    EXPECT_EQ(DownloadList(6, "a.b/c", dir.path, "x.csv").code, kListDownloadShortUrl);
    EXPECT_EQ(NormaliseListUrl("example.org/users.csv"), "http://example.org/users.csv");
    EXPECT_EQ(NormaliseListUrl("HTTPS://example.org/x"), "HTTPS://example.org/x");
    EXPECT_EQ(DownloadToMemory(7, " ", out).code, kDownloadEmptyUrl);
    EXPECT_EQ(DownloadErrorText(30).rfind("[30] ", 0), 0u);
    // Codes without a known text still get the bracketed prefix.
    EXPECT_EQ(DownloadErrorText(99999), "[99999] unknown error");
}

// Only a final answer of status 200 is a list; an answer that is late, slow
// or empty meets the rule for it. The time limits are shortened for the test.
TEST(Download, StatusesEmptyLateAndSlowAnswers) {
    // Each case sets the three time limits and expects a result code and the size left in `out`.
    httplib::Server server;
    Running running(server);
    struct Case {
        const char* path;
        double firstByteSeconds, stallSeconds;
        long lowSpeedSeconds;
        int code;
        size_t size;
    };
    const Case cases[] = {
        {"/error-with-list?status=500", 30, 5, 60, kDownloadHttpStatus, 0},
        {"/error-with-list?status=404", 30, 5, 60, kDownloadHttpStatus, 0},
        {"/error-with-list?status=203", 30, 5, 60, kDownloadHttpStatus, 0},
        {"/error-with-list?status=200", 30, 5, 60, 0, ListBody().size()},
        {"/loop", 30, 5, 60, CURLE_TOO_MANY_REDIRECTS, 0},
        {"/empty", 30, 5, 60, 0, 0},
        // Headers after 1.5 s: the 1-second stall rule starts only with them.
        {"/late?ms=1500", 3, 1, 60, 0, kBody.size()},
        {"/late?ms=2500", 1, 5, 60, kDownloadNoAnswer, 0},
        {"/trickle", 30, 5, 2, kDownloadTooSlow, 0},
    };
    for (const Case& c : cases) {
        DownloadOptions options;
        options.firstByteSeconds = c.firstByteSeconds;
        options.stallSeconds = c.stallSeconds;
        options.lowSpeedSeconds = c.lowSpeedSeconds;
        // One byte in advance: failures must leave it empty, and "/empty" must replace it with
        // zero bytes.
        std::vector<uint8_t> out{1};
        const DownloadResult r = DownloadToMemory(1, Url(running.port, c.path), out, {}, options);
        EXPECT_EQ(r.code, c.code) << c.path;
        EXPECT_EQ(out.size(), c.size) << c.path;
        if (c.code == kDownloadHttpStatus) {
            // The error page is capped at 10000 bytes, though the list sent with these statuses is
            // over 46000 bytes (2000 lines of at least 23 bytes).
            EXPECT_LE(r.errorPage.size(), 10000u);
            EXPECT_FALSE(r.errorPage.empty());
            ASSERT_FALSE(r.boxes.empty());
            EXPECT_EQ(r.boxes.back().caption, "Internet error");
            EXPECT_NE(r.boxes.back().text.find("HTTP status " + std::to_string(r.httpStatus)), std::string::npos);
        }
    }
    // The too-slow code is shown in the same bracketed form as the other download errors.
    EXPECT_EQ(DownloadErrorText(kDownloadTooSlow).rfind("[28] ", 0), 0u);
}

// Uses default options; the route's 6.5-second pause after 60000 bytes must end as
// kDownloadStalled with nothing kept.
TEST(Download, AStallOfMoreThanFiveSecondsFails) {
    httplib::Server server;
    Running running(server);
    std::vector<uint8_t> out;
    const DownloadResult r = DownloadToMemory(1, Url(running.port, "/stall"), out);
    EXPECT_EQ(r.code, kDownloadStalled);
    EXPECT_TRUE(out.empty());
    ASSERT_FALSE(r.boxes.empty());
    EXPECT_EQ(r.boxes.back().caption, "Internet error");
}

TEST(Download, HttpsWithACertificateTheTestTrusts) {
    TempFolder dir;
    const std::string key = dir.File("key.pem"), cert = dir.File("cert.pem");
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert +
                                " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    httplib::Server plain;
    Running plainRunning(plain);
    const std::string downTo = Url(plainRunning.port, "/users.csv");
    // Registered before Running adds the shared routes, and points at the plain server's URL.
    server.Get("/down", [downTo](const httplib::Request&, httplib::Response& res) { res.set_redirect(downTo); });
    Running running(server);
    std::vector<uint8_t> out;
    DownloadOptions trusted;
    trusted.caFile = cert;
    const DownloadResult ok = DownloadToMemory(1, Url(running.port, "/users.csv", "https"), out, {}, trusted);
    EXPECT_EQ(ok.code, 0);
    EXPECT_EQ(out.size(), kBody.size());
    // A redirect from HTTPS down to plain HTTP is not followed.
    const DownloadResult down = DownloadToMemory(3, Url(running.port, "/down", "https"), out, {}, trusted);
    EXPECT_NE(down.code, 0);
    EXPECT_TRUE(out.empty());
    // Without the test's certificate the server is not trusted.
    const DownloadResult untrusted = DownloadToMemory(2, Url(running.port, "/users.csv", "https"), out);
    EXPECT_NE(untrusted.code, 0);
    EXPECT_TRUE(out.empty());
}

#ifdef QM_WITH_CLI
namespace {
// Runs quillmere-cli with `args`; its exit status and its output (both streams).
std::pair<int, std::string> RunCli(const std::string& args) {
    // stderr is merged into the captured output; pclose's result is a wait status, decoded below
    // with WIFEXITED and WEXITSTATUS, and -1 stands for a failed popen.
    const std::string command = CliPath() + " " + args + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::make_pair(-1, out);
    char buffer[4096];
    // Reads to end of stream in 4096-byte blocks, appending only the bytes each fread returned.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    return std::make_pair(pclose(pipe), out);
}

std::string FileText(const std::string& path) {
    std::vector<uint8_t> bytes;
    // Reads at most 16 MiB (1 << 24); the result of the read is not checked, so a missing file
    // gives an empty string.
    ReadRegularFile(path, 1 << 24, bytes);
    return std::string(bytes.begin(), bytes.end());
}
} // namespace

// Every command that stores nothing says why and exits 1; the stored lists
// and the copies of earlier downloads stay. Each case starts from a folder
// holding a stored user list, a stored repeater list and old copies.
TEST(Download, TheCommandLineToolFailsWhenNothingWasStored) {
    // Each case runs the CLI in a fresh folder and, on failure, checks that the message says the
    // reason once, that nothing reports "Stored", and that the old copies and the stored user list
    // are unchanged.
    httplib::Server server;
    Running running(server);
    struct Case {
        const char* what;
        // "{dir}" stands for the case's folder; `said` must appear in the output.
        std::string args;   // "{dir}" stands for the folder
        int exitCode;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"500 with a list", "users download --url " + Url(running.port, "/error-with-list?status=500"), 1,
         "Download failed. The server answered with HTTP status 500."},
        {"404", "repeaters download --url " + Url(running.port, "/error-with-list?status=404"), 1,
         "Download failed. The server answered with HTTP status 404."},
        {"empty answer", "users download --url " + Url(running.port, "/empty"), 1, "Download failed. The answer was empty."},
        {"small list", "users download --url " + Url(running.port, "/small-list"), 1,
         "Download failed. The answer is not a list: it holds only 82 bytes."},
        {"malformed address", "users download --url http://[::1", 1, "Download failed. [3] URL using bad/illegal format"},
        {"refused connection", "repeaters download --url http://127.0.0.1:1/rptrs.csv", 1,
         "Download failed. [7] Couldn't connect to server"},
        {"junk", "users download --url " + Url(running.port, "/junk"), 1,
         "Download failed. The answer is not a list: Unknown .csv file format"},
        {"junk repeaters", "repeaters download --url " + Url(running.port, "/junk"), 1, "The columns expected"},
        {"header only", "users import {dir}/header.csv", 1, "no usable line"},
        {"other column order", "repeaters import {dir}/columns.csv", 1, "DMR ID, Callsign, City, State, Country, Tx MHz"},
        {"damaged user file", "users show", 1, "dmr_database.dat is damaged: the header names an unknown storage method"},
        {"damaged repeater file", "repeaters show", 1, "dmr_repeater_database.dat is damaged"},
        {"damaged: no entries over data", "users show", 1,
         "dmr_database.dat is damaged: the file size does not match its header"},
        {"damaged: a link loop", "users show", 1, "dmr_database.dat is damaged: the file is missing or cannot be read"},
        {"damaged: a link loop of repeaters", "repeaters show", 1, "dmr_repeater_database.dat is damaged"},
        {"store into a path under a file", "users import {dir}/users.csv --dir {dir}/plain/sub", 1,
         "Could not create the folder"},
        {"store into an occupied name", "users import {dir}/users.csv --dir {dir}/occupied", 1,
         "Could not store the user database in"},
        {"a new folder is made", "users import {dir}/users.csv --dir {dir}/new/sub", 0, "Stored 1 user"},
        {"a list", "users download --url " + Url(running.port, "/error-with-list?status=200"), 0, "Stored 2000 users"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        CUserLists users;
        users.directory = dir.path;
        const std::string one = "Radio_ID,Callsign,Name,City,State,Country,Remarks\n1000,A1,First,,,Land\n";
        // Stores one user (ID 1000) before the command runs; the failure checks later expect Load
        // to still find exactly one.
        ASSERT_EQ(users.ParseDatabaseText(0, reinterpret_cast<const uint8_t*>(one.data()), one.size()), 0);
        ASSERT_EQ(WriteFileSafely(dir.File("database.csv"), std::string("old")), kWriteOk);
        ASSERT_EQ(WriteFileSafely(dir.File("repeater_database.csv"), std::string("old")), kWriteOk);
        ASSERT_EQ(WriteFileSafely(dir.File("users.csv"), one), kWriteOk);
        ASSERT_EQ(WriteFileSafely(dir.File("header.csv"), std::string("Radio_ID,Callsign,Name,City,State,Country,Remarks\n")), kWriteOk);
        ASSERT_EQ(WriteFileSafely(dir.File("columns.csv"), std::string("AB1CD,262123,Town,Land,Country,1,439.5\n")), kWriteOk);
        ASSERT_EQ(WriteFileSafely(dir.File("plain"), std::string("x")), kWriteOk);
        // A folder occupies the name of the stored user file, so storing there must fail.
        std::filesystem::create_directories(dir.File("occupied/dmr_database.dat"));
        if (std::string(c.what) == "damaged user file" || std::string(c.what) == "damaged repeater file") {
            std::vector<uint8_t> damaged(34, 0);
            // Builds a 34-byte header with one of two header values, chosen by case, little-endian
            // in bytes 0 to 3 and the raw size in bytes 13 to 16.
            const uint32_t magic = std::string(c.what) == "damaged user file" ? 0xA837E7B9u : 0xAD6A3E97u;
            const uint32_t rawSize = magic == 0xA837E7B9u ? 248 : 2484;   // one entry
            for (int i = 0; i < 4; ++i) damaged[size_t(i)] = uint8_t(magic >> (8 * i)), damaged[13 + size_t(i)] = uint8_t(rawSize >> (8 * i));
            damaged[4] = 1;
            damaged[8] = 7;   // no such storage method
            // The checksum covers the first 33 bytes while its own field is still zero, and is
            // then stored little-endian in bytes 29 to 32.
            const uint32_t crc = DatabaseChecksum(damaged.data(), 33);
            for (int i = 0; i < 4; ++i) damaged[29 + size_t(i)] = uint8_t(crc >> (8 * i));
            const char* name = std::string(c.what) == "damaged user file" ? "dmr_database.dat" : "dmr_repeater_database.dat";
            ASSERT_EQ(WriteFileSafely(dir.File(name), damaged), kWriteOk);
        }
        if (std::string(c.what) == "damaged: no entries over data") {
            // A header of no entries in front of a plain entry's data.
            std::vector<uint8_t> file(33, 0), entry(248, 0);
            const auto put = [&file](size_t at, uint32_t v) {
                for (int i = 0; i < 4; ++i) file[at + size_t(i)] = uint8_t(v >> (8 * i));
            };
            put(0, kUserDatabaseMagic);
            // The data checksum is taken over zero bytes of entry, and the header checksum is
            // taken after it is stored; the 248-byte entry then makes the file longer than its
            // header allows.
            put(17, DatabaseChecksum(entry.data(), 0));
            put(29, DatabaseChecksum(file.data(), 33));
            file.insert(file.end(), entry.begin(), entry.end());
            ASSERT_EQ(WriteFileSafely(dir.File("dmr_database.dat"), file), kWriteOk);
        }
        // Two symbolic links pointing at each other, so opening the stored file fails.
        if (std::string(c.what).rfind("damaged: a link loop", 0) == 0) {
            const std::string name = c.args.rfind("users", 0) == 0 ? "dmr_database.dat" : "dmr_repeater_database.dat";
            std::filesystem::remove(dir.File(name));
            std::filesystem::create_symlink(dir.File(name + ".2"), dir.File(name));
            std::filesystem::create_symlink(dir.File(name), dir.File(name + ".2"));
        }
        std::string args = c.args;
        // Replaces each "{dir}"; 5 is the length of "{dir}".
        for (size_t at; (at = args.find("{dir}")) != std::string::npos;) args.replace(at, 5, dir.path);
        // Cases without their own --dir get the temporary folder, so every run writes only there.
        if (args.find("--dir") == std::string::npos) args += " --dir " + dir.path;
        const auto [status, out] = RunCli(args);
        // A run ended by a signal counts as -1 and can match no expected code.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exitCode) << c.what << ": " << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << c.what << ": " << out;
        if (c.exitCode != 0) {
            // A download's reason is said once, in the failure message.
            const std::string said = c.said, failed = "Download failed. ";
            if (said.rfind(failed, 0) == 0) {
                const std::string reason = said.substr(failed.size());
                // The search for a second copy starts one byte past the first; npos means the
                // reason was said once.
                EXPECT_EQ(out.find(reason, out.find(reason) + 1), std::string::npos) << c.what << ": " << out;
            }
            EXPECT_EQ(out.find("Stored"), std::string::npos) << c.what << ": " << out;
            EXPECT_EQ(FileText(dir.File("database.csv")), "old") << c.what;
            EXPECT_EQ(FileText(dir.File("repeater_database.csv")), "old") << c.what;
            CUserLists stored;
            stored.directory = dir.path;
            stored.Load();
            // Damaged cases skip the count, since the damaged file stands where the stored list
            // would be.
            if (std::string(c.what).rfind("damaged", 0) != 0) {
                EXPECT_EQ(stored.database.size(), 1u) << c.what;
            }
        } else if (std::string(c.what) == "a list") {
            EXPECT_EQ(FileText(dir.File("database.csv")), ListBody());
        }
    }
}

// Lines with IDs the radio cannot hold are left out of what is stored; a
// debug log that cannot be written fails the command though the list was stored.
TEST(Download, TheCommandLineToolTellsWhatItLeftOutOrCouldNotWrite) {
    // Five IDs: 4294967291, 16777216, 0 and -5 are left out and 16777215 is kept, so exactly one
    // user is stored and the command still succeeds.
    TempFolder dir;
    std::ofstream(dir.File("users.csv")) << "Radio_ID,Callsign,Name,City,State,Country,Remarks\n"
                                            "4294967291,A,N,C,S,L\n16777216,B,N,C,S,L\n0,C,N,C,S,L\n-5,D,N,C,S,L\n"
                                            "16777215,E,N,C,S,L\n";
    auto [status, out] = RunCli("users import " + dir.File("users.csv") + " --dir " + dir.path);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << out;
    EXPECT_NE(out.find("Stored 1 user\n"), std::string::npos) << out;

    std::ofstream(dir.File("rptrs.csv")) << "262123,AB1CD,Town,Land,Country,439.5,1\n";
    // A folder where the debug log should go makes writing it fail after the repeater was stored,
    // so the exit is 1 while "Stored 1 repeater" still appears.
    std::filesystem::create_directory(dir.File("repeater_parse_debug.txt"));
    std::tie(status, out) = RunCli("repeaters import " + dir.File("rptrs.csv") + " --debug --dir " + dir.path);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << out;
    EXPECT_NE(out.find("Stored 1 repeater\n"), std::string::npos) << out;
    EXPECT_NE(out.find("The debug log " + dir.File("repeater_parse_debug.txt") + " could not be written: "),
              std::string::npos)
        << out;
}

// quillmere-cli downloads from the servers in the settings file's "Lists"
// section; --url still comes first, and a settings file that is not there is
// an error rather than a silent fall back to the public servers.
TEST(Download, TheCommandLineToolTakesItsServersFromTheSettingsFile) {
    httplib::Server server;
    Running running(server);
    TempFolder dir;
    const std::string settings = dir.File("quillmere.ini");
    // A [Lists] section whose UserDatabaseHttps points at the local 400-user route, after an
    // unrelated section.
    ASSERT_EQ(WriteFileSafely(settings, "[Misc]\nTab=3\n\n[Lists]\nUserDatabaseHttps=" +
                                            Url(running.port, "/lists/users.csv") + "\n"), 0);
    const auto run = [&](const std::string& args) { return RunCli(args + " --dir " + dir.path); };

    auto [code, out] = run("users download --settings " + settings);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("Stored 400 users"), std::string::npos) << out;

    // --url wins over the settings file: the good list named there is ignored and "/missing"
    // fails.
    std::tie(code, out) = run("users download --settings " + settings + " --url " + Url(running.port, "/missing"));
    EXPECT_NE(code, 0) << out;
    EXPECT_NE(out.find("Download failed"), std::string::npos) << out;

    // A settings file that does not exist must fail, not fall back to other servers.
    std::tie(code, out) = run("users download --settings " + dir.File("absent.ini"));
    EXPECT_NE(code, 0) << out;
    EXPECT_NE(out.find("Could not read the settings file"), std::string::npos) << out;
}
#endif
