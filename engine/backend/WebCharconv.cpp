// Floating-point text for the browser toolchain, whose C++ library lacks it: the same results as the
// standard functions for the forms the game reads and writes. The page runs in the "C" locale.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

from_chars_result from_chars(const char* first, const char* last, double& value, chars_format) {
    // strtod also takes what from_chars refuses: leading blanks and '+'. Hexadecimal is read as its "0".
    if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
        return {first, errc::invalid_argument};
    string text(first, last);
    const char* begin = text.c_str();
    const char* digits = begin + (*begin == '-' ? 1 : 0);
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) text.resize(size_t(digits - begin) + 1);
    begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    double parsed = strtod(begin, &end);
    if (end == begin) return {first, errc::invalid_argument};
    const char* stop = first + (end - begin);
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc()};
}

to_chars_result to_chars(char* first, char* last, double value) {
    // The shortest text that reads back as the same double.
    char buf[32];
    int n = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        n = snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (strtod(buf, nullptr) == value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    memcpy(first, buf, size_t(n));
    return {first + n, errc()};
}

} // namespace std
