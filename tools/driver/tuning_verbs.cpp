// The driver's verbs for the tuning of the copedent in force: each line is
// checked whole here (the numbers as a person types them, their ranges, the
// cell an override names), then a back end sets it as a person would.
#include "driver.h"

#include "text.h"

#include "copedent/copedent.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace tolvane::driver {

namespace {

// A decimal with at most one digit after the point, an optional sign where
// allowed, in tenths: "441.5" is 4415, "-2" is -20.
std::optional<int> parseTenths(std::string_view text, bool mayHaveSign) {
    // The sign is kept apart from the digits, as the whole part of "-0.5" is 0 and could not carry
    // it; the result is -5.
    bool negative = false;
    if (mayHaveSign && !text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // Four digits before the point keep the result within 99999, so the arithmetic below cannot
    // overflow. A point must have a digit before it and exactly one after it: ".5", "441." and
    // "441.55" are all refused.
    if (whole.empty() || whole.size() > 4 ||
        (point != std::string_view::npos && fraction.size() != 1))
        return std::nullopt;
    int value = 0;
    for (const char c : whole) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // The whole part moves up to tenths even without a fraction, so "440" and "440.0" both give
    // 4400.
    value *= 10;
    if (!fraction.empty()) {
        if (fraction[0] < '0' || fraction[0] > '9')
            return std::nullopt;
        value += fraction[0] - '0';
    }
    return negative ? -value : value;
}

// A positive decimal number of hertz, as many digits after the point as
// given, up to 100 kHz (far beyond any string).
std::optional<double> parseHertz(std::string_view text) {
    if (text.empty() || text.size() > 32)
        return std::nullopt;
    // Only digits and points go on to from_chars, which by itself would also take "1e3", "inf" or
    // a minus sign.
    for (const char c : text) {
        if ((c < '0' || c > '9') && c != '.')
            return std::nullopt;
    }
    // A point needs a digit on both sides and may occur once; from_chars alone would accept "440."
    // as a number.
    if (text.front() == '.' || text.back() == '.' || text.find('.') != text.rfind('.'))
        return std::nullopt;
    double value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Zero is refused, 100000 itself is accepted.
    if (problem != std::errc() || end != text.data() + text.size() || value <= 0.0 ||
        value > 100000.0)
        return std::nullopt;
    return value;
}

// Splits at every single blank and never returns an empty list: the empty text gives one empty
// word, so the caller may read front(). Two blanks in a row give an empty word between them, which
// raises the count. For the last word blank is npos, and the length passed to substr then reaches
// past the end, which substr cuts to what is left.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (true) {
        const std::size_t blank = text.find(' ', at);
        parts.push_back(text.substr(at, blank - at));
        if (blank == std::string_view::npos)
            return parts;
        at = blank + 1;
    }
}

} // namespace

// Each branch checks the number of words first, then their values, and calls the back end last, so
// a line refused here changes no setting. Values travel as integers in tenths, apart from the
// sweetening, which is passed on in whole percent.
void Driver::tuningVerb(std::string_view argument) {
    const std::vector<std::string_view> parts = words(argument);
    const std::string_view what = parts.front();
    // The count includes the verb's own word, so "offset +5.0" is 2. It must pass before any later
    // word is read, since parts[1] and beyond exist only then.
    const auto needs = [&](std::size_t count, std::string_view usage) {
        if (parts.size() == count)
            return true;
        error("tuning " + std::string(what) + " needs " + std::string(usage));
        return false;
    };
    // The neck named by parts[1], or nothing after an error line.
    const auto neckNamed = [&]() -> std::optional<copedent::NeckId> {
        // The position of a name in NeckNames is taken as its NeckId, so the two must keep the
        // same order.
        const auto neck =
            std::find(copedent::NeckNames.begin(), copedent::NeckNames.end(), parts[1]);
        if (neck == copedent::NeckNames.end()) {
            error("the neck must be E9th or C6th, not " + jsonString(parts[1]));
            return std::nullopt;
        }
        const auto id = static_cast<copedent::NeckId>(neck - copedent::NeckNames.begin());
        if (!backend_.form().copedent().has(id)) {
            error("the guitar has no " + std::string(parts[1]) + " neck");
            return std::nullopt;
        }
        return id;
    };
    if (what == "reference") {
        if (!needs(2, "a frequency in hertz: tuning reference 440.0"))
            return;
        // No sign is allowed; the limits are in tenths like the value, so "441.5" is compared as
        // 4415.
        const auto tenths = parseTenths(parts[1], false);
        if (!tenths || *tenths < copedent::Tuning::MinReference ||
            *tenths > copedent::Tuning::MaxReference)
            return error("the reference must be 430.0 to 450.0 Hz with at most one decimal, not " +
                         jsonString(parts[1]));
        return backend_.setReference(*tenths);
    }
    if (what == "sweetening") {
        if (!needs(2, "a percentage: tuning sweetening 100"))
            return;
        const auto tenths = parseTenths(parts[1], false);
        // The percentage goes through the tenths parser, so "100" arrives as 1000 and the limit is
        // multiplied by ten. Looking for the point refuses "50.0", which the remainder test alone
        // would let through. Without a sign the value cannot be below 0.
        if (!tenths || *tenths % 10 != 0 || parts[1].find('.') != std::string_view::npos ||
            *tenths > copedent::Tuning::MaxSweetening * 10)
            return error("the sweetening must be a whole number 0 to 100, not " +
                         jsonString(parts[1]));
        return backend_.setSweetening(*tenths / 10);
    }
    if (what == "offset") {
        if (!needs(2, "cents: tuning offset +5.0"))
            return;
        const auto tenths = parseTenths(parts[1], true);
        if (!tenths || *tenths < -copedent::Tuning::MaxCents ||
            *tenths > copedent::Tuning::MaxCents)
            return error("the offset must be -50.0 to +50.0 cents with at most one decimal, not " +
                         jsonString(parts[1]));
        return backend_.setOffset(*tenths);
    }
    if (what == "override" || what == "clear") {
        // Both verbs name a cell in the same way and share the checks for it; only an override has
        // a fifth word, the cents.
        const bool set = what == "override";
        if (!needs(set ? 5 : 4, set ? "a neck, a string, a column and cents: tuning override "
                                      "E9th 3 open -12.0"
                                    : "a neck, a string and a column: tuning clear E9th 3 open"))
            return;
        const std::optional<copedent::NeckId> named = neckNamed();
        if (!named)
            return;
        const copedent::NeckId neckId = *named;
        const copedent::Copedent& guitar = backend_.form().copedent();
        const int strings = guitar.neck(neckId).stringCount();
        // Again in tenths: "3" is 30, and anything under 10 is string 0. The upper limit is the
        // larger of the neck's own count and StringCount, so on a neck with fewer strings a higher
        // number may pass here and goes on to hasColumn.
        const auto string = parseTenths(parts[2], false);
        if (!string || parts[2].find('.') != std::string_view::npos || *string < 10 ||
            *string > 10 * std::max(strings, copedent::StringCount))
            return error("the string must be 1 to " +
                         std::to_string(std::max(strings, copedent::StringCount)) + ", not " +
                         jsonString(parts[2]));
        const auto column = copedent::columnOf(guitar.controls, parts[3]);
        // Built before the column is known to exist, because the error text and hasColumn need the
        // string number. The default column only fills the place until the next test, which
        // returns when no column was found.
        const copedent::ChartPlace place{neckId, *string / 10, column.value_or(copedent::Column{})};
        if (!column || !copedent::hasColumn(guitar.neck(neckId), place.string, *column))
            return error("string " + std::to_string(place.string) + " has no column " +
                         jsonString(parts[3]) + " on " + std::string(parts[1]) +
                         " (open, or a control that changes it)");
        // Clearing ends here, before parts[4] is read, as its line has only four words.
        if (!set) {
            if (const std::string failed = backend_.clearOverride(place); !failed.empty())
                error(failed);
            return;
        }
        const auto cents = parseTenths(parts[4], true);
        if (!cents || *cents < -copedent::Tuning::MaxCents || *cents > copedent::Tuning::MaxCents)
            return error("the cents must be -50.0 to +50.0 with at most one decimal, not " +
                         jsonString(parts[4]));
        // The back end can still fail after the line has passed every check; a text that is not
        // empty is then printed as the error.
        if (const std::string failed = backend_.setOverride(place, *cents); !failed.empty())
            error(failed);
        return;
    }
    if (what == "drop" || what == "drop-clear") {
        const bool set = what == "drop";
        if (!needs(set ? 4 : 3, set ? "a neck, a stance and cents: tuning drop E9th A+B -2.0"
                                    : "a neck and a stance: tuning drop-clear E9th A+B"))
            return;
        const std::optional<copedent::NeckId> named = neckNamed();
        if (!named)
            return;
        const copedent::NeckId neckId = *named;
        const copedent::Copedent& guitar = backend_.form().copedent();
        // The stance is read against the controls of this guitar and the chosen neck, so the neck
        // has to be settled first.
        const auto stance =
            copedent::parseStopsName(guitar.controls, guitar.neck(neckId), parts[2]);
        if (!stance)
            return error("the stance must be controls that change a string on " +
                         std::string(parts[1]) + ", in window order, joined by +, not " +
                         jsonString(parts[2]));
        const copedent::DropPlace place{neckId, stance->engaged, stance->half};
        // A line for drop-clear has three words, so it must leave before parts[3] is read.
        if (!set)
            return backend_.clearDrop(place);
        const auto cents = parseTenths(parts[3], true);
        // A drop only lowers or is zero: "-2.0" is -20 and may pass, while "2.0" is 20 and is
        // refused.
        if (!cents || *cents < copedent::Tuning::MinDrop || *cents > 0)
            return error("the drop must be -20.0 to 0.0 cents with at most one decimal, not " +
                         jsonString(parts[3]));
        return backend_.setDrop(place, *cents);
    }
    // Reached when no verb matched. An empty argument gets the plain list, as there is no word to
    // quote.
    error(argument.empty()
              ? "tuning needs reference, sweetening, offset, override, clear, drop or drop-clear"
              : "tuning sets reference, sweetening, offset, override, clear, drop or drop-clear, "
                "not " +
                    jsonString(what));
}

// The whole argument is the number, so a blank anywhere in it is refused by parseHertz. The
// reading is printed in the same form as for tuner-file.
void Driver::tuner(std::string_view argument) {
    if (argument.empty())
        return error("tuner needs a frequency in hertz: tuner 412.0");
    const auto hertz = parseHertz(argument);
    if (!hertz)
        return error("the frequency must be a positive number of hertz up to 100000, not " +
                     jsonString(argument));
    out_ << "tuner: " << backend_.tunerReading(*hertz) << '\n';
}

} // namespace tolvane::driver
