// HttpTestServer: the test process's own HTTP server on 127.0.0.1 (see HttpTestServer.h).
#include <winsock2.h>
#include <windows.h>

#include "HttpTestServer.h"

#include <algorithm>
#include <cstdio>

#include "util/Text.h"
#include "util/win/SystemLibrary.h"
#include "WinTempFolder.h"

namespace wintest {
namespace {

// The few Winsock functions the server uses, looked up once.
struct Winsock {
  // Each pointer has the type of the Winsock function of that name, so calls through it are
  // checked as direct calls would be.
  decltype(&::WSAStartup) startup = nullptr;
  decltype(&::socket) socket = nullptr;
  decltype(&::bind) bind = nullptr;
  decltype(&::listen) listen = nullptr;
  decltype(&::getsockname) getsockname = nullptr;
  decltype(&::accept) accept = nullptr;
  decltype(&::recv) recv = nullptr;
  decltype(&::send) send = nullptr;
  decltype(&::closesocket) closesocket = nullptr;
  decltype(&::select) select = nullptr;
  decltype(&::shutdown) shutdown = nullptr;
  decltype(&::setsockopt) setsockopt = nullptr;
  decltype(&::WSAGetLastError) lastError = nullptr;
  // True only when the library loaded, every lookup succeeded and WSAStartup returned 0.
  bool ok = false;
};

template <typename F>
void Bind(HMODULE module, const char* name, F& f, bool& ok) {
  // A missing export leaves f null, and ok then stays false, so one failure marks the whole table.
  f = ProcAs<F>(GetProcAddress(module, name));
  ok = ok && f != nullptr;
}

const Winsock& Ws() {
  // A function-local static is built once, on first use, even when threads race. WSAStartup runs
  // only when every lookup succeeded.
  static const Winsock ws = [] {
    Winsock w;
    const HMODULE m = LoadSystemLibrary("ws2_32.dll");
    w.ok = m != nullptr;
    if (!w.ok) return w;
    Bind(m, "WSAStartup", w.startup, w.ok);
    Bind(m, "socket", w.socket, w.ok);
    Bind(m, "bind", w.bind, w.ok);
    Bind(m, "listen", w.listen, w.ok);
    Bind(m, "getsockname", w.getsockname, w.ok);
    Bind(m, "accept", w.accept, w.ok);
    Bind(m, "recv", w.recv, w.ok);
    Bind(m, "send", w.send, w.ok);
    Bind(m, "closesocket", w.closesocket, w.ok);
    Bind(m, "select", w.select, w.ok);
    Bind(m, "shutdown", w.shutdown, w.ok);
    Bind(m, "setsockopt", w.setsockopt, w.ok);
    Bind(m, "WSAGetLastError", w.lastError, w.ok);
    WSADATA data{};
    w.ok = w.ok && w.startup(MAKEWORD(2, 2), &data) == 0;
    return w;
  }();
  return ws;
}

unsigned short Swap16(unsigned short v) {
  // Swaps the two bytes between host and network order; both directions use it. Example: 8080
  // (0x1F90) becomes 0x901F.
  return static_cast<unsigned short>((v >> 8) | (v << 8));
}

// 127.0.0.1 with the port (0: any free one), in network byte order.
sockaddr_in Loopback(unsigned short port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = Swap16(port);
  a.sin_addr.s_addr = 0x0100007F;
  return a;
}

// A listening (or merely bound) socket on 127.0.0.1 and the port it got.
SOCKET BoundSocket(unsigned short& port, bool listening) {
  const Winsock& ws = Ws();
  // port stays 0 on every failure path.
  port = 0;
  if (!ws.ok) return INVALID_SOCKET;
  const SOCKET s = ws.socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return s;
  // Port 0 lets the system pick a free port, and getsockname reads back the one chosen.
  sockaddr_in a = Loopback(0);
  int length = sizeof(a);
  // Backlog of 16 pending connections. On any failure the socket is closed and INVALID_SOCKET
  // returned.
  if (ws.bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
      (listening && ws.listen(s, 16) != 0) ||
      ws.getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
    ws.closesocket(s);
    return INVALID_SOCKET;
  }
  port = Swap16(a.sin_port);
  return s;
}

bool SendAll(SOCKET s, const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    // send may take fewer bytes than offered, so the loop resumes where it stopped; a return of 0
    // or an error gives false.
    const int n = Ws().send(s, bytes.data() + at, static_cast<int>(bytes.size() - at), 0);
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return true;
}

// The request head (up to the blank line, at most 16 KiB), or whatever came before the peer
// stopped sending or the time-out.
std::string ReadHead(SOCKET s) {
  std::string head;
  char buffer[4096];
  // The check comes before each read, so one recv can push the head up to 4 KiB past 16 KiB.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
    const int n = Ws().recv(s, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    head.append(buffer, static_cast<std::size_t>(n));
    // Only the first byte is checked, since it arrives with the first piece.
    if (head[0] < 'A' || head[0] > 'Z') break;  // not HTTP (a TLS hello): no point waiting
  }
  return head;
}

bool ParseRequest(const std::string& head, HttpRequest& request) {
  const std::size_t end = head.find("\r\n\r\n");
  // Without the blank line the head is incomplete, and no request is recorded.
  if (end == std::string::npos) return false;
  std::size_t at = head.find("\r\n");
  const std::string first = head.substr(0, at);
  const std::size_t a = first.find(' ');
  const std::size_t b = first.find(' ', a + 1);
  // The request line needs two spaces, splitting method, target and version.
  if (a == std::string::npos || b == std::string::npos) return false;
  request.method = first.substr(0, a);
  request.target = first.substr(a + 1, b - a - 1);
  // Walks each header line from the request line's end up to the blank line. Lines without a colon
  // are skipped, values are trimmed, and repeated names are all kept in order.
  while (at < end) {
    const std::size_t next = head.find("\r\n", at + 2);
    const std::string line = head.substr(at + 2, next - at - 2);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos)
      request.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
    at = next;
  }
  return true;
}

std::string Hex(std::size_t n) {
  char text[32];
  // Lower-case hexadecimal, as chunk sizes are written: 300 becomes 12c.
  std::snprintf(text, sizeof(text), "%zx", n);
  return text;
}

std::string HttpDate(const FILETIME& time) {
  SYSTEMTIME st{};
  FileTimeToSystemTime(&time, &st);
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[64];
  // wMonth runs 1 to 12, so adding 11 and taking the remainder maps 1 to 0 and 12 to 11. Day of
  // week counts from Sunday as 0.
  std::snprintf(text, sizeof(text), "%s, %02u %s %04u %02u:%02u:%02u GMT", kDays[st.wDayOfWeek % 7],
                st.wDay, kMonths[(st.wMonth + 11) % 12], st.wYear, st.wHour, st.wMinute,
                st.wSecond);
  return text;
}

HttpReply NotFoundPage() {
  HttpReply r;
  r.status = 404;
  r.reason = "Not Found";
  r.headers = {{"Content-Type", "text/html"}};
  r.body =
      "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>\n"
      "<body><h1>Not Found</h1><p>The requested URL was not found on this server.</p></body>"
      "</html>\n";
  return r;
}

}  // namespace

struct HttpTestServer::Sockets {
  SOCKET listener = INVALID_SOCKET;
};

std::string HttpRequest::Header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (SameText(key, name)) return value;
  return "";
}

HttpTestServer::HttpTestServer(HttpHandler handler)
    : handler_(std::move(handler)), sockets_(std::make_unique<Sockets>()) {
  const Winsock& ws = Ws();
  // On failure BoundSocket leaves port_ at 0, and no accept thread starts.
  sockets_->listener = BoundSocket(port_, true);
  if (sockets_->listener != INVALID_SOCKET) {
    acceptor_ = std::thread([this] { AcceptLoop(); });
  } else {
    std::fprintf(stderr, "HttpTestServer: no listening port (error %d)\n",
                 ws.ok ? ws.lastError() : -1);
  }
}

HttpTestServer::~HttpTestServer() {
  // The accept loop sees stop_ within one select wait. Once it is joined no connection thread can
  // be added, so the list is taken under the lock and joined outside it.
  stop_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  if (sockets_->listener != INVALID_SOCKET) Ws().closesocket(sockets_->listener);
  std::vector<std::thread> running;
  {
    std::lock_guard<std::mutex> guard(lock_);
    running.swap(connections_);
  }
  for (std::thread& t : running) t.join();
}

std::string HttpTestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<HttpRequest> HttpTestServer::Requests() const {
  std::lock_guard<std::mutex> guard(lock_);
  return requests_;
}

std::vector<std::string> HttpTestServer::FirstBytes() const {
  std::lock_guard<std::mutex> guard(lock_);
  return firstBytes_;
}

void HttpTestServer::AcceptLoop() {
  const Winsock& ws = Ws();
  while (!stop_) {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(sockets_->listener, &ready);
    timeval wait{0, 50000};
    // The 50 ms wait bounds how long stop_ goes unchecked; a timeout or an error just loops.
    if (ws.select(0, &ready, nullptr, nullptr, &wait) <= 0) continue;
    const SOCKET s = ws.accept(sockets_->listener, nullptr, nullptr);
    if (s == INVALID_SOCKET) continue;
    // A client that connects and says nothing, or stops reading, is let go.
    const DWORD timeout = 5000;
    for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO})
      ws.setsockopt(s, SOL_SOCKET, option, reinterpret_cast<const char*>(&timeout),
                    sizeof(timeout));
    std::lock_guard<std::mutex> guard(lock_);
    // Each connection gets its own thread, kept for the destructor to join; the socket travels as
    // an integer.
    connections_.emplace_back([this, s] { Serve(static_cast<std::uintptr_t>(s)); });
  }
}

void HttpTestServer::PauseUnlessStopped(std::uint32_t ms) const {
  const DWORD start = GetTickCount();
  while (!stop_ && GetTickCount() - start < ms) Sleep(std::min<DWORD>(50, ms));
}

void HttpTestServer::Serve(std::uintptr_t connection) {
  const Winsock& ws = Ws();
  const SOCKET s = static_cast<SOCKET>(connection);
  const std::string head = ReadHead(s);
  HttpRequest request;
  const bool parsed = ParseRequest(head, request);
  {
    std::lock_guard<std::mutex> guard(lock_);
    // The first 64 bytes are kept for every connection, parsed or not, so a test can see what a
    // non-HTTP client sent.
    firstBytes_.push_back(head.substr(0, 64));
    if (parsed) requests_.push_back(request);
  }
  if (parsed) {
    const HttpReply r = handler_(request);
    std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + r.reason + "\r\n";
    // One framing header at most: chunked wins, then a declared length, which may differ from the
    // body. After that comes the real body size when contentLength is set; with none, closing the
    // connection ends the body.
    if (r.chunked)
      out += "Transfer-Encoding: chunked\r\n";
    else if (r.declaredLength >= 0)
      out += "Content-Length: " + std::to_string(r.declaredLength) + "\r\n";
    else if (r.contentLength)
      out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    for (const auto& [key, value] : r.headers) out += key + ": " + value + "\r\n";
    out += "Connection: close\r\n\r\n";
    bool ok = SendAll(s, out);
    // cutAfter can end the body early, and a piece size of 0 counts as 1. Example: a 10-byte body
    // with piece 4 goes out as 4, 4 and 2 bytes, pausing between pieces.
    const std::size_t total = std::min(r.body.size(), r.cutAfter);
    const std::size_t piece = std::max<std::size_t>(r.piece, 1);
    for (std::size_t at = 0; ok && at < total && !stop_; at += piece) {
      if (at > 0 && r.pauseMs > 0) PauseUnlessStopped(r.pauseMs);
      const std::string part = r.body.substr(at, std::min(piece, total - at));
      ok = SendAll(s, r.chunked ? Hex(part.size()) + "\r\n" + part + "\r\n" : part);
    }
    // The closing zero chunk goes only when the whole body was sent, so a cut chunked body stays
    // unfinished.
    if (ok && r.chunked && total == r.body.size()) SendAll(s, "0\r\n\r\n");
  }
  // Shutting down sending before the close marks the end of the reply for the client.
  ws.shutdown(s, SD_SEND);
  ws.closesocket(s);
}

HttpHandler HttpTestServer::Files(const std::string& folder) {
  return [folder](const HttpRequest& request) {
    // The name is the part after the last slash: /a/b.bin gives b.bin.
    const std::string name = request.target.substr(request.target.find_last_of('/') + 1);
    const std::string path = folder + "\\" + name;
    WIN32_FILE_ATTRIBUTE_DATA facts{};
    // Anything but a GET of an existing plain file directly in the folder gets the 404 page; names
    // holding .. or a backslash are refused.
    if (request.method != "GET" || name.empty() || name.find("..") != std::string::npos ||
        name.find('\\') != std::string::npos ||
        !GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &facts) ||
        (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      return NotFoundPage();
    HttpReply r;
    // Status and reason are left at HttpReply's defaults.
    r.body = TempFolder::Read(path);
    r.headers = {{"Content-Type", "application/octet-stream"},
                 {"Last-Modified", HttpDate(facts.ftLastWriteTime)}};
    return r;
  };
}

unsigned short HttpTestServer::ClosedPort() {
  unsigned short port = 0;
  // Bound but not listening, and closed at once, so nothing listens on the returned port at that
  // moment.
  const SOCKET s = BoundSocket(port, false);
  if (s != INVALID_SOCKET) Ws().closesocket(s);
  return port;
}

}  // namespace wintest
