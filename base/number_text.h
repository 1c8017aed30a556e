// Decimal digits of a double for the number texts, the same on every standard library the
// program is built with (the browser build's lacks floating-point std::to_chars).
#pragma once

#include <span>

namespace lumora {

// Writes `value` as d.ddd...e±XX with `fractionDigits` digits after the point, correctly
// rounded, into `out` (no terminating zero). Returns the count written, or 0 when `out` is too
// short or the value is not finite.
int ScientificText(double value, int fractionDigits, std::span<char> out);

}  // namespace lumora
