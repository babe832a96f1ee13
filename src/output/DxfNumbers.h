#pragma once
// Real numbers as a DXF file writes them: up to 15 significant digits without trailing zeros, in
// fixed notation from 0.00001 up to below 1E15 and in scientific notation (mantissa, "E", exponent
// without leading zeros: 1E-6, 2.5E15) outside that range; always '.' as the decimal separator,
// whatever the locale, and never "-0".

#include <QByteArray>

namespace vevav {

// The value as written; the caller makes sure it is finite.
QByteArray DxfReal(double Value);
// The same into out, which has room for 48 characters; returns how many were written.
int WriteDxfReal(char* out, double Value);

} // namespace vevav
