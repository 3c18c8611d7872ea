/*
 * Fetches a whole resource over HTTP or HTTPS into memory with one libcurl easy handle, then wraps
 * that fetch in the common steps of a list download. DownloadToMemory fills a Transfer that the
 * header, body and progress callbacks share through libcurl's user pointer. OnHeader finds where
 * each answer's header block ends, and HeadersDone records status and length once per answer.
 * OnBody appends the list or keeps the start of an error page, and OnTick enforces the
 * first-answer and stall deadlines. After curl_easy_perform returns, the flags those callbacks set
 * decide the result, checked in a fixed order. DownloadList calls it and keeps short or error
 * answers in http_response.txt, and SaveDownloadCopy writes the accepted body later.
 */
#include "online/download.h"
#include <curl/curl.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <mutex>
#include "codeplug/io/safe_file.h"
#include "online/list_text.h"

namespace {
// Sent as the User-Agent header of every request.
constexpr const char* kUserAgent = "Mozilla/5.0 (Windows NT 6.1; WOW64; Trident/7.0; AS; rv:11.0) like Gecko";
// Room taken at the headers: a list of normal size never reallocates, and a
// Content-Length a server makes up costs no more than this.
constexpr int64_t kMaxReserve = int64_t(32) << 20;
// A successful body shorter than this many bytes is not taken as a list by DownloadList, and
// OnBody keeps an error page only up to this size.
constexpr size_t kShortAnswer = 10000;

// curl_global_init must run before any easy handle is made; call_once keeps downloads started on
// several threads from racing on it.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using Clock = std::chrono::steady_clock;

// Prefix test on a header line that is not zero-terminated: `n` bounds the read, and only the data
// side is folded, so lowerPrefix must already be lower case, e.g. "Location: x" matches
// "location:".
bool StartsWithNoCase(const char* data, size_t n, const char* lowerPrefix) {
    const size_t k = std::strlen(lowerPrefix);
    if (n < k) return false;
    for (size_t i = 0; i < k; ++i)
        if (std::tolower(static_cast<unsigned char>(data[i])) != lowerPrefix[i]) return false;
    return true;
}

// State shared by the three callbacks of one transfer; every pointer refers to objects of
// DownloadToMemory or its caller that outlive curl_easy_perform. The flags record why the transfer
// was aborted, so DownloadToMemory can tell its own aborts from plain libcurl errors.
struct Transfer {
    int id = 0;
    std::vector<uint8_t>* out = nullptr;
    const DownloadNotifications* notify = nullptr;
    CURL* curl = nullptr;
    DownloadResult* result = nullptr;
    const DownloadOptions* options = nullptr;
    Clock::time_point started = Clock::now(), lastData = Clock::now();
    bool headersSent = false, stalled = false, tooLarge = false, noAnswer = false, badStatus = false;
    bool redirectAhead = false;   // the answer being read names a Location that libcurl follows

    // Runs once per answer: headersSent guards it, and OnHeader clears the guard when a new status
    // line starts. It reads status and Content-Length from libcurl, tells the window, adds a box
    // for a status of 300 or more, and for status 200 reserves room.
    void HeadersDone() {
        if (headersSent) return;
        headersSent = true;
        long status = -1;
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        result->httpStatus = status > 0 ? status : -1;
        result->contentLength = length >= 0 ? int64_t(length) : -1;
        if (notify->headersReceived) notify->headersReceived(id, result->contentLength);
        if (result->httpStatus >= 300)
            result->boxes.push_back({"HTTP response code", "HTTP response code: " + std::to_string(result->httpStatus) + " "});
        // Any final status but 200, 204 and 206 included, sends the body to errorPage instead of
        // `out`.
        badStatus = result->httpStatus != 200;
        if (!badStatus) {
            // Content-Length plus a 1000000-byte margin, or 20000000 without one, capped by
            // kMaxReserve and maxBytes: a length of 40 MiB asks for about 42.9 MB but reserves 32
            // MiB.
            const int64_t reserve = result->contentLength > 0 ? result->contentLength + 1000000 : 20000000;
            out->reserve(size_t(std::min({reserve, kMaxReserve, options->maxBytes})));
        }
        // The stall rule runs from here on.
        lastData = Clock::now();
    }
};

// Sees every header line, status line and blank line ending a block, for each answer of the
// transfer, interim and redirect answers included; returning anything but n makes libcurl abort.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (StartsWithNoCase(data, n, "http/")) {   // a new answer starts (after a redirect or a 1xx)
        t->redirectAhead = false;
        t->headersSent = false;
    } else if (StartsWithNoCase(data, n, "location:")) {
        // A Location header means a followed redirect only when redirects are allowed; otherwise
        // the 3xx is the final answer and its headers must be reported.
        t->redirectAhead = t->options->maxRedirects > 0;
    }
    // The blank line ending a header block arrives as "\r\n" or "\n", so n is 1 or 2.
    if (n <= 2 && (n == 0 || data[0] == '\r' || data[0] == '\n')) {
        long status = 0;
        curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
        // A 1xx answer and a 3xx that libcurl will follow are not final, so HeadersDone waits for
        // the next block; a 3xx without a followed Location is final and fails on its status.
        const bool interim = status > 0 && status < 200;
        const bool followed = status >= 300 && status < 400 && t->redirectAhead;
        if (!interim && !followed) t->HeadersDone();
    }
    return n;
}

// HeadersDone is called again in case no blank header line was seen; the guard makes it a no-op
// otherwise. Returning fewer than n bytes makes libcurl stop with a write error, which
// DownloadToMemory reports through tooLarge or badStatus instead.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->HeadersDone();
    if (t->badStatus) {
        // An error answer is not read to its end: its start is kept to show.
        std::vector<uint8_t>& page = t->result->errorPage;
        // Copies at most what is left of the 10000 bytes: with 9000 kept and a 4096-byte chunk,
        // 1000 are copied and 0 is returned, which ends the transfer.
        page.insert(page.end(), data, data + std::min(n, kShortAnswer - std::min(kShortAnswer, page.size())));
        return page.size() < kShortAnswer ? n : 0;
    }
    // Checked before appending, so `out` never grows past maxBytes.
    if (int64_t(t->out->size() + n) > t->options->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->out->insert(t->out->end(), data, data + n);
    // A zero-length chunk does not reset the stall clock.
    if (n) {
        t->lastData = Clock::now();
        if (t->notify->progress) t->notify->progress(t->id, int64_t(t->out->size()));
    }
    return n;
}

// Progress callback; a nonzero return aborts the transfer. Before the final headers it measures
// firstByteSeconds from the start, across redirects too, and after them stallSeconds since the
// last body data or since HeadersDone.
int OnTick(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    const Clock::time_point now = Clock::now();
    if (!t->headersSent) {
        if (std::chrono::duration<double>(now - t->started).count() >= t->options->firstByteSeconds) {
            t->noAnswer = true;
            return 1;
        }
        return 0;
    }
    if (std::chrono::duration<double>(now - t->lastData).count() >= t->options->stallSeconds) {
        t->stalled = true;
        return 1;
    }
    return 0;
}
} // namespace

// The switch comes first, so these codes get these sentences even where libcurl has its own text
// for the same number; any other code gets libcurl's text, prefixed with the code in brackets.
std::string DownloadErrorText(int code) {
    switch (code) {
    case kDownloadHttpStatus: return "[22] The server did not answer with the list.";
    case kDownloadTooSlow: return "[28] The download was too slow: less than 1 KiB per second for 60 seconds.";
    case kDownloadStalled: return "[30] The download stalled: no data arrived for 5 seconds.";
    case kDownloadNoAnswer: return "[112] The server did not answer within 30 seconds.";
    case kDownloadEmptyUrl: return "[87] The URL is empty.";
    case kDownloadTooLarge: return "[111] The download is too large for a list.";
    default: break;
    }
    // Codes outside libcurl's range, or without a text, give "[code] unknown error", e.g. -5 gives
    // "[-5] unknown error".
    const char* text = code > 0 && code < CURL_LAST ? curl_easy_strerror(CURLcode(code)) : nullptr;
    if (!text || !*text || std::string(text) == "Unknown error") return "[" + std::to_string(code) + "] unknown error";
    return "[" + std::to_string(code) + "] " + text;
}

// The notifications run started first and finished last, with failed just before finished on any
// failure. `out` is cleared on entry and again on every failure after the transfer, so it holds
// data only when code is 0.
DownloadResult DownloadToMemory(int id, const std::string& url, std::vector<uint8_t>& out,
                                const DownloadNotifications& notify, const DownloadOptions& options) {
    DownloadResult result;
    out.clear();
    if (notify.started) notify.started(id);
    const auto fail = [&](int code, const std::string& detail) {
        result.code = code;
        std::string text = DownloadErrorText(code);
        if (!detail.empty()) text += " (" + detail + ")";
        result.boxes.push_back({"Internet error", text});
        if (notify.failed) notify.failed(id, code);
        if (notify.finished) notify.finished(id, code);
        return result;
    };
    // An empty URL fails without a box and before libcurl is touched.
    const std::string trimmed = TrimBlanks(url);
    if (trimmed.empty()) {
        result.code = kDownloadEmptyUrl;
        if (notify.failed) notify.failed(id, result.code);
        if (notify.finished) notify.finished(id, result.code);
        return result;
    }
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) return fail(CURLE_FAILED_INIT, {});
    Transfer t;
    t.id = id;
    t.out = &out;
    t.notify = &notify;
    t.curl = curl;
    t.result = &result;
    t.options = &options;

    // libcurl writes its detailed error text here during the transfer; it becomes the detail of a
    // plain libcurl failure.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: text/*");
    headers = curl_slist_append(headers, "Content-Type: text/*");
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(curl, CURLOPT_URL, trimmed.c_str());
    // Only HTTP and HTTPS may be fetched, whatever scheme the URL names.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // Redirects are followed, but never from HTTPS down to plain HTTP.
    const bool secure = LowerAscii(trimmed).rfind("https://", 0) == 0;
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    // The connect phase gets the same limit as the first answer, in milliseconds: 30 seconds gives
    // 30000.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(options.firstByteSeconds * 1000));
    // libcurl's low-speed rule ends a transfer with CURLE_OPERATION_TIMEDOUT, which is reported as
    // kDownloadTooSlow once headers were in.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
    // Keeps libcurl from using signals for its timeouts, as a download run on a worker thread
    // needs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // The progress callback, and with it OnTick's deadlines, only runs with NOPROGRESS off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnTick);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    if (!options.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());

    const CURLcode rc = curl_easy_perform(curl);
    // Records status and length even when no body arrived; a no-op when they already were.
    if (rc == CURLE_OK) t.HeadersDone();
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    const auto failed = [&](int code, const std::string& detail) {
        out.clear();
        return fail(code, detail);
    };
    // Order matters: the transfer's own aborts come first, since each also leaves a libcurl error
    // code that would be reported instead. A libcurl timeout before any headers is the connect
    // limit and counts as no answer; after them it is the low-speed rule.
    if (t.noAnswer || (rc == CURLE_OPERATION_TIMEDOUT && !t.headersSent)) return failed(kDownloadNoAnswer, {});
    if (t.stalled) return failed(kDownloadStalled, {});
    if (t.tooLarge) return failed(kDownloadTooLarge, {});
    if (t.badStatus) return failed(kDownloadHttpStatus, "HTTP status " + std::to_string(result.httpStatus));
    if (rc == CURLE_OPERATION_TIMEDOUT) return failed(kDownloadTooSlow, {});
    if (rc != CURLE_OK) return failed(int(rc), errorBuffer);
    if (notify.finished) notify.finished(id, 0);
    return result;
}

namespace {
// Why a download failed, in a sentence: the status of an answer that was not
// the list, else the error's text (libcurl's, with its details).
std::string FailureReason(const DownloadResult& r) {
    if (r.code == kDownloadHttpStatus && r.httpStatus > 0)
        return "The server answered with HTTP status " + std::to_string(r.httpStatus) + ".";
    // Searches from the newest box, so the "Internet error" box that fail added last wins.
    for (auto box = r.boxes.rbegin(); box != r.boxes.rend(); ++box)
        if (box->caption == "Internet error") return box->text;
    return DownloadErrorText(r.code);
}
} // namespace

// Empty unless the list download succeeded; then the text of each download box, in the order they
// were added.
std::vector<std::string> DownloadNotices(const ListDownload& d) {
    std::vector<std::string> notices;
    if (d.code != kListDownloadOk) return notices;
    for (const DownloadBox& box : d.download.boxes) notices.push_back(box.text);
    return notices;
}

std::string DownloadRefusedText(const std::string& parserReason) {
    return "Download failed. The answer is not a list: " + parserReason;
}

std::string NormaliseListUrl(const std::string& url) {
    std::string u = TrimBlanks(url);
    if (u.empty()) return u;
    const std::string lower = LowerAscii(u);
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) u = "http://" + u;
    return u;
}

ListDownload DownloadList(int id, const std::string& url, const std::string& directory, const std::string& copyName,
                          const DownloadNotifications& notify, const DownloadOptions& options) {
    ListDownload d;
    const std::string trimmed = TrimBlanks(url);
    if (trimmed.empty()) {
        d.code = kListDownloadEmptyUrl;
        return d;
    }
    // A trimmed URL of fewer than 8 characters is refused before anything is fetched.
    if (trimmed.size() < 8) {
        d.code = kListDownloadShortUrl;
        return d;
    }
    d.url = NormaliseListUrl(trimmed);
    // An empty directory means the current one.
    const std::string folder = directory.empty() ? std::string(".") : directory;
    d.copyPath = folder + "/" + copyName;
    d.download = DownloadToMemory(id, d.url, d.bytes, notify, options);
    // Keeps an answer for inspection with each "\n" written as "\r\n"; the write's result is not
    // checked.
    const auto keepAnswer = [&folder](const std::vector<uint8_t>& bytes) {
        std::string text;
        for (uint8_t b : bytes) {
            if (b == '\n') text += '\r';
            text += char(b);
        }
        WriteFileSafely(folder + "/http_response.txt", text);
    };
    // The error page is kept only when one was read, so a failure without a body leaves an earlier
    // http_response.txt as it was.
    if (d.download.code != 0) {
        if (!d.download.errorPage.empty()) keepAnswer(d.download.errorPage);
        d.code = kListDownloadFailed;
        d.message = "Download failed. " + FailureReason(d.download);
        return d;
    }
    // A body under 10000 bytes is refused and kept in http_response.txt, while `bytes` still holds
    // it.
    if (d.bytes.size() < kShortAnswer) {
        keepAnswer(d.bytes);
        d.code = kListDownloadTooShort;
        d.message = "Download failed. " + (d.bytes.empty() ? std::string("The answer was empty.")
                                                            : "The answer is not a list: it holds only " +
                                                                  std::to_string(d.bytes.size()) + " bytes.");
    }
    return d;
}

// Create failures and refusals from WriteFileSafely become kListDownloadNotCreated, any other
// failure kListDownloadNotSaved, with its reason in parentheses.
int SaveDownloadCopy(ListDownload& d) {
    std::string why;
    const int saved = WriteFileSafely(d.copyPath, d.bytes, &why);
    if (saved == kWriteOk) return kListDownloadOk;
    const bool notCreated = saved == kWriteCannotCreate || saved == kWriteRefused;
    d.message = (notCreated ? "Could not create a file for the downloaded data .. " : "Could not save the downloaed data to ") +
                d.copyPath + " (" + why + ")";
    return notCreated ? kListDownloadNotCreated : kListDownloadNotSaved;
}
