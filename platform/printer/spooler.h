// The system's print spooler (CUPS), reached through libcups: its queues with their
// state and default paper, and print jobs handed to a queue with the job number it
// gave. The server is the one libcups finds (CUPS_SERVER, client.conf, the local
// scheduler). Nothing here knows the suite; the texts are German for the message row.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One queue of the spooler.
struct PrnQueue {
  std::string name;          // the queue's name, e.g. "BUERO"
  std::string info;          // its description (printer-info), may be empty
  std::string media;         // default paper (media-default), e.g. "iso_a4_210x297mm"
  std::string make_model;    // printer-make-and-model
  std::string device_uri;    // where the spooler sends its jobs
  int state = 3;             // printer-state: 3 idle, 4 printing, 5 stopped
  bool accepting = true;     // printer-is-accepting-jobs
  bool is_default = false;   // the spooler's (or the user's) default queue
};

// A queue that takes only PDF or PostScript to write a file (a PDF-writing queue):
// raw printer bytes given to it would come out as a blank page.
bool prn_queue_pdf_only(const PrnQueue& q) noexcept;
// "bereit", "druckt", "angehalten", with ", nimmt keine Aufträge an" when rejecting.
std::string prn_queue_state_text(const PrnQueue& q);

// The spooler's queues, sorted by name. False when the spooler cannot be reached;
// *error then says so in German.
bool prn_spooler_queues(std::vector<PrnQueue>& out, std::string* error) noexcept;
// One queue by name (any case): 1 found, 0 no such queue, -1 the spooler cannot be
// reached (*error says why).
int prn_spooler_queue(const std::string& name, PrnQueue* q, std::string* error) noexcept;

// Why queue cannot take a job now, "" when it can: it is missing, stopped or rejecting
// jobs, the spooler is out of reach, or (raw) raw bytes for a queue that takes only PDF.
std::string prn_spooler_refusal(const std::string& queue, bool raw);

enum class PrnJobFormat { raw, pdf };

// Hands a job to queue: raw bytes passed to the printer as they are, or a PDF printed
// with the options given (name, value). Returns the job number the spooler gave (> 0)
// once the spooler has accepted the whole document, else 0 with the reason in *error.
int prn_spooler_submit(const std::string& queue, const std::string& title, PrnJobFormat format,
                       const uint8_t* data, size_t n,
                       const std::vector<std::pair<std::string, std::string>>& options,
                       std::string* error) noexcept;
// The same with the document read from a file.
int prn_spooler_submit_file(const std::string& queue, const std::string& title, PrnJobFormat format,
                            const char* path, const std::vector<std::pair<std::string, std::string>>& options,
                            std::string* error) noexcept;
