// The system's print spooler through libcups (see spooler.h). Every call opens its own
// connection to the server libcups names and closes it again, so the calls may come
// from any thread and a scheduler restarted in between is simply reached again.
#include "platform/printer/spooler.h"

#include <cups/cups.h>

#include <algorithm>
#include "platform/fehlertext.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

// Lists the print queues of a CUPS server and hands it documents as jobs. Lookups and the check
// for a refusal all rest on the full queue list, fetched anew each time. Both ways of submitting,
// from memory or from a file, share one job sequence and differ only in the callback that feeds
// the data. That sequence is create job, start document, write, finish, and a failure once the job
// exists cancels it. Error texts come from libcups' last error, so they are read before the next
// libcups call.
constexpr int kTimeoutMs = 10000;  // connecting to the spooler

struct HttpClose {
  void operator()(http_t* h) const noexcept { httpClose(h); }
};
using Http = std::unique_ptr<http_t, HttpClose>;
struct IppDelete {
  void operator()(ipp_t* i) const noexcept { ippDelete(i); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

Http connect(std::string* error) {
  http_t* h = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kTimeoutMs, nullptr);
  if (!h && error) *error = "Druckdienst (CUPS) nicht erreichbar";
  return Http(h);
}

// Writing the bound as i + n <= size avoids an unsigned underflow when s is shorter than part; the
// loop then simply does not run.
bool contains_nocase(const std::string& s, const char* part) {
  const size_t n = std::strlen(part);
  for (size_t i = 0; i + n <= s.size(); ++i)
    if (::strncasecmp(s.c_str() + i, part, n) == 0) return true;
  return false;
}

// Takes the first value only; a missing attribute or one that holds no string gives an empty
// string.
std::string text_of(ipp_attribute_t* a) {
  const char* s = a ? ippGetString(a, 0, nullptr) : nullptr;
  return s ? s : "";
}

// The queues the server answers CUPS-Get-Printers with (name given: that one only).
bool ask_printers(http_t* http, std::vector<PrnQueue>& out, std::string* error) {
  static const char* const kAttrs[] = {"printer-name", "printer-info", "printer-state", "printer-is-accepting-jobs",
                                       "printer-make-and-model", "device-uri", "media-default"};
  ipp_t* req = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ippAddStrings(req, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                int(sizeof kAttrs / sizeof kAttrs[0]), nullptr, kAttrs);
  // cupsDoRequest frees the request itself, so req has no owner here and must not be used
  // afterwards; only the response is owned.
  Ipp resp(cupsDoRequest(http, req, "/"));
  const ipp_status_t st = cupsLastError();
  // Status codes up to OK_CONFLICTING are successes. NOT_FOUND is let through as well, so a server
  // without printers yields an empty list instead of an error.
  if (!resp || (st > IPP_STATUS_OK_CONFLICTING && st != IPP_STATUS_ERROR_NOT_FOUND)) {
    if (error) *error = std::string("Druckdienst (CUPS) nicht erreichbar: ") + cupsLastErrorString();
    return false;
  }
  PrnQueue q;
  bool have = false;
  // Stores the printer gathered so far and starts a fresh one. The have flag makes repeated
  // separators harmless, and an entry without a name is dropped.
  auto flush = [&] {
    if (have && !q.name.empty()) out.push_back(q);
    q = PrnQueue{};
    have = false;
  };
  for (ipp_attribute_t* a = ippFirstAttribute(resp.get()); a; a = ippNextAttribute(resp.get())) {
    const char* name = ippGetName(a);
    if (!name) {  // a separator between two printers
      flush();
      continue;
    }
    // Skips the attributes of the operation group, such as charset and language, which belong to
    // no printer.
    if (ippGetGroupTag(a) != IPP_TAG_PRINTER) continue;
    have = true;
    const std::string n = name;
    if (n == "printer-name") q.name = text_of(a);
    else if (n == "printer-info") q.info = text_of(a);
    else if (n == "printer-make-and-model") q.make_model = text_of(a);
    else if (n == "device-uri") q.device_uri = text_of(a);
    else if (n == "media-default") q.media = text_of(a);
    else if (n == "printer-state") q.state = ippGetInteger(a, 0);
    else if (n == "printer-is-accepting-jobs") q.accepting = ippGetBoolean(a, 0) != 0;
  }
  // No separator follows the last printer, so it is stored here.
  flush();
  return true;
}

// The default queue: the user's choice (LPDEST, PRINTER, lpoptions) or the server's.
std::string default_name(http_t* http) {
  const char* d = cupsGetDefault2(http);
  return d ? d : "";
}

// Writes the document in blocks; false when the connection failed.
bool write_all(http_t* http, const uint8_t* data, size_t n) {
  size_t done = 0;
  while (done < n) {
    // For example, 150000 bytes go out as 65536, 65536 and 18928; with n = 0 nothing is sent and
    // the result is true.
    const size_t block = std::min<size_t>(n - done, 65536);
    if (cupsWriteRequestData(http, reinterpret_cast<const char*>(data + done), block) != HTTP_STATUS_CONTINUE)
      return false;
    done += block;
  }
  return true;
}

using Writer = bool (*)(http_t*, const void* ctx);

// Returns the job id, or 0 with the reason in *error. The callback runs before this returns, so
// ctx need only live as long as the call.
int submit(const std::string& queue, const std::string& title, PrnJobFormat format,
           const std::vector<std::pair<std::string, std::string>>& options, std::string* error,
           bool (*write)(http_t*, const void*), const void* ctx) {
  Http http = connect(error);
  if (!http) return 0;
  cups_option_t* opts = nullptr;
  int nopts = 0;
  // cupsAddOption copies both strings and may move the array, hence the returned count and &opts;
  // a repeated name replaces the earlier value.
  for (const auto& [k, v] : options) nopts = cupsAddOption(k.c_str(), v.c_str(), nopts, &opts);
  const int id = cupsCreateJob(http.get(), queue.c_str(), title.c_str(), nopts, opts);
  cupsFreeOptions(nopts, opts);
  if (id <= 0) {
    if (error) *error = cupsLastErrorString();
    return 0;
  }
  const char* fmt = format == PrnJobFormat::pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
  if (cupsStartDocument(http.get(), queue.c_str(), id, title.c_str(), fmt, 1) != HTTP_STATUS_CONTINUE) {
    // Read before the cancel, which sets libcups' last error anew.
    if (error) *error = cupsLastErrorString();
    cupsCancelJob2(http.get(), queue.c_str(), id, 0);
    return 0;
  }
  const bool written = write(http.get(), ctx);
  // The document is finished even after a failed write, so that the request is closed before the
  // job is cancelled on the same connection.
  const ipp_status_t st = cupsFinishDocument(http.get(), queue.c_str());
  if (!written || st > IPP_STATUS_OK_CONFLICTING) {
    if (error) *error = written ? cupsLastErrorString() : "Verbindung zum Druckdienst unterbrochen";
    cupsCancelJob2(http.get(), queue.c_str(), id, 0);
    return 0;
  }
  return id;
}

struct Span {
  const uint8_t* data;
  size_t n;
};

}  // namespace

// Judges by the device URI's scheme or by "PDF" anywhere in the model text, in either case.
bool prn_queue_pdf_only(const PrnQueue& q) noexcept {
  return q.device_uri.starts_with("cups-pdf:") || contains_nocase(q.make_model, "PDF");
}

std::string prn_queue_state_text(const PrnQueue& q) {
  // 4 and 5 are the IPP states processing and stopped; any other value reads as ready.
  std::string s = q.state == 5 ? "angehalten" : q.state == 4 ? "druckt" : "bereit";
  if (!q.accepting) s += ", nimmt keine Aufträge an";
  return s;
}

bool prn_spooler_queues(std::vector<PrnQueue>& out, std::string* error) noexcept {
  out.clear();
  Http http = connect(error);
  if (!http || !ask_printers(http.get(), out, error)) return false;
  const std::string def = default_name(http.get());
  // Stored names are never empty, so an empty default marks no queue.
  for (PrnQueue& q : out) q.is_default = ::strcasecmp(q.name.c_str(), def.c_str()) == 0;
  std::sort(out.begin(), out.end(), [](const PrnQueue& a, const PrnQueue& b) { return a.name < b.name; });
  return true;
}

int prn_spooler_queue(const std::string& name, PrnQueue* q, std::string* error) noexcept {
  std::vector<PrnQueue> all;
  if (!prn_spooler_queues(all, error)) return -1;
  for (const PrnQueue& c : all) {
    if (::strcasecmp(c.name.c_str(), name.c_str()) == 0) {
      if (q) *q = c;
      return 1;
    }
  }
  return 0;
}

std::string prn_spooler_refusal(const std::string& queue, bool raw) {
  PrnQueue q;
  std::string err;
  const int found = prn_spooler_queue(queue, &q, &err);
  // A failed lookup always fills err, so it cannot be mistaken for the empty string that means no
  // objection.
  if (found < 0) return err;
  if (found == 0) return "Drucker " + queue + " nicht gefunden";
  if (q.state == 5) return "Drucker " + queue + " ist angehalten";
  if (!q.accepting) return "Drucker " + queue + " nimmt keine Aufträge an";
  // Deliberate: raw printer bytes given to a PDF-writing queue come out as a blank
  // page; such a job is refused with the way that works.
  if (raw && prn_queue_pdf_only(q)) return "lp:" + queue + " geht nicht, cups:" + queue + " nehmen";
  return "";
}

int prn_spooler_submit(const std::string& queue, const std::string& title, PrnJobFormat format, const uint8_t* data,
                       size_t n, const std::vector<std::pair<std::string, std::string>>& options,
                       std::string* error) noexcept {
  const Span span{data, n};
  return submit(queue, title, format, options, error,
                [](http_t* http, const void* ctx) {
                  const Span& s = *static_cast<const Span*>(ctx);
                  return write_all(http, s.data, s.n);
                },
                &span);
}

int prn_spooler_submit_file(const std::string& queue, const std::string& title, PrnJobFormat format, const char* path,
                            const std::vector<std::pair<std::string, std::string>>& options,
                            std::string* error) noexcept {
  FILE* f = std::fopen(path, "rb");
  if (!f) {
    if (error) *error = std::string("Datei kann nicht gelesen werden: ") + plat_fehlertext(errno);
    return 0;
  }
  const int id = submit(queue, title, format, options, error,
                        [](http_t* http, const void* ctx) {
                          FILE* in = static_cast<FILE*>(const_cast<void*>(ctx));
                          // One buffer per thread keeps 64 KB off the stack and lets submissions
                          // run in parallel.
                          static thread_local uint8_t buf[65536];
                          size_t n;
                          while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
                            if (!write_all(http, buf, n)) return false;
                          // fread returns 0 at the end of the file and on an error alike; a read
                          // error must count as failure, or a cut-off document would be printed.
                          return std::ferror(in) == 0;
                        },
                        f);
  std::fclose(f);
  return id;
}
