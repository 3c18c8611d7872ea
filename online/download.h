#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a download tells its window while it runs. Called on the thread that
// runs the download; every member may be empty.
struct DownloadNotifications {
    std::function<void(int id)> started;
    std::function<void(int id, int64_t contentLength)> headersReceived;   // -1 without Content-Length
    std::function<void(int id, int64_t received)> progress;
    std::function<void(int id, int code)> failed;
    std::function<void(int id, int code)> finished;
};

// Error codes of DownloadToMemory besides libcurl's own (CURLcode values).
enum DownloadCode {
    kDownloadHttpStatus = 22,     // the final answer's status is not 200
    kDownloadTooSlow = 28,        // slower than the low-speed limit for its whole time
    kDownloadStalled = 30,        // no data for 5 seconds once the headers were in
    kDownloadEmptyUrl = 87,
    kDownloadTooLarge = 111,      // more than DownloadOptions::maxBytes
    kDownloadNoAnswer = 112,      // no answer's headers within DownloadOptions::firstByteSeconds
};
// Today's user list is about 25 MB; nothing larger is a list.
constexpr int64_t kMaxDownloadSize = int64_t(256) << 20;

// Boxes the window shows for the download, in order (an "HTTP response code"
// box for a status of 300 or more, an "Internet error" box for a failure).
struct DownloadBox {
    std::string caption, text;
};

struct DownloadResult {
    int code = 0;             // 0 or the error code
    long httpStatus = -1;     // of the final answer
    int64_t contentLength = -1;
    std::vector<DownloadBox> boxes;
    std::vector<uint8_t> errorPage;   // the start of the body of an answer whose status is not 200
};

// One GET of a whole resource into `out` over HTTP or HTTPS. Redirects are
// followed (never from HTTPS to HTTP); only a final answer with status 200 is
// a success: any other fails with kDownloadHttpStatus, keeping the first
// 10000 bytes of its body in result.errorPage. Until the answer's headers are
// in, `firstByteSeconds` apply; after them, a transfer that brings no data for
// `stallSeconds` fails with kDownloadStalled, and one that stays below
// `lowSpeedBytes` per second for `lowSpeedSeconds` with kDownloadTooSlow.
// Safe to run on a worker thread: it shows nothing itself, the caller shows
// result.boxes.
struct DownloadOptions {
    double stallSeconds = 5.0;
    double firstByteSeconds = 30.0;
    long lowSpeedBytes = 1024;
    long lowSpeedSeconds = 60;
    long maxRedirects = 5;
    std::string caFile;   // extra certificate authorities to trust (empty: the system's)
    int64_t maxBytes = kMaxDownloadSize;
};
DownloadResult DownloadToMemory(int id, const std::string& url, std::vector<uint8_t>& out,
                                const DownloadNotifications& notify = {}, const DownloadOptions& options = {});

// "[%d] %s", "[%d] unknown error" or "[%d] unknown error .. %d".
std::string DownloadErrorText(int code);

// The result codes of a list download as the handlers give them.
enum ListDownloadCode {
    kListDownloadOk = 0,
    kListDownloadEmptyUrl = -1,
    kListDownloadShortUrl = -2,
    kListDownloadFailed = -4,
    kListDownloadTooShort = -5,
    kListDownloadNotCreated = -6,
    kListDownloadNotSaved = -7,
};

// The common steps of the list download handlers: trims the URL, puts
// "http://" in front of a URL without a scheme, downloads and saves a short
// answer or an error page to "http_response.txt". On success `bytes` holds
// the body for the parser. `message` gets the failure text the handler
// shows: "Download failed. " followed by the reason (the HTTP status,
// libcurl's text of the error, "the answer was empty", "the answer is not a
// list ..."). The copy of the body ("database.csv") is written by
// SaveDownloadCopy once the parser has accepted the text, so a refused answer
// never replaces the copy of a good one.
struct ListDownload {
    int code = 0;
    std::string url;              // as fetched
    std::vector<uint8_t> bytes;
    DownloadResult download;
    std::string message;
    std::string copyPath;         // where SaveDownloadCopy writes the body
};
ListDownload DownloadList(int id, const std::string& url, const std::string& directory, const std::string& copyName,
                          const DownloadNotifications& notify = {}, const DownloadOptions& options = {});
// Writes the accepted body to d.copyPath: kListDownloadOk, or
// kListDownloadNotCreated / kListDownloadNotSaved with d.message naming the
// file and the reason.
int SaveDownloadCopy(ListDownload& d);
// The download's own notices a handler shows before going on: none when the
// download failed, since d.message then names the reason already.
std::vector<std::string> DownloadNotices(const ListDownload& d);
// The text a handler shows when the parser refused a downloaded body:
// "Download failed. The answer is not a list: " and the parser's reason.
std::string DownloadRefusedText(const std::string& parserReason);
// The URL as it will be fetched ("http://" in front when it has no scheme);
// empty for an empty URL.
std::string NormaliseListUrl(const std::string& url);
