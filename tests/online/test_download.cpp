// Downloads against a local HTTP and HTTPS server started by the test.
#include <gtest/gtest.h>
#include <httplib.h>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <tuple>
#include "codeplug/safe_file.h"
#include "online/download.h"
#include "online_fixtures.h"

namespace {
const std::string kBody(30000, 'x');

void Routes(httplib::Server& s) {
    s.Get("/users.csv", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(kBody + (req.has_param("id") ? req.get_param_value("id") : std::string()), "text/csv");
    });
    s.Get("/chunked.csv", [](const httplib::Request&, httplib::Response& res) {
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
        res.status = 404;
        res.set_content(std::string(300, 'e'), "text/html");
    });
    s.Get("/lists/users.csv", [](const httplib::Request&, httplib::Response& res) {
        std::string list = "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\r\n";
        for (int i = 0; i < 400; ++i)
            list += std::to_string(2620000 + i) + ",DL" + std::to_string(1000 + i) + ",Anna,Meier,Bonn,NW,Germany\r\n";
        res.set_content(list, "text/csv");
    });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/users.csv"); });
    s.Get("/stall", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/csv", [](size_t offset, httplib::DataSink& sink) {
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
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Running() {
        server.stop();
        thread.join();
    }
};

std::string Url(int port, const std::string& path, const char* scheme = "http") {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
}
} // namespace

TEST(Download, BodiesWithAndWithoutLengthAndTheNotifications) {
    httplib::Server server;
    Running running(server);
    for (const char* path : {"/users.csv", "/chunked.csv", "/users.csv?id=7"}) {
        std::vector<uint8_t> out;
        std::vector<std::string> events;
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

TEST(Download, ErrorPagesRedirectsAndRefusedConnections) {
    TempFolder dir;
    httplib::Server server;
    int closedPort = 0;
    {
        Running running(server);
        // 404 with a short page: the status box, then "Download failed. " with the page kept.
        ListDownload d = DownloadList(1, Url(running.port, "/missing"), dir.path, "database.csv");
        EXPECT_EQ(d.code, kListDownloadTooShort);
        EXPECT_EQ(d.message, "Download failed. ");
        ASSERT_EQ(d.download.boxes.size(), 1u);
        EXPECT_EQ(d.download.boxes[0].caption, "HTTP response code");
        EXPECT_EQ(d.download.boxes[0].text, "HTTP response code: 404 ");
        std::vector<uint8_t> saved;
        ASSERT_TRUE(ReadRegularFile(dir.File("http_response.txt"), 1 << 20, saved));
        EXPECT_EQ(saved.size(), 300u);
        EXPECT_FALSE(std::filesystem::exists(dir.File("database.csv")));

        // A redirect is not followed.
        d = DownloadList(2, Url(running.port, "/moved"), dir.path, "database.csv");
        EXPECT_EQ(d.code, kListDownloadTooShort);
        EXPECT_EQ(d.download.httpStatus, 302);

        // Success keeps a copy.
        d = DownloadList(3, "  " + Url(running.port, "/users.csv") + " ", dir.path, "database.csv");
        EXPECT_EQ(d.code, kListDownloadOk);
        ASSERT_TRUE(ReadRegularFile(dir.File("database.csv"), 1 << 20, saved));
        EXPECT_EQ(saved.size(), kBody.size());
        closedPort = running.port;
    }
    std::vector<uint8_t> out{1, 2, 3};
    const DownloadResult refused = DownloadToMemory(4, Url(closedPort, "/users.csv"), out);
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(out.empty());
    ASSERT_EQ(refused.boxes.size(), 1u);
    EXPECT_EQ(refused.boxes[0].caption, "Internet error");
    EXPECT_EQ(refused.boxes[0].text.rfind("[" + std::to_string(refused.code) + "] ", 0), 0u) << refused.boxes[0].text;

    EXPECT_EQ(DownloadList(5, "   ", dir.path, "x.csv").code, kListDownloadEmptyUrl);
    // A body beyond the limit is refused, not kept.
    {
        httplib::Server big;
        Running running(big);
        DownloadOptions small;
        small.maxBytes = 10000;
        const DownloadResult r = DownloadToMemory(8, Url(running.port, "/chunked.csv"), out, {}, small);
        EXPECT_EQ(r.code, kDownloadTooLarge);
        EXPECT_TRUE(out.empty());
    }
    EXPECT_EQ(DownloadList(6, "a.b/c", dir.path, "x.csv").code, kListDownloadShortUrl);
    EXPECT_EQ(NormaliseListUrl("example.org/users.csv"), "http://example.org/users.csv");
    EXPECT_EQ(NormaliseListUrl("HTTPS://example.org/x"), "HTTPS://example.org/x");
    EXPECT_EQ(DownloadToMemory(7, " ", out).code, kDownloadEmptyUrl);
    EXPECT_EQ(DownloadErrorText(30).rfind("[30] ", 0), 0u);
    EXPECT_EQ(DownloadErrorText(99999), "[99999] unknown error");
}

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
    Running running(server);
    std::vector<uint8_t> out;
    DownloadOptions trusted;
    trusted.caFile = cert;
    const DownloadResult ok = DownloadToMemory(1, Url(running.port, "/users.csv", "https"), out, {}, trusted);
    EXPECT_EQ(ok.code, 0);
    EXPECT_EQ(out.size(), kBody.size());
    // Without the test's certificate the server is not trusted.
    const DownloadResult untrusted = DownloadToMemory(2, Url(running.port, "/users.csv", "https"), out);
    EXPECT_NE(untrusted.code, 0);
    EXPECT_TRUE(out.empty());
}

#ifdef QM_CLI_PATH
// quillmere-cli downloads from the servers in the settings file's "Lists"
// section; --url still comes first, and a settings file that is not there is
// an error rather than a silent fall back to the public servers.
TEST(Download, TheCommandLineToolTakesItsServersFromTheSettingsFile) {
    httplib::Server server;
    Running running(server);
    TempFolder dir;
    const std::string settings = dir.File("quillmere.ini");
    ASSERT_EQ(WriteFileSafely(settings, "[Misc]\nTab=3\n\n[Lists]\nUserDatabaseHttps=" +
                                            Url(running.port, "/lists/users.csv") + "\n"), 0);
    const auto run = [&](const std::string& args) {
        const std::string command = std::string(QM_CLI_PATH) + " " + args + " --dir " + dir.path + " 2>&1";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return std::make_pair(-1, out);
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        return std::make_pair(pclose(pipe), out);
    };

    auto [code, out] = run("users download --settings " + settings);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("Stored 400 users"), std::string::npos) << out;

    std::tie(code, out) = run("users download --settings " + settings + " --url " + Url(running.port, "/missing"));
    EXPECT_NE(code, 0) << out;
    EXPECT_NE(out.find("Download failed"), std::string::npos) << out;

    std::tie(code, out) = run("users download --settings " + dir.File("absent.ini"));
    EXPECT_NE(code, 0) << out;
    EXPECT_NE(out.find("Could not read the settings file"), std::string::npos) << out;
}
#endif
