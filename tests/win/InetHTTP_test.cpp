// The HTTP client under Wine against real servers on 127.0.0.1 that the tests start and stop:
// downloads into files and memory, chunks and progress, the request's details, the partial file,
// every failure text, the abort flag, chunked transfers, https addresses and the size query.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HttpTestServer.h"
#include "net/CommUtils.h"
#include "net/win/InetHTTP.h"
#include "TraceCapture.h"
#include "ui/KProgBar.h"
#include "util/win/Files.h"
#include "util/win/KDebugOutput.h"
#include "WinTempFolder.h"

namespace {

using wintest::HttpReply;
using wintest::HttpRequest;
using wintest::HttpTestServer;
using wintest::TempFolder;

// Fills the string with deterministic test bytes: a linear congruential step seeded with the size
// sets each byte from bits 16 and up of the seed. The same size always gives the same content, so
// a truncated or shifted download shows as a mismatch.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  unsigned seed = static_cast<unsigned>(size);
  for (char& c : bytes) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  return bytes;
}

// Names of the files in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  // Searches folder\* and closes the search handle on return; when the search finds nothing, the
  // empty list comes back.
  const win::UniqueFindHandle find(FindFirstFileA((folder + "\\*").c_str(), &found));
  if (!find) return names;
  do {
    // Directories are skipped, the "." and ".." entries included, so only files count in the lists
    // and sizes the tests compare.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(found.cFileName);
  } while (FindNextFileA(find.get(), &found));
  // Sorted so that comparisons with expected lists do not depend on the order the search returns
  // names in.
  std::sort(names.begin(), names.end());
  return names;
}

// Every reply the same.
wintest::HttpHandler Always(const HttpReply& reply) {
  // The reply is captured by value, so every request gets its own copy and the caller's HttpReply
  // may go out of scope while the server runs.
  return [reply](const HttpRequest&) { return reply; };
}

struct ProgressCall {
  int kind;
  std::int64_t maximum, position, step;
};
// Shared by RecordProgress, Steps and the tests; Fetch clears it before each download, so it holds
// only the calls of the latest one.
std::vector<ProgressCall> progressCalls;

// Relay callback: keeps the kind and the three numbers of every progress call and ignores the
// second and last arguments.
void RecordProgress(int kind, int, std::int64_t maximum, std::int64_t position, std::int64_t step,
                    const std::string&) {
  progressCalls.push_back({kind, maximum, position, step});
}

// Steps shown, one by one or several at once.
int Steps() {
  std::int64_t steps = 0;
  // A kStep call counts one step and a kAdvance call counts its step value; any other kind, such
  // as the opening setup call, adds nothing.
  for (const ProgressCall& c : progressCalls) {
    if (c.kind == progress::kStep) ++steps;
    if (c.kind == progress::kAdvance) steps += c.step;
  }
  return static_cast<int>(steps);
}

// A download into folder\name (or memory when name is empty) with a recording relay.
struct Outcome {
  bool ok = false;
  std::string error, memory;
};
Outcome Fetch(const std::string& url, const std::string& destination, HWND window = nullptr) {
  // Both are reset before each download: the progress log, and the abort flag, which would end
  // this download at once if an earlier test had left it raised.
  progressCalls.clear();
  SetDownloadAbort(false);
  TProgBar relay(&RecordProgress);
  Outcome o;
  // An empty destination selects the memory download; the body then lands in o.memory, and a
  // failure text in o.error.
  o.ok = HTTP_DownloadFile(window, url, destination, o.memory, &relay, o.error);
  return o;
}

TEST(InetHTTP, DownloadsIntoAFileOrIntoMemoryWithTheAgentNamesAndTheWindowShown) {
  const std::string body = Pattern(1000);
  HttpReply reply;
  reply.body = body;
  HttpTestServer server(Always(reply));
  ASSERT_TRUE(server.Ready());
  TempFolder dir;
  // The owner window is created without WS_VISIBLE; the download is expected to make it visible.
  const HWND window = CreateWindowA("STATIC", "owner", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                                    nullptr, nullptr, nullptr);

  const Outcome toFile = Fetch(server.Url("/dl/Setup.exe"), dir.File("Setup.exe"), window);
  EXPECT_TRUE(toFile.ok) << toFile.error;
  EXPECT_EQ(toFile.error, "");
  EXPECT_EQ(TempFolder::Read(dir.File("Setup.exe")), body);
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"Setup.exe"}) << "no partial file left";
  EXPECT_TRUE(IsWindowVisible(window)) << "the owner window is shown";
  DestroyWindow(window);

  const std::vector<HttpRequest> requests = server.Requests();
  // Each file download makes two requests for the same target, told apart by their agent names.
  ASSERT_EQ(requests.size(), 2u) << "the warm-up, then the download";
  EXPECT_EQ(requests[0].Header("User-Agent"), "HTTP_Connect_2");
  EXPECT_EQ(requests[1].Header("User-Agent"), "HTTP_Connect_3");
  for (const HttpRequest& r : requests) {
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.target, "/dl/Setup.exe");
  }

  const Outcome toMemory = Fetch(server.Url("/info.txt"), "");
  EXPECT_TRUE(toMemory.ok) << toMemory.error;
  EXPECT_EQ(toMemory.memory, body);
  // The folder still holds only the Setup.exe of the first download.
  EXPECT_EQ(FilesIn(dir.Path()).size(), 1u) << "nothing written for a download into memory";
}

TEST(InetHTTP, AThousandBytesComeInTenChunksOnAnElevenStepBar) {
  struct Case {
    std::size_t size;
    std::int64_t maximum;
    int steps;
  } cases[] = {{1000, 11, 10}, {5, 6, 5}, {100000, 14, 13}};
  for (const Case& c : cases) {
    HttpReply reply;
    reply.body = Pattern(c.size);
    HttpTestServer server(Always(reply));
    TempFolder dir;
    const Outcome o = Fetch(server.Url("/f.bin"), dir.File("f.bin"));
    EXPECT_TRUE(o.ok) << c.size << ": " << o.error;
    ASSERT_FALSE(progressCalls.empty()) << c.size;
    // The first call sets the bar up: kind 0, position 1, step 1 and the case's maximum.
    EXPECT_EQ(progressCalls[0].kind, 0) << c.size;
    EXPECT_EQ(progressCalls[0].position, 1) << c.size;
    EXPECT_EQ(progressCalls[0].maximum, c.maximum) << c.size;
    EXPECT_EQ(progressCalls[0].step, 1) << c.size;
    EXPECT_EQ(Steps(), c.steps) << c.size << ": one step per chunk of a tenth (at most 8192)";
  }
}

// Replies that must not become the destination, and the texts they give.
TEST(InetHTTP, FailuresLeaveTheDestinationAsItWasAndSayWhy) {
  const std::string body = Pattern(5000);
  HttpReply empty;
  // A reply that announces length 0 and sends no body.
  empty.declaredLength = 0;
  HttpReply cut;
  cut.body = body;
  // The server closes the connection after 2000 of the 5000 body bytes.
  cut.cutAfter = 2000;
  struct Case {
    const char* name;
    HttpReply reply;
    bool server;
    std::string path;
    std::string wantError;  // "*" followed by text: the error starts with the text
    bool partialLeft;
  } cases[] = {
      {"content length 0", empty, true, "/zero.exe", "{url} --- File Not Found !", false},
      {"no server", {}, false, "/gone.exe", "Unable to open Internet Connection: {url}", false},
      {"connection closed mid-body", cut, true, "/cut.exe", "*cut.exe --- Error downloading file (",
       true},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    const std::string destination = dir.Write("Setup.exe", "the old file");
    // Taken before this case's server starts; the "no server" case points its address at this
    // port.
    const unsigned short closed = HttpTestServer::ClosedPort();
    HttpTestServer server(Always(c.reply));
    const std::string url =
        c.server ? server.Url(c.path) : "http://127.0.0.1:" + std::to_string(closed) + c.path;
    // Captures the trace output, so that each case can also check that its error text was traced.
    wintest::TraceCapture capture;
    InstallTraceStream();
    const Outcome o = Fetch(url, destination);
    std::string want = c.wantError;
    const std::size_t at = want.find("{url}");
    // Puts the real address in place of "{url}", which is five characters long.
    if (at != std::string::npos) want.replace(at, 5, url);
    EXPECT_FALSE(o.ok) << c.name;
    // A leading "*" means a prefix match: rfind at position 0 returns 0 only when the error starts
    // with the rest of the text.
    if (want[0] == '*')
      EXPECT_EQ(o.error.rfind(want.substr(1), 0), 0u) << c.name << ": " << o.error;
    else
      EXPECT_EQ(o.error, want) << c.name;
    EXPECT_EQ(TempFolder::Read(destination), "the old file") << c.name;
    // Only the broken-off download leaves its partial file beside the untouched destination, which
    // makes two files.
    EXPECT_EQ(FilesIn(dir.Path()).size(), c.partialLeft ? 2u : 1u) << c.name;
    // The traced line carries the process id and the function name before the error text; it is
    // waited for up to 2000 ms.
    EXPECT_TRUE(capture.WaitForLine(
        std::to_string(GetCurrentProcessId()) + " HTTP_DownloadFile_Incremental: " + o.error, 2000))
        << c.name << ": the error is traced";
  }
}

TEST(InetHTTP, AnHtmlErrorPageIsDownloadedAndThenRecognised) {
  // The folder does not exist, so every request gets the handler's 404 HTML page.
  HttpTestServer server(HttpTestServer::Files("C:\\nowhere"));
  TempFolder dir;
  const std::string url = server.Url("/Setup.exe");
  const Outcome o = Fetch(url, dir.File("Setup.exe"));
  EXPECT_TRUE(o.ok) << "the client takes any complete reply: " << o.error;
  std::string error;
  // The saved file is then that HTML page, which CheckHtmlErrorPage recognises and turns into the
  // not-found text for url.
  EXPECT_TRUE(CheckHtmlErrorPage(dir.File("Setup.exe"), "", url, error, "Bad Secret Token!"));
  EXPECT_EQ(error, HtmlNotFoundText(url));
}

TEST(InetHTTP, ResponsesWithoutALengthAreReadToTheirEnd) {
  const std::string body = Pattern(30000);
  HttpReply chunked;
  chunked.body = body;
  chunked.chunked = true;
  // 30000 bytes in chunks of 7000: four full chunks and a last one of 2000.
  chunked.piece = 7000;
  HttpReply closeDelimited;
  closeDelimited.body = body;
  // Neither a length nor chunking: the body ends when the server closes the connection.
  closeDelimited.contentLength = false;
  // Wine's library reports the end of a chunked transfer that the server broke off (no final
  // empty chunk) exactly like a proper end, so the client cannot tell: what came is taken, and
  // the callers' content checks (token, checksum) have the last word.
  HttpReply chunkedCut = chunked;
  // The server closes after 14000 bytes, which is two whole chunks, and sends no final empty
  // chunk.
  chunkedCut.cutAfter = 14000;
  struct Case {
    const char* name;
    HttpReply reply;
    std::string got;
  } cases[] = {{"chunked", chunked, body},
               {"ended by closing", closeDelimited, body},
               {"chunked, broken off", chunkedCut, body.substr(0, 14000)}};
  for (const Case& c : cases) {
    HttpTestServer server(Always(c.reply));
    TempFolder dir;
    const Outcome o = Fetch(server.Url("/s.exe"), dir.File("s.exe"));
    EXPECT_TRUE(o.ok) << c.name << ": " << o.error;
    EXPECT_EQ(TempFolder::Read(dir.File("s.exe")), c.got) << c.name;
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"s.exe"}) << c.name;
    // With no length announced, the bar starts with the client's unknown-maximum value.
    EXPECT_EQ(progressCalls.at(0).maximum, http::kUnknownProgressMaximum) << c.name;
    const Outcome m = Fetch(server.Url("/s.txt"), "");
    EXPECT_EQ(m.memory, c.got) << c.name << ": into memory";
    // The size query returns -1 when the reply carries no Content-Length.
    EXPECT_EQ(HTTP_GetFileSize(server.Url("/s.exe")), -1) << c.name << ": no size announced";
  }
}

TEST(InetHTTP, EarlierPartialFilesAreDeletedBeforeANewDownload) {
  HttpReply good;
  good.body = Pattern(3000);
  HttpReply cut = good;
  cut.cutAfter = 1000;
  struct Case {
    const char* name;
    HttpReply reply;
    std::string destination;  // afterwards
  } cases[] = {{"download completes", good, good.body}, {"download fails", cut, "old"}};
  for (const Case& c : cases) {
    TempFolder dir;
    dir.Write("Setup.exe", "old");
    dir.Write("Setup.exe.123", "partial 1");
    dir.Write("SETUP.EXE.4000000000", "partial 2");
    dir.Write("Setup.exe.config", "not ours");
    dir.Write("Setup.exe.1a", "not ours either");
    HttpTestServer server(Always(c.reply));
    // The outcome of the download is not checked here; only the state of the folder afterwards is.
    Fetch(server.Url("/Setup.exe"), dir.File("Setup.exe"));
    std::vector<std::string> files = FilesIn(dir.Path());
    // A failed download leaves its own partial file, whose name the test does not build. Dropping
    // every name that counts as partial leaves only the files that must survive in both cases.
    files.erase(std::remove_if(
                    files.begin(), files.end(),
                    [](const std::string& f) { return http::IsPartialFileName("Setup.exe", f); }),
                files.end());
    // Setup.exe.config and Setup.exe.1a do not count as partial files and stay; the all-digit
    // suffixes, upper-case name included, were removed.
    EXPECT_EQ(files, (std::vector<std::string>{"Setup.exe", "Setup.exe.1a", "Setup.exe.config"}))
        << c.name;
    EXPECT_EQ(TempFolder::Read(dir.File("Setup.exe")), c.destination) << c.name;
    EXPECT_EQ(TempFolder::Read(dir.File("Setup.exe.123")), "") << c.name;
    EXPECT_EQ(TempFolder::Read(dir.File("SETUP.EXE.4000000000")), "") << c.name;
  }
}

// Timer callback: it kills its own timer so that it fires only once, then raises the abort flag.
void CALLBACK AbortSoon(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  SetDownloadAbort(true);
}

TEST(InetHTTP, TheAbortFlagEndsADownloadAndKeepsTheDestination) {
  HttpReply slow;
  slow.body = Pattern(10000);
  slow.piece = 100;
  // 10000 bytes in pieces of 100, with 30 ms before each piece after the first: 99 pauses, about
  // three seconds.
  slow.pauseMs = 30;  // three seconds in all
  // This date becomes part of the partial file's name checked below.
  slow.headers = {{"Last-Modified", "Tue, 15 Nov 1994 08:12:31 GMT"}};
  HttpTestServer server(Always(slow));
  TempFolder dir;
  const std::string destination = dir.Write("Setup.exe", "the old file");
  progressCalls.clear();
  SetDownloadAbort(false);
  // A thread timer with no window: its callback runs only when this thread dispatches messages,
  // which happens inside the download.
  SetTimer(nullptr, 0, 400, &AbortSoon);  // fires in the download's message pumping
  TProgBar relay(&RecordProgress);
  std::string memory, error;
  const DWORD start = GetTickCount();
  EXPECT_FALSE(
      HTTP_DownloadFile(nullptr, server.Url("/Setup.exe"), destination, memory, &relay, error));
  // The abort at 400 ms must end the download well before the three seconds the server needs.
  EXPECT_LT(GetTickCount() - start, 2500u) << "ended long before the server would have";
  EXPECT_EQ(error, "Download Aborted");
  // Cleared so that later downloads in this process are not aborted.
  SetDownloadAbort(false);
  EXPECT_EQ(TempFolder::Read(destination), "the old file");
  // The partial file stays, named with size plus the server's date (1994-11-15 08:12:31).
  const std::uint32_t dosDate = ((1994 - 1980) << 9) | (11 << 5) | 15;
  // FAT time packing: hour from bit 11, minute from bit 5, seconds halved in the low bits, so (8
  // << 11) | (12 << 5) | 15 = 16783.
  const std::uint32_t dosTime = (8 << 11) | (12 << 5) | (31 / 2);
  // The partial name comes from the destination, the full announced size, and the date in the high
  // 16 bits over the time in the low ones.
  const std::string partial = http::PartialFileName(destination, 10000, (dosDate << 16) | dosTime);
  const std::string got = TempFolder::Read(partial);
  EXPECT_GT(got.size(), 0u) << partial;
  EXPECT_LT(got.size(), 10000u);
  // Whatever arrived before the abort must be an exact prefix of the body.
  EXPECT_EQ(got, slow.body.substr(0, got.size()));
}

TEST(InetHTTP, AnHttpsAddressIsOpenedAsHttps) {
  HttpReply reply;
  reply.body = "plain";
  HttpTestServer server(Always(reply));
  // The plain HTTP server's port, but addressed with the https scheme.
  const std::string url = "https://127.0.0.1:" + std::to_string(server.Port()) + "/Setup.exe";
  TempFolder dir;
  const Outcome o = Fetch(url, dir.File("Setup.exe"));
  EXPECT_EQ(o.error, "Unable to open Internet Connection: " + url)
      << "a plain server cannot answer a TLS hello";
  // The client spoke TLS to the server's own port: the address was not made "http://https://...".
  bool tlsHello = false;
  for (const std::string& first : server.FirstBytes())
    tlsHello = tlsHello || (first.size() >= 3 && first[0] == 0x16 && first[1] == 0x03);
  EXPECT_TRUE(tlsHello) << server.FirstBytes().size() << " connections";
}

TEST(InetHTTP, SizeQueryConnectionStateTimeoutsAndUnloading) {
  HttpReply reply;
  reply.body = Pattern(1234);
  HttpTestServer server(Always(reply));
  wintest::TraceCapture capture;
  InstallTraceStream();
  const std::string url = server.Url("/App.exe");
  EXPECT_EQ(HTTP_GetFileSize(url), 1234);
  // The traced line holds the size and the address, with two spaces between them.
  EXPECT_TRUE(capture.WaitForLine("HTTP_GetFileSize=1234  " + url, 2000));
  const std::string nowhere =
      "http://127.0.0.1:" + std::to_string(HttpTestServer::ClosedPort()) + "/App.exe";
  EXPECT_EQ(HTTP_GetFileSize(nowhere), -1);
  // Without a scheme the query fails with -1.
  EXPECT_EQ(HTTP_GetFileSize("127.0.0.1/no-scheme"), -1) << "the size query opens as given";

  // Seeded with text, so that the check below shows the call clears it.
  std::string error = "before";
  EXPECT_TRUE(IsInternetConnected(error)) << "Wine reports a connection: " << error;
  EXPECT_EQ(error, "");

  const wininet::Handle internet = HTTP_OpenInternet(http::kDownloadAgent);
  ASSERT_TRUE(internet);
  // Sets the time-outs to 180000 ms; under Wine only the connect time-out can be read back.
  SetInternetTimeouts(internet.get(), 180000);
  using QueryFn = BOOL(WINAPI*)(HINTERNET, DWORD, void*, DWORD*);
  const auto query = reinterpret_cast<QueryFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(wininet::Module(), "InternetQueryOptionA")));
  ASSERT_NE(query, nullptr);
  // Wine answers the query for the connect time-out only; the others it takes without telling.
  DWORD value = 0;
  // On input the buffer size; on output the bytes written.
  DWORD length = sizeof(value);
  EXPECT_TRUE(query(internet.get(), INTERNET_OPTION_CONNECT_TIMEOUT, &value, &length));
  EXPECT_EQ(value, 180000u);

  // After unloading, the module handle stays null until the next call loads the library again.
  UnloadWinINet();
  EXPECT_EQ(wininet::Module(), nullptr);
  EXPECT_EQ(HTTP_GetFileSize(url), 1234) << "a later call loads the library again";
}

TEST(InetHTTP, AMemoryDownloadStopsAtItsLimit) {
  HttpReply big;
  // One byte over the limit, sent chunked in 1 MiB pieces, so no announced length warns the client
  // and it must stop while reading.
  big.body = std::string(http::kMemoryLimit + 1, 'x');
  big.chunked = true;
  big.piece = 1 << 20;
  HttpTestServer server(Always(big));
  const Outcome o = Fetch(server.Url("/info.txt"), "");
  EXPECT_EQ(o.error, http::TooLargeText("info.txt"));
  // What was kept in memory never exceeds the limit.
  EXPECT_LE(o.memory.size(), http::kMemoryLimit);
}

}  // namespace
