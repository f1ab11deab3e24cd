/*
 * Makes blocking HTTP calls with libcurl, either directly through perform() or on a worker pool
 * through send() and run(). Each perform() checks the URL, sets up its own curl handle and a
 * Transfer on its stack, and lets the callbacks fill in that Transfer while curl runs. The flags
 * left there then tell why a transfer was cut short. Calls share only the client's settings, so
 * several workers can perform at once.
 */
#include "net/http_client.h"

#include <curl/curl.h>

#include <mutex>

#include "net/worker_pool.h"

namespace dravik {

namespace {

struct Transfer {
  CURL* curl = nullptr;
  std::string body;
  bool headSeen = false;
  bool tooLarge = false;
  bool headLate = false;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::chrono::milliseconds headLimit{0};
};

// Runs for each header line; the first one ends the wait for the head. Returning less than the
// full size would make curl abort.
std::size_t _onHeader(char*, std::size_t size, std::size_t count, void* user) {
  static_cast<Transfer*>(user)->headSeen = true;
  return size * count;
}

std::size_t _onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Tested before appending, so the body never grows past the limit. The flag is needed because
  // curl itself reports only a write error.
  if (t->body.size() + n > kAnswerLimit) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

// Enforces headLimit, counted from the finished connection and not from the start. Connected after
// 0.4 s with a limit of 10 s, the call is cut once about 10.4 s have passed. A nonzero return
// makes curl abort.
int _onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->headSeen) return 0;
  curl_off_t connected = 0;  // microseconds from the start, 0 while connecting
  // The TLS time is 0 for plain http and until the handshake is done, so the TCP connect time
  // stands in for it.
  if (curl_easy_getinfo(t->curl, CURLINFO_APPCONNECT_TIME_T, &connected) != CURLE_OK || connected == 0)
    curl_easy_getinfo(t->curl, CURLINFO_CONNECT_TIME_T, &connected);
  if (connected == 0) return 0;  // the connect limit governs
  const auto since = t->started + std::chrono::microseconds(connected);
  if (std::chrono::steady_clock::now() - since > t->headLimit) {
    t->headLate = true;
    return 1;
  }
  return 0;
}

bool _loopbackHost(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "::1" || host == "[::1]";
}

// The scheme and host of a URL, or false when curl cannot read it.
bool _schemeAndHost(const std::string& url, std::string& scheme, std::string& host) {
  // curl allocates the two strings, so they are copied out first and then released with curl_free,
  // which accepts null when a part could not be read.
  CURLU* u = curl_url();
  bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  char* s = nullptr;
  char* h = nullptr;
  ok = ok && curl_url_get(u, CURLUPART_SCHEME, &s, 0) == CURLUE_OK &&
       curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK;
  if (ok) {
    scheme = s;
    host = h;
  }
  curl_free(s);
  curl_free(h);
  curl_url_cleanup(u);
  return ok;
}

void _initOnce() {
  // curl's global setup belongs to the process, so several clients share this one call.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpClient::HttpClient(HttpClientSettings settings, int threads)
    : settings_(std::move(settings)), workers_(std::make_unique<WorkerPool>(threads)) {
  _initOnce();
}

HttpClient::~HttpClient() = default;

// The callback runs on the worker thread; a caller with state on a strand has to post back to it.
// The queued job holds this client's pointer.
void HttpClient::send(HttpCall call, std::function<void(HttpResult)> done) {
  workers_->run([this, call = std::move(call), done = std::move(done)] { done(perform(call)); });
}

void HttpClient::run(std::function<void()> job) {
  workers_->run(std::move(job));
}

HttpResult HttpClient::perform(const HttpCall& call) const {
  HttpResult result;
  std::string scheme;
  std::string host;
  if (!_schemeAndHost(call.url, scheme, host)) {
    result.failure = "bad address";
    return result;
  }
  // Plain http is accepted for loopback hosts only, and this is settled before any handle exists,
  // so the early returns have nothing to free.
  if (scheme != "https" && !(scheme == "http" && _loopbackHost(host))) {
    result.failure = "only https leaves this machine";
    return result;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.failure = "no HTTP client";
    return result;
  }
  // curl keeps a raw pointer to this object, which works because curl_easy_perform returns before
  // it goes out of scope.
  Transfer transfer;
  transfer.curl = curl;
  transfer.headLimit = call.headLimit;
  char error[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : call.headers)
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
  curl_slist* connectTo = nullptr;
  for (const std::string& h : settings_.loopbackHosts) {
    const auto colon = h.find(':');
    const std::string to = colon == std::string::npos
                               ? h + "::127.0.0.1:"
                               : h.substr(0, colon) + "::127.0.0.1:" + h.substr(colon + 1);
    connectTo = curl_slist_append(connectTo, to.c_str());
  }

  curl_easy_setopt(curl, CURLOPT_URL, call.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps curl from using signals for its timeouts, which does not work with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // A redirect comes back as an ordinary answer, so the scheme and host check above holds for
  // every address contacted.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, call.method.c_str());
  // Setting the method word alone would leave curl waiting for a body that a HEAD answer does not
  // have.
  if (call.method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  if (!call.body.empty()) {
    // curl does not copy these bytes, so call.body has to stay unchanged until the transfer ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, call.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (connectTo) curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connectTo);
  if (!settings_.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings_.caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(call.connectLimit.count()));
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, _onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, _onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Without this curl never calls _onProgress, and headLimit would have no effect.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, _onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);

  const CURLcode code = curl_easy_perform(curl);
  // Any completed exchange lands here, so a 404 is a status with a body and sets no failure. The
  // two flags are tested before curl's own text, which would describe only a generic abort.
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    result.status = static_cast<int>(status);
    result.body = std::move(transfer.body);
  } else if (transfer.tooLarge) {
    result.failure = "answer over 8 MiB";
  } else if (transfer.headLate) {
    result.failure = "no answer in " + std::to_string(call.headLimit.count() / 1000) + " s";
  } else {
    result.failure = error[0] ? std::string(error) : std::string(curl_easy_strerror(code));
  }
  // The lists are freed only now because curl reads them during the transfer; freeing a null list
  // does nothing.
  curl_slist_free_all(headers);
  curl_slist_free_all(connectTo);
  curl_easy_cleanup(curl);
  return result;
}

}  // namespace dravik
