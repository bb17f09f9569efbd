// The HTTP request object on libcurl: one synchronous request at a time, to
// exactly the address the caller gives (http/https, no redirects), with a
// time limit and a limit on the size of the answer.
#include <curl/curl.h>
#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "internal.h"

namespace rt::xml {

namespace {

constexpr long kDefaultTimeoutMs = 60000;
std::atomic<long> g_timeoutMs{kDefaultTimeoutMs};

void InitCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The body as it arrives, up to its limit; past it the transfer is aborted.
struct BodySink {
  std::string* body;
  size_t max;
  bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t n, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  size_t len = size * n;
  if (sink->body->size() + len > sink->max) {
    sink->tooLarge = true;
    return 0;  // curl ends the transfer with a write error
  }
  sink->body->append(data, len);
  return len;
}

// Status text of the last status line of the answer ("HTTP/1.1 404 Not Found").
size_t OnHeader(char* data, size_t size, size_t n, void* user) {
  std::string line(data, size * n);
  if (line.rfind("HTTP/", 0) == 0) {
    size_t sp1 = line.find(' ');
    size_t sp2 = sp1 == std::string::npos ? std::string::npos : line.find(' ', sp1 + 1);
    std::string text = sp2 == std::string::npos ? "" : line.substr(sp2 + 1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    *static_cast<std::string*>(user) = text;
  }
  return size * n;
}

// Percent-encodes what may not stand in an address as it is: blanks, control
// characters and non-ASCII bytes (the address is UTF-8 here).
std::string EncodeAddress(std::string_view url) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : url) {
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
        c == '{' || c == '|' || c == '}') {
      r += '%';
      r += hex[c >> 4];
      r += hex[c & 15];
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

long CurlToHr(CURLcode rc) {
  switch (rc) {
    case CURLE_OPERATION_TIMEDOUT: return kHttpTimeout;
    case CURLE_COULDNT_CONNECT: return kHttpCannotConnect;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return kHttpNameNotResolved;
    default: return kEFail;
  }
}

}  // namespace

void SetHttpTimeout(long ms) { g_timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs; }
long HttpTimeout() { return g_timeoutMs; }

HttpRequest::HttpRequest() { InitCurl(); }
HttpRequest::~HttpRequest() = default;

void HttpRequest::Open(std::string_view method, std::string_view url) {
  opened_ = false;
  status_ = 0;
  statusText_.clear();
  body_.clear();
  contentType_.clear();
  std::string m(method);
  std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return std::toupper(c); });
  if (m != "GET" && m != "POST") detail::Throw(kEInvalidArg, "Unsupported request method '" + m + "'.");
  std::string address = EncodeAddress(url);
  CURLU* u = curl_url();
  CURLUcode uc = curl_url_set(u, CURLUPART_URL, address.c_str(), 0);
  char* scheme = nullptr;
  if (uc == CURLUE_OK) uc = curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
  std::string sch = scheme ? Lower(scheme) : "";
  if (scheme) curl_free(scheme);
  curl_url_cleanup(u);
  if (uc != CURLUE_OK) detail::Throw(kEInvalidArg, "The address is not valid: " + std::string(url), curl_url_strerror(uc));
  if (sch != "http" && sch != "https")
    detail::Throw(kEInvalidArg, "Only http and https addresses are allowed: " + std::string(url));
  method_ = m;
  url_ = address;
  opened_ = true;
}

void HttpRequest::Send(std::string_view body) {
  if (!opened_) detail::Throw(kEFail, "The request has not been opened.");
  status_ = 0;
  statusText_.clear();
  body_.clear();
  contentType_.clear();
  CURL* c = curl_easy_init();
  if (!c) detail::Throw(kEFail, "Out of memory.");
  char errbuf[CURL_ERROR_SIZE] = {0};
  std::string payload(body);
  long timeout = g_timeoutMs;
  curl_easy_setopt(c, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeout);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, timeout / 2));
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  BodySink sink{&body_, maxResponse_};
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  // An announced length over the limit ends the request before the body comes.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxResponse_));
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &statusText_);
  // The machine itself is never reached through a proxy.
  std::string noProxy = "localhost,127.0.0.1,::1";
  const char* envNoProxy = std::getenv("no_proxy");
  if (!envNoProxy) envNoProxy = std::getenv("NO_PROXY");
  if (envNoProxy && *envNoProxy) noProxy += std::string(",") + envNoProxy;
  curl_easy_setopt(c, CURLOPT_NOPROXY, noProxy.c_str());
  if (method_ == "POST") {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, payload.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(payload.size()));
  } else {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  }
  CURLcode rc = curl_easy_perform(c);
  if (rc == CURLE_OK) {
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status_);
    char* ct = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &ct) == CURLE_OK && ct) contentType_ = ct;
  }
  curl_easy_cleanup(c);
  if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    status_ = 0;
    contentType_.clear();
    std::string().swap(body_);  // nothing of an answer over the limit is kept
    detail::Throw(kTooLarge, "The answer is larger than " + std::to_string(maxResponse_) + " bytes.",
                  "The answer is larger than " + std::to_string(maxResponse_) + " bytes.");
  }
  if (rc != CURLE_OK) {
    std::string why = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    detail::Throw(CurlToHr(rc), curl_easy_strerror(rc), why);
  }
}

std::string HttpRequest::ResponseText() const {
  std::string charset;
  std::string ct = Lower(contentType_);
  size_t p = ct.find("charset=");
  if (p != std::string::npos) {
    charset = ct.substr(p + 8);
    size_t end = charset.find(';');
    if (end != std::string::npos) charset.resize(end);
    charset.erase(std::remove(charset.begin(), charset.end(), '"'), charset.end());
    while (!charset.empty() && std::isspace(static_cast<unsigned char>(charset.back()))) charset.pop_back();
  }
  std::string_view b = body_;
  if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") return std::string(b.substr(3));
  if (charset.empty() || charset == "utf-8" || charset == "utf8") return std::string(b);
  if (charset == "iso-8859-1" || charset == "latin1" || charset == "windows-1252" || charset == "cp1252" ||
      charset == "us-ascii")
    return Cp1252ToUtf8(b);
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(b);  // unknown charset: taken as UTF-8
  std::string in(b);
  std::string out(in.size() * 4 + 16, '\0');
  char* ip = in.data();
  size_t il = in.size();
  char* op = out.data();
  size_t ol = out.size();
  while (il > 0) {
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) {
      if (ol < 4) break;
      // An undecodable byte becomes '?' and decoding goes on.
      *op++ = '?';
      --ol;
      ++ip;
      --il;
    }
  }
  iconv_close(cd);
  out.resize(out.size() - ol);
  return out;
}

}  // namespace rt::xml
