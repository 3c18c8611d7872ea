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
    kDownloadStalled = 30,        // no data for 5 seconds
    kDownloadEmptyUrl = 87,
    kDownloadTooLarge = 111,      // more than DownloadOptions::maxBytes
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
    long httpStatus = -1;
    int64_t contentLength = -1;
    std::vector<DownloadBox> boxes;
};

// One GET of a whole resource into `out` over HTTP or HTTPS. No redirect is
// followed (a redirect is an answer like any other); a transfer that brings
// no data for `stallSeconds` fails with kDownloadStalled. Safe to run on a
// worker thread: it shows nothing itself, the caller shows result.boxes.
struct DownloadOptions {
    double stallSeconds = 5.0;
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
// "http://" in front of a URL without a scheme, downloads, saves a short
// answer to "http_response.txt" and the body to `copyPath`. On success
// `bytes` holds the body for the parser. `message` gets the failure text
// the handler shows ("Download failed. ", "Could not create ...").
struct ListDownload {
    int code = 0;
    std::string url;              // as fetched
    std::vector<uint8_t> bytes;
    DownloadResult download;
    std::string message;
};
ListDownload DownloadList(int id, const std::string& url, const std::string& directory, const std::string& copyName,
                          const DownloadNotifications& notify = {}, const DownloadOptions& options = {});
// The URL as it will be fetched ("http://" in front when it has no scheme);
// empty for an empty URL.
std::string NormaliseListUrl(const std::string& url);
