/*
 * Runs web requests without blocking: Send() turns a request into a Transfer, which becomes either
 * a curl handle or a file read, and Pump() moves them all on. One pump drives curl, collects what
 * curl has finished, reads a chunk of each open file and last completes the operations of ended
 * requests. While the facility lives, a transfer ends through Finish(), which settles handler and
 * request, queues the operation in mCompleted and destroys the Transfer. The cookie store is a
 * curl share, used by the curl transfers and by one extra handle that reads and edits it.
 */
#include "engine/web/WebFacility.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/loop/Player.h"
#include "engine/web/WebRequestAsyncOperation.h"

namespace zef::engine {

namespace {

// An eleventh redirect in a row makes curl give up, which the request reports as a
// ConnectionError.
constexpr long kMaxRedirects = 10;
// A file:// read hands at most this much to the handler per frame, so a large file neither
// stalls a frame nor sits in memory whole on its way to a file handler.
constexpr std::size_t kFileChunkBytes = 1 << 20;
constexpr const char* kUserAgent = "ZefHost";

// The static is built on the first call; if its constructor throws, the next call tries again.
// Since Curl's constructor calls this, the global outlives a static facility: it is complete
// before the facility is, and statics are destroyed in reverse order.
void InitialiseCurlOnce() {
    struct Global {
        Global() {
            // A peer closing a socket must not kill the process; CURLOPT_NOSIGNAL leaves
            // SIGPIPE to us.
            std::signal(SIGPIPE, SIG_IGN);
            if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
                throw std::runtime_error("libcurl failed to start");
        }
        ~Global() { curl_global_cleanup(); }
    };
    static Global global;
}

// Joins curl's general text for the code with the detail from the transfer's error buffer. An
// empty detail, or one that repeats the general text, is left out.
std::string DescribeCurlError(CURLcode code, const char* detail) {
    std::string text = curl_easy_strerror(code);
    std::string_view more(detail);
    while (!more.empty() && (more.back() == '\n' || more.back() == '\r')) more.remove_suffix(1);
    if (!more.empty() && more != text) text.append(": ").append(more);
    return text;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::ranges::equal(text.substr(0, prefix.size()), prefix, [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "file:///a/b%20c" -> "/a/b c". A "%" not followed by two hex digits stays as it is.
std::string PathOfFileUrl(std::string_view url) {
    std::string_view rest = url.substr(std::string_view("file://").size());
    if (StartsWithIgnoringCase(rest, "localhost/")) rest.remove_prefix(std::string_view("localhost").size());
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // Both digits must lie inside the text, so a "%4" at the very end is kept as it is. "%41"
        // gives 4 * 16 + 1 = 65, the letter A, and skips the two digits. With "%2G" the second
        // digit fails, so the "%" is copied and "2G" follows as plain text.
        int high = i + 2 < rest.size() && rest[i] == '%' ? HexValue(rest[i + 1]) : -1;
        int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
        if (low >= 0) {
            path.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            path.push_back(rest[i]);
        }
    }
    return path;
}

// Gives the host in lower case, as CookieMatchesHost() compares it with lower-case domains. Curl's
// string is copied and everything of curl's is released before the throw for an address it cannot
// parse.
std::string HostOfUrl(const std::string& url) {
    CURLU* parsed = curl_url();
    char* host = nullptr;
    bool ok = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
              curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK;
    std::string result = ok ? host : "";
    curl_free(host);
    curl_url_cleanup(parsed);
    if (!ok) throw std::invalid_argument("not a web address: \"" + url + "\"");
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

// One line of the Netscape cookie format: domain, tail match, path, secure, expiry, name,
// value. Says whether the cookie would be sent to `host`.
bool CookieMatchesHost(std::string_view line, std::string_view host) {
    // Curl writes this prefix directly before the domain of an HttpOnly cookie; left in place, it
    // would keep such a cookie from ever matching.
    std::string_view httpOnly = "#HttpOnly_";
    if (line.starts_with(httpOnly)) line.remove_prefix(httpOnly.size());
    std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return false;
    std::string domain(line.substr(0, tab));
    std::ranges::transform(domain, domain.begin(), [](unsigned char c) { return std::tolower(c); });
    bool tailMatch = line.substr(tab + 1).starts_with("TRUE");
    if (domain.starts_with('.')) domain.erase(0, 1);
    if (host == domain) return true;
    // The character before the shared ending must be a dot. For domain "example.com" (11
    // characters), host "api.example.com" (15) has one at index 15 - 11 - 1 = 3 and matches;
    // "badexample.com" has a "d" at index 2 and does not.
    return tailMatch && host.size() > domain.size() && host.ends_with(domain) &&
           host[host.size() - domain.size() - 1] == '.';
}

}  // namespace

// libcurl driven by socket events: epoll tells which connections have something to do and
// curl's timer says when it wants to run its clocks (connects, time limits), so a frame with
// hundreds of idle transfers costs one epoll_wait instead of a pass over every handle.
struct WebFacility::Curl {
    CURLM* multi = nullptr;
    // No lock functions are set on the share, so every handle attached to it has to be used on one
    // thread.
    CURLSH* share = nullptr;
    CURL* cookies = nullptr;  // reads and edits the shared cookie store
    int epoll = -1;
    // When curl next wants to be called even if no socket is ready; empty while it has no timer
    // set.
    std::optional<std::chrono::steady_clock::time_point> timerDue;

    Curl() {
        InitialiseCurlOnce();
        multi = curl_multi_init();
        share = curl_share_init();
        cookies = curl_easy_init();
        epoll = epoll_create1(EPOLL_CLOEXEC);
        if (!multi || !share || !cookies || epoll < 0)
            throw std::runtime_error("libcurl could not make its handles");
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        curl_easy_setopt(cookies, CURLOPT_SHARE, share);
        // Curl keeps `this` for both callbacks, so this object must stay at its address; the
        // facility holds it by unique_ptr.
        curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Curl::OnSocket);
        curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Curl::OnTimer);
        curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    }
    // The share can only be freed once no easy handle uses it, so the cookie handle goes first,
    // and all transfers must be gone already. Cleaning up the multi handle may still report
    // sockets to OnSocket(), so epoll is closed last.
    ~Curl() {
        curl_easy_cleanup(cookies);
        curl_multi_cleanup(multi);
        curl_share_cleanup(share);
        close(epoll);
    }

    static int OnSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
        int epoll = static_cast<Curl*>(self)->epoll;
        if (what == CURL_POLL_REMOVE) {
            epoll_ctl(epoll, EPOLL_CTL_DEL, socket, nullptr);
            return 0;
        }
        epoll_event event{};
        event.data.fd = socket;
        if (what & CURL_POLL_IN) event.events |= EPOLLIN;
        if (what & CURL_POLL_OUT) event.events |= EPOLLOUT;
        // Curl makes the same call for a new socket and for a changed interest. Changing is tried
        // first; ENOENT means epoll does not know the socket, also when its number was used before
        // and closed since, and then it is added.
        if (epoll_ctl(epoll, EPOLL_CTL_MOD, socket, &event) != 0 && errno == ENOENT) {
            epoll_ctl(epoll, EPOLL_CTL_ADD, socket, &event);
        }
        return 0;
    }

    // Curl has a single timer per multi handle, so each call replaces the last due time, and a
    // negative value cancels it. This only records the time, because curl must not be entered
    // again from its own callback; Drive() acts on it.
    static int OnTimer(CURLM*, long milliseconds, void* self) {
        auto& curl = *static_cast<Curl*>(self);
        if (milliseconds < 0) {
            curl.timerDue.reset();
        } else {
            curl.timerDue = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        }
        return 0;
    }

    // Lets curl act on every ready connection and on its timer, without waiting.
    void Drive() {
        // At most 256 connections are served per call. Epoll is level-triggered here, so with 300
        // ready the other 44 stay ready and are reported by a later call.
        epoll_event events[256];
        int running = 0;
        int ready = epoll_wait(epoll, events, std::size(events), 0);
        for (int i = 0; i < ready; ++i) {
            int flags = 0;
            if (events[i].events & EPOLLIN) flags |= CURL_CSELECT_IN;
            if (events[i].events & EPOLLOUT) flags |= CURL_CSELECT_OUT;
            if (events[i].events & (EPOLLERR | EPOLLHUP)) flags |= CURL_CSELECT_ERR;
            curl_multi_socket_action(multi, events[i].data.fd, flags, &running);
        }
        if (timerDue && std::chrono::steady_clock::now() >= *timerDue) {
            // Cleared before the call, since curl may set its next timer through OnTimer() during
            // it; clearing afterwards would lose that one and leave transfers stuck.
            timerDue.reset();
            curl_multi_socket_action(multi, CURL_SOCKET_TIMEOUT, 0, &running);
        }
    }
};

// One running request. Transfers live in mTransfers until they end.
struct WebFacility::Transfer {
    // Keeps the request alive while it runs, even if the caller drops its own pointer.
    std::shared_ptr<WebRequest> request;
    std::shared_ptr<WebRequestAsyncOperation> operation;
    std::shared_ptr<DownloadHandler> handler;
    std::shared_ptr<UploadHandlerRaw> upload;  // curl reads the body from here
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    // Curl uses this list without copying it, so it is freed only after the easy handle.
    curl_slist* headers = nullptr;
    char curlError[CURL_ERROR_SIZE] = {};
    // The status line of the latest answer; it becomes the error text when the status is 400 or
    // more.
    std::string statusLine;
    // Tells a transfer stopped by its handler from one that failed on the network, since curl ends
    // both with an error code.
    bool handlerFailed = false;
    // file:// reads
    bool isFile = false;
    // Stays -1 when no file is open. ServeFiles() takes a file transfer without a descriptor as
    // failed and reports fileError.
    int fd = -1;
    std::string fileError;

    ~Transfer() {
        // The handle has to leave the multi handle before it is cleaned up, so the multi handle
        // must outlive every Transfer.
        if (easy) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
        if (fd >= 0) close(fd);
    }

    // Counts the chunk before the handler sees it, so a refused chunk is part of the downloaded
    // bytes too. After false the caller must end the transfer.
    bool Deliver(std::string_view chunk) {
        request->mDownloadedBytes += chunk.size();
        operation->UpdateProgress();
        if (handler->Deliver(chunk)) return true;
        handlerFailed = true;
        return false;
    }

    // The curl callbacks run inside curl_multi_socket_action: they record and hand bytes on,
    // nothing that could call back into scripts. Nothing may be thrown through curl's C
    // frames, so whatever fails stops the transfer instead.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) noexcept {
        auto& transfer = *static_cast<Transfer*>(self);
        try {
            // Returning a count other than the one offered makes curl stop with a write error,
            // which CollectCurlResults() later finds together with handlerFailed.
            return transfer.Deliver({data, size * count}) ? size * count : 0;
        } catch (...) {
            transfer.handlerFailed = true;
            return 0;
        }
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) noexcept {
        auto& transfer = *static_cast<Transfer*>(self);
        try {
            // Curl calls this once per header line, for the answers of redirects as well. Each new
            // status line empties the list, so the headers of the last answer are the ones that
            // remain.
            if (auto statusLine =
                    ReadResponseHeaderLine({data, size * count}, transfer.request->mResponseHeaders)) {
                transfer.statusLine = *statusLine;
            }
            return size * count;
        } catch (...) {
            // Stops the transfer as well, but handlerFailed stays false, so the request ends as a
            // ConnectionError.
            return 0;
        }
    }

    static int OnProgress(void* self, curl_off_t downloadTotal, curl_off_t, curl_off_t, curl_off_t) noexcept {
        auto& transfer = *static_cast<Transfer*>(self);
        try {
            // The total is 0 while curl does not know the size; mExpectedBytes then keeps its
            // value.
            if (downloadTotal > 0) {
                transfer.request->mExpectedBytes = static_cast<std::uint64_t>(downloadTotal);
                transfer.operation->UpdateProgress();
            }
            return 0;
        } catch (...) {
            return 1;  // aborts the transfer
        }
    }
};

WebFacility& WebFacility::Instance() {
    static WebFacility facility;
    return facility;
}

WebFacility::WebFacility() : mCurl(std::make_unique<Curl>()), mSelf(std::make_shared<WebFacility*>(this)) {}

WebFacility::~WebFacility() {
    // Clearing mFacility keeps a request that outlives the facility from calling into it when it
    // is aborted or disposed later.
    for (auto& transfer : mTransfers) {
        transfer->handler->Complete(false);
        transfer->request->mResult = WebRequestResult::ConnectionError;
        transfer->request->mError = "Request aborted";
        transfer->request->mFacility = nullptr;
    }
    // Must happen while mCurl still exists, because each Transfer takes its handle out of the
    // multi handle.
    mTransfers.clear();
}

std::size_t WebFacility::runningCount() const {
    return mTransfers.size();
}

std::shared_ptr<WebRequestAsyncOperation> WebFacility::Send(const std::shared_ptr<WebRequest>& request) {
    request->RequireNotSent();
    // Guarantees that every transfer has a handler; the code below uses it without a null check.
    if (!request->mDownload) request->mDownload = std::make_shared<DownloadHandlerBuffer>();
    request->mSent = true;
    request->mFacility = this;
    HookIntoCurrentPlayer();

    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->operation = std::make_shared<WebRequestAsyncOperation>(request);
    transfer->handler = request->mDownload;
    transfer->upload = request->mUpload;
    // Neither branch completes anything here. A file that cannot be opened is only noted and fails
    // in a later pump, so the caller has the operation in hand before it ends.
    if (StartsWithIgnoringCase(request->mUrl, "file://")) {
        StartFile(*transfer, PathOfFileUrl(request->mUrl));
    } else if (request->mUrl.starts_with("jar:file://")) {
        StartFile(*transfer, Application::LocalPathOf(request->mUrl));
    } else if (Application::offline()) {
        // Failed by the next pump, as a file that cannot be read is.
        transfer->isFile = true;
        transfer->fileError = "Cannot connect: the run is offline (--offline)";
    } else {
        StartCurl(*transfer);
    }
    auto operation = transfer->operation;
    mTransfers.push_back(std::move(transfer));
    return operation;
}

void WebFacility::HookIntoCurrentPlayer() {
    Player* player = Player::Current();
    // The address alone would not do, since a new player may be created where an old one was; the
    // expired registration shows that the old hook is gone.
    if (!player || (!mPlayerHook.expired() && mHookedPlayer == player)) return;
    // After this function returns, only the hook's closure owns this object, so it lives exactly
    // as long as the hook does.
    auto registration = std::make_shared<char>();
    player->AddFrameHook([self = std::weak_ptr(mSelf), registration] {
        if (auto facility = self.lock()) (*facility)->Pump();
    });
    mPlayerHook = registration;
    mHookedPlayer = player;
}

void WebFacility::StartCurl(Transfer& transfer) {
    const WebRequest& request = *transfer.request;
    CURL* easy = curl_easy_init();
    if (!easy) throw std::runtime_error("libcurl could not make a request handle");
    // Stored at once, so that ~Transfer() releases the handle if anything below throws.
    transfer.easy = easy;
    transfer.multi = mCurl->multi;

    curl_easy_setopt(easy, CURLOPT_URL, request.mUrl.c_str());
    // Leads CollectCurlResults() from the easy handle back to its Transfer. The callbacks get the
    // same address, which holds because mTransfers moves only the unique_ptr, never the Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps a server from redirecting a request to another scheme, such as a local file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Covers the whole transfer, redirects included, in seconds; 0 means no limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(request.mTimeout));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.curlError);
    curl_easy_setopt(easy, CURLOPT_SHARE, mCurl->share);
    // An empty cookie file name switches the cookie engine on without reading any file.
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    // Progress reports are off by default, and OnProgress() would not be called without this.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    if (!mCaFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, mCaFile.c_str());

    const std::string& method = request.mMethod;
    // A POST without an upload handler still sends a body, of length 0. Methods are compared by
    // exact case, so "post" is not taken for POST here.
    if (transfer.upload || method == "POST") {
        const std::string* body = transfer.upload ? &transfer.upload->data : nullptr;
        // The explicit size lets a body contain null bytes. Curl reads the body in place, which is
        // why the Transfer holds the upload handler until it ends.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body ? body->size() : 0));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body ? body->data() : "");
        // Setting the post fields makes curl send a POST; this replaces only the word, so a PUT
        // goes out as PUT with the same body.
        if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method == "HEAD") {
        // Curl has to know that no body follows; with just the method's name replaced it would
        // wait for one.
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    auto addHeader = [&](const std::string& name, const std::string& value) {
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer.headers = curl_slist_append(transfer.headers, line.c_str());
    };
    for (const auto& [name, value] : request.mRequestHeaders) addHeader(name, value);
    // A Content-Type set by the caller wins over the one of the upload handler.
    if (transfer.upload && request.GetRequestHeader("Content-Type").empty()) {
        addHeader("Content-Type", transfer.upload->contentType);
    }
    // Waiting for "100 Continue" costs a round trip (or a second with servers that never
    // send it) and buys nothing for bodies of this size.
    transfer.headers = curl_slist_append(transfer.headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);

    // Nothing is sent yet: curl asks for its timer through OnTimer(), and the next Drive() starts
    // the connection.
    curl_multi_add_handle(mCurl->multi, easy);
}

void WebFacility::StartFile(Transfer& transfer, const std::string& path) {
    transfer.isFile = true;
    // A "%00" in the address decodes to a null character, at which open() would end the path:
    // "/a%00b" would read "/a".
    if (path.empty() || path.find('\0') != std::string::npos) {
        transfer.fileError = "Malformed URL: " + transfer.request->mUrl;
        return;
    }
    transfer.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (transfer.fd < 0 || fstat(transfer.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        transfer.fileError =
            "Cannot read file " + path + ": " + (transfer.fd < 0 ? std::strerror(errno) : "not a file");
        if (transfer.fd >= 0) close(transfer.fd);
        // Marks the transfer as failed for ServeFiles() and keeps ~Transfer() from closing the
        // descriptor a second time.
        transfer.fd = -1;
        return;
    }
    transfer.request->mExpectedBytes = static_cast<std::uint64_t>(info.st_size);
    transfer.request->AddResponseHeader("Content-Length", std::to_string(info.st_size));
}

// Completions come last because listeners may send or abort requests and so change mTransfers,
// which the steps before work on. A request that ends in one of those steps is completed in the
// same pump.
void WebFacility::Pump() {
    mCurl->Drive();
    CollectCurlResults();
    ServeFiles();
    RunCompletions();
}

void WebFacility::CollectCurlResults() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(mCurl->multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // Code and status are read out before Finish(), which destroys the easy handle and with it
        // the message.
        CURLcode code = message->data.result;
        long status = 0;
        curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
        transfer->request->mResponseCode = status;
        // Curl counts an HTTP error as a completed transfer, so a 404 arrives with CURLE_OK and
        // its body; only the status tells it from a success.
        if (code == CURLE_OK && status >= 400) {
            Finish(*transfer, WebRequestResult::ProtocolError, transfer->statusLine);
        } else if (code == CURLE_OK) {
            Finish(*transfer, WebRequestResult::Success, "");
        } else if (transfer->handlerFailed) {
            Finish(*transfer, WebRequestResult::DataProcessingError, transfer->handler->error());
        } else {
            Finish(*transfer, WebRequestResult::ConnectionError,
                   DescribeCurlError(code, transfer->curlError));
        }
    }
}

void WebFacility::ServeFiles() {
    // Finish() erases from mTransfers, which would break a loop over it. The collected pointers
    // stay good, as each Finish() destroys just the transfer at hand.
    std::vector<Transfer*> reads;
    for (auto& transfer : mTransfers) {
        if (transfer->isFile) reads.push_back(transfer.get());
    }
    std::string chunk(reads.empty() ? 0 : kFileChunkBytes, '\0');
    for (Transfer* transfer : reads) {
        if (transfer->fd < 0) {
            Finish(*transfer, WebRequestResult::ConnectionError, transfer->fileError);
            continue;
        }
        ssize_t count = read(transfer->fd, chunk.data(), chunk.size());
        // A signal interrupted the read before any data came; the next pump tries again.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            Finish(*transfer, WebRequestResult::ConnectionError,
                   std::string("Cannot read file: ") + std::strerror(errno));
        } else if (count == 0) {
            // The end of the file is seen only by a read that returns nothing: 2.5 MB normally
            // take three pumps for the data and a fourth to finish. An empty file succeeds on its
            // first read. The 200 makes it look like an HTTP success.
            transfer->request->mResponseCode = 200;
            Finish(*transfer, WebRequestResult::Success, "");
        } else if (!transfer->Deliver({chunk.data(), static_cast<std::size_t>(count)})) {
            Finish(*transfer, WebRequestResult::DataProcessingError, transfer->handler->error());
        }
    }
}

// Ends a transfer and destroys it, so neither `transfer` nor a pointer to it may be used
// afterwards. Must not run inside a curl callback, because it removes the easy handle.
void WebFacility::Finish(Transfer& transfer, WebRequestResult result, std::string error) {
    bool usable = transfer.handler->Complete(result == WebRequestResult::Success);
    // A success turns into a DataProcessingError if the handler cannot use the body; a request
    // that had already failed keeps its first error.
    if (!usable && result == WebRequestResult::Success) {
        result = WebRequestResult::DataProcessingError;
        error = transfer.handler->error();
    }
    WebRequest& request = *transfer.request;
    request.mResult = result;
    request.mError = std::move(error);
    request.mFacility = nullptr;
    mCompleted.push_back(transfer.operation);
    std::erase_if(mTransfers, [&](const auto& item) { return item.get() == &transfer; });
}

// Does nothing for a request that has already ended. Otherwise the request has its result on
// return, while its operation completes in a later RunCompletions().
void WebFacility::Abort(WebRequest& request) {
    auto found =
        std::ranges::find_if(mTransfers, [&](const auto& item) { return item->request.get() == &request; });
    if (found != mTransfers.end()) Finish(**found, WebRequestResult::ConnectionError, "Request aborted");
}

void WebFacility::RunCompletions() {
    // The list is taken out first, because a listener may abort another request and so add to
    // mCompleted. Such additions wait for the next pump and do not disturb this loop.
    auto completed = std::move(mCompleted);
    mCompleted.clear();
    // Each operation logs what its own listeners throw, so every request is heard of.
    for (auto& operation : completed) operation->Complete();
}

void WebFacility::ClearCookies() {
    curl_easy_setopt(mCurl->cookies, CURLOPT_COOKIELIST, "ALL");
}

void WebFacility::ClearCookies(const std::string& url) {
    // Throws on a bad address before any cookie is touched.
    std::string host = HostOfUrl(url);
    std::vector<std::string> kept = CookieLines();
    std::erase_if(kept, [&](const std::string& line) { return CookieMatchesHost(line, host); });
    // curl can only drop every cookie at once, so the others go back in afterwards.
    ClearCookies();
    for (const std::string& line : kept) curl_easy_setopt(mCurl->cookies, CURLOPT_COOKIELIST, line.c_str());
}

// Curl hands out a newly made list, which is freed here after its lines are copied; with no
// cookies it is null and the result is empty.
std::vector<std::string> WebFacility::CookieLines() const {
    curl_slist* list = nullptr;
    curl_easy_getinfo(mCurl->cookies, CURLINFO_COOKIELIST, &list);
    std::vector<std::string> lines;
    for (curl_slist* item = list; item; item = item->next) lines.emplace_back(item->data);
    curl_slist_free_all(list);
    return lines;
}

}  // namespace zef::engine
