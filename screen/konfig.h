// A subsystem's configuration, handed in by the program at start-up. There is no
// default: asked for before the program handed it in, it ends the program with a
// message naming the subsystem, so that a forgotten configuration shows at once
// instead of drawing in another program's windows.
#pragma once

// Ends the program with "<subsystem>: vom Programm nicht eingerichtet".
[[noreturn]] void konfig_fehlt(const char* subsystem);

template <typename K>
class Konfiguration {
 public:
  explicit constexpr Konfiguration(const char* subsystem) : subsystem_(subsystem) {}
  void setzen(const K& k) {
    wert_ = k;
    gesetzt_ = true;
  }
  const K& wert() const {
    if (!gesetzt_) konfig_fehlt(subsystem_);
    return wert_;
  }

 private:
  const char* subsystem_;
  K wert_{};
  bool gesetzt_ = false;
};
