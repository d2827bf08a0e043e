// Integer conversions that keep the value: sizes, offsets, counts and indices that are
// known to fit the target type (checked before, or bounded by the tables they index),
// converted where signed and unsigned arithmetic meet. In the readers and writers of
// byte-exact files a conversion that silently changed a value would read or write the
// wrong bytes, so a value that does not fit is a fault of the program: it stops there
// instead of going on with a wrong value.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <utility>

// v as To; v must be representable in To.
template <class To, class From>
constexpr To checked_cast(From v) noexcept {
  if (!std::in_range<To>(v)) std::abort();
  return static_cast<To>(v);
}

// An index or count that is never negative, as a size.
template <class From>
constexpr std::size_t to_size(From v) noexcept {
  return checked_cast<std::size_t>(v);
}
