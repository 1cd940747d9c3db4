// Checks for option values, with refusals that quote the value.
#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

#include "Commands.h"

namespace zef::app::check {
namespace {

std::string Quote(const std::string& value) {
    return "'" + value + "'";
}

// The whole text is one decimal number within 64 bits.
bool ReadInteger(const std::string& text, long long& value) {
    // A leading minus is read, but a plus sign or a leading blank is refused. For "12x" the
    // reading stops at the x, so end is not the end of the text; a number beyond 64 bits sets
    // error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}

std::string FormatNumber(double value) {
    std::string text = std::to_string(value);
    // std::to_string gives six decimals, so 0.5 arrives as "0.500000" and leaves as "0.5". The
    // point stops the trimming: 10 becomes "10." here and "10" on the next line, keeping its own
    // zero.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

// As CLI11 expects of a validator, an empty string accepts the value and any other text is the
// refusal; the other checks here work the same way.
CLI::Validator WholeNumber(long long minimum) {
    return CLI::Validator(
        [minimum](const std::string& text) {
            long long value = 0;
            if (ReadInteger(text, value) && value >= minimum) return std::string();
            return Quote(text) + " is not a whole number of " + std::to_string(minimum) + " or more";
        },
        "INTEGER>=" + std::to_string(minimum));
}

CLI::Validator Number(double minimum, double maximum) {
    const std::string range = FormatNumber(minimum) + " to " + FormatNumber(maximum);
    return CLI::Validator(
        [minimum, maximum, range](const std::string& text) {
            double value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            const bool whole = !text.empty() && error == std::errc{} && end == text.data() + text.size();
            // Both bounds are included. The text "nan" parses as a number but fails both
            // comparisons, so it is refused too.
            if (whole && value >= minimum && value <= maximum) return std::string();
            return Quote(text) + " is not a number from " + range;
        },
        "NUMBER");
}

// Both the names and the joined list are captured by value, since the validator outlives this
// call. The match is exact, so "JSON" is refused where "json" is offered.
CLI::Validator OneOf(std::vector<std::string> names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return CLI::Validator(
        [names, list](const std::string& text) {
            for (const std::string& name : names) {
                if (name == text) return std::string();
            }
            return Quote(text) + " is not one of " + list;
        },
        "{" + list + "}");
}

CLI::Validator Folder() {
    return CLI::Validator(
        [](const std::string& text) {
            // Links are followed, so a link to a folder passes as a folder.
            return std::filesystem::is_directory(text) ? std::string() : Quote(text) + " is not a folder";
        },
        "DIR");
}

CLI::Validator SignedInteger() {
    return CLI::Validator(
        [](const std::string& text) {
            long long value = 0;
            return ReadInteger(text, value) ? std::string()
                                            : Quote(text) + " is not a signed 64-bit whole number";
        },
        "INTEGER");
}

CLI::Validator File() {
    return CLI::Validator(
        [](const std::string& text) {
            return std::filesystem::is_regular_file(text) ? std::string() : Quote(text) + " is not a file";
        },
        "FILE");
}

}  // namespace zef::app::check
