// The lock of an address file: a program that changes an address file and its four
// key files holds it exclusively for as long as it changes them, a program that reads
// them holds it shared while it reads. A program that cannot get it changes nothing
// and says who has the file ("Adressdatei wird gerade bearbeitet: DEMO.ADR (QUB1,
// anna@platz2)"). One lock is held at a time; taking it again for the file already
// locked (a dialog inside the entry form) only counts up, and every sperre_holen that
// returned 1 is matched by one sperre_freigeben.
#pragma once

inline constexpr int sperre_lesen = 0;      // shared: reading the file
inline constexpr int sperre_schreiben = 1;  // exclusive: changing the file

extern const char* sperre_programm;  // the program's name in the lock note ("QUB1")
extern int sperre_warten_ms;         // real milliseconds to wait for a busy lock (0: refuse at once)

// Takes the lock of the address file adr_name (a DOS path, ".ADR"); 1 when held,
// 0 when refused (sperre_text says why).
int sperre_holen(const char* adr_name, int art);
// Gives up one sperre_holen; the lock goes with the last.
void sperre_freigeben();
// 1 while this program holds the lock of the file adr_name with at least that art.
int sperre_gehalten(const char* adr_name, int art);
// Why the last sperre_holen was refused (ASCII, at most 79 characters).
const char* sperre_text();

// Holds the lock for a scope.
class SperreHalter {
 public:
  SperreHalter(const char* adr_name, int art) : ok_(sperre_holen(adr_name, art) == 1) {}
  ~SperreHalter() {
    if (ok_) sperre_freigeben();
  }
  SperreHalter(const SperreHalter&) = delete;
  SperreHalter& operator=(const SperreHalter&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};
