/*
 * Writes a double as DXF text: std::to_chars yields 15 rounded significant digits and an exponent,
 * trailing zeros are dropped, and the digits are laid out in fixed notation for exponents -5 to
 * 14, otherwise as mantissa, "E" and exponent; DxfReal copies the result into a QByteArray.
 */
#include "output/DxfNumbers.h"

#include <charconv>
#include <cmath>

namespace vevav {

int WriteDxfReal(char* out, double Value)
{
    // Both zeros and every non-finite value write "0", so "-0" never appears.
    if (Value == 0 || !std::isfinite(Value)) {
        out[0] = '0';
        return 1;
    }
    // to_chars ignores the locale: "d.dddddddddddddde±xx", rounded to 15 significant digits.
    char buf[40];
    const char* end = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::scientific, 14).ptr;
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[16];
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    // At least one digit stays: 2.50000000000000e-3 keeps "25".
    while (count > 1 && digits[count - 1] == '0')
        --count;

    int n = 0;
    if (negative)
        out[n++] = '-';
    if (exponent >= -5 && exponent < 15) {
        // 2.5e-3 gives "0." then -(-3)-1 = 2 zeros then "25": "0.0025".
        if (exponent < 0) {
            out[n++] = '0';
            out[n++] = '.';
            for (int z = 0; z < -exponent - 1; ++z)
                out[n++] = '0';
            for (int i = 0; i < count; ++i)
                out[n++] = digits[i];
        } else {
            // 1.5e2 gives whole = 3, so digits "15" are padded to "150" with no point.
            const int whole = exponent + 1;
            for (int i = 0; i < whole; ++i)
                out[n++] = i < count ? digits[i] : '0';
            if (count > whole) {
                out[n++] = '.';
                for (int i = whole; i < count; ++i)
                    out[n++] = digits[i];
            }
        }
    } else {
        out[n++] = digits[0];
        if (count > 1) {
            out[n++] = '.';
            for (int i = 1; i < count; ++i)
                out[n++] = digits[i];
        }
        out[n++] = 'E';
        // Printing the exponent as an integer gives its sign and no leading zeros, as in 1E-6.
        n = int(std::to_chars(out + n, out + 48, exponent).ptr - out);
    }
    return n;
}

QByteArray DxfReal(double Value)
{
    char buf[48];
    return QByteArray(buf, WriteDxfReal(buf, Value));
}

} // namespace vevav
