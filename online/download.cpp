#include "online/download.h"
#include <curl/curl.h>
#include <algorithm>
#include <chrono>
#include <mutex>
#include "codeplug/safe_file.h"
#include "online/list_text.h"

namespace {
constexpr const char* kUserAgent = "Mozilla/5.0 (Windows NT 6.1; WOW64; Trident/7.0; AS; rv:11.0) like Gecko";
constexpr int64_t kMaxReserve = int64_t(256) << 20;
constexpr size_t kShortAnswer = 10000;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using Clock = std::chrono::steady_clock;

struct Transfer {
    int id = 0;
    std::vector<uint8_t>* out = nullptr;
    const DownloadNotifications* notify = nullptr;
    CURL* curl = nullptr;
    DownloadResult* result = nullptr;
    double stallSeconds = 5;
    int64_t maxBytes = kMaxDownloadSize;
    Clock::time_point lastData = Clock::now();
    bool headersSent = false, stalled = false, tooLarge = false;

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
        const int64_t reserve = result->contentLength > 0 ? result->contentLength + 1000000 : 20000000;
        out->reserve(size_t(std::min({reserve, kMaxReserve, maxBytes})));
        lastData = Clock::now();
    }
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n <= 2 && (n == 0 || data[0] == '\r' || data[0] == '\n')) {
        long status = 0;
        curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 200 || status == 0) t->HeadersDone();   // not after an interim 1xx answer
    }
    return n;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->HeadersDone();
    if (int64_t(t->out->size() + n) > t->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->out->insert(t->out->end(), data, data + n);
    if (n) {
        t->lastData = Clock::now();
        if (t->notify->progress) t->notify->progress(t->id, int64_t(t->out->size()));
    }
    return n;
}

int OnTick(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    const std::chrono::duration<double> idle = Clock::now() - t->lastData;
    if (idle.count() >= t->stallSeconds) {
        t->stalled = true;
        return 1;
    }
    return 0;
}
} // namespace

std::string DownloadErrorText(int code) {
    switch (code) {
    case kDownloadStalled: return "[30] The download stalled: no data arrived for 5 seconds.";
    case kDownloadEmptyUrl: return "[87] The URL is empty.";
    case kDownloadTooLarge: return "[111] The download is too large for a list.";
    default: break;
    }
    const char* text = code > 0 && code < CURL_LAST ? curl_easy_strerror(CURLcode(code)) : nullptr;
    if (!text || !*text || std::string(text) == "Unknown error") return "[" + std::to_string(code) + "] unknown error";
    return "[" + std::to_string(code) + "] " + text;
}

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
    t.stallSeconds = options.stallSeconds;
    t.maxBytes = options.maxBytes;

    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: text/*");
    headers = curl_slist_append(headers, "Content-Type: text/*");
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(curl, CURLOPT_URL, trimmed.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnTick);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    if (!options.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());

    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) t.HeadersDone();
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (t.stalled) {
        out.clear();
        return fail(kDownloadStalled, {});
    }
    if (t.tooLarge) {
        out.clear();
        return fail(kDownloadTooLarge, {});
    }
    if (rc != CURLE_OK) {
        out.clear();
        return fail(int(rc), errorBuffer);
    }
    if (notify.finished) notify.finished(id, 0);
    return result;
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
    if (trimmed.size() < 8) {
        d.code = kListDownloadShortUrl;
        return d;
    }
    d.url = NormaliseListUrl(trimmed);
    d.download = DownloadToMemory(id, d.url, d.bytes, notify, options);
    const std::string folder = directory.empty() ? std::string(".") : directory;
    if (d.download.code != 0) {
        d.code = kListDownloadFailed;
        d.message = "Download failed. ";
        return d;
    }
    if (d.bytes.size() < kShortAnswer) {
        std::string text;
        for (uint8_t b : d.bytes) {
            if (b == '\n') text += '\r';
            text += char(b);
        }
        WriteFileSafely(folder + "/http_response.txt", text);
        d.code = kListDownloadTooShort;
        d.message = "Download failed. ";
        return d;
    }
    const int saved = WriteFileSafely(folder + "/" + copyName, d.bytes);
    if (saved == kWriteCannotCreate || saved == kWriteRefused) {
        d.code = kListDownloadNotCreated;
        d.message = "Could not create a file for the downloaded data .. " + copyName + " ";
    } else if (saved != kWriteOk) {
        d.code = kListDownloadNotSaved;
        d.message = "Could not save the downloaed data to " + copyName + " ";
    }
    return d;
}
