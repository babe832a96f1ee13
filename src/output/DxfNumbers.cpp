#include "output/DxfNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vevav {

QByteArray DxfReal(double Value)
{
    if (Value == 0 || !std::isfinite(Value))
        return QByteArrayLiteral("0");
    // to_chars ignores the locale: "d.dddddddddddddde±xx", rounded to 15 significant digits.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::scientific, 14);
    const std::string s(buf, res.ptr);
    const size_t e = s.find('e');
    const bool negative = s[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (s[i] != '.')
            digits += s[i];
    const int exponent = std::atoi(s.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            out += "0.";
            out.append(size_t(-exponent - 1), '0');
            out += digits;
        } else {
            const size_t whole = size_t(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits;
                out.append(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole);
                out += '.';
                out += digits.substr(whole);
            }
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return QByteArray(out.data(), qsizetype(out.size()));
}

} // namespace vevav
