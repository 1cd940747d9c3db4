#pragma once
// The numeric format items of the shared formatter (util/Format.h), the part after the colon
// of "{0:F2}":
//
//   D<n>  an integer, at least n digits                      {0:D3}  of 7        -> "007"
//   F<n>  fixed point, n decimals (2 when n is left out)     {0:F2}  of 3.14159  -> "3.14"
//   N<n>  as F, with thousands separated by ","              {0:N1}  of 12345.67 -> "12,345.7"
//   P<n>  the value times 100 as N, then " %"                {0:P1}  of 0.256    -> "25.6 %"
//   X<n>  an integer in hexadecimal, at least n digits       {0:X4}  of 255      -> "00FF"
//         (x for lower case; a negative one as 64-bit two's complement)
//   a digit pattern of "0" (a digit always shown), "#" (a digit shown when it counts), one
//   "." (the decimal point), "," between integer digits (thousands separators) and "%" (the
//   value times 100), with literal text only before and after the digits: {0:0.00}, {0:#,##0},
//   {0:#.##}, {0:0%}.
// The letters may be of either case and n is 0 to 99. Decimals are rounded half away from zero
// on the exact value of the number; a result that rounds to zero has no minus sign. NaN and
// the infinities come out as "NaN", "Infinity" and "-Infinity" under every numeric format.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace zef {

// A number as the formatter holds it.
using FormatNumber = std::variant<std::int64_t, std::uint64_t, float, double>;

// The text of `number` under `spec`. Throws FormatError for a spec that is none of the above,
// and for D and X of a number that is not whole.
std::string FormatNumberText(const FormatNumber& number, std::string_view spec);

// What the message of a refused format adds.
inline constexpr std::string_view kSupportedNumberFormats =
    "supported: D, F, N, P, X with an optional precision 0-99, or a digit pattern of 0 # . , %";

}  // namespace zef
