/*
 * Converts between a cell's text and a Move. parseMove sends each side of a slash, or the whole
 * text when there is none, through signedStep, then lets pairProblem judge the two steps together.
 * moveText goes the other way, through changeText.
 */
#include "move_text.h"

#include <charconv>

namespace tolvane::copedent {

namespace {

// "0", or a sign and 1 to 6; anything else (blanks, "+0", "3") is no step.
std::optional<int> signedStep(std::string_view text) {
    if (text == "0")
        return 0;
    if (text.size() < 2 || (text[0] != '+' && text[0] != '-'))
        return std::nullopt;
    int size = 0;
    const auto digits = text.substr(1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    // All of digits must be consumed, so "+2x" fails. from_chars accepts a minus itself, so "+-2"
    // reads as -2 and is refused by size < 1, while "+02" is refused for its leading zero.
    if (error != std::errc() || end != digits.data() + digits.size() || size < 1 ||
        size > MaxMove || digits[0] == '0')
        return std::nullopt;
    return text[0] == '-' ? -size : size;
}

const std::string NotAMove = "a move is empty, 0, or signed from -6 to +6, or a half-stop "
                             "pair such as -1/-2";

} // namespace

ParsedMove parseMove(std::string_view text) {
    if (text.empty())
        return {true, std::nullopt, {}};
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) {
        if (const auto full = signedStep(text))
            return {true, Move{*full, std::nullopt}, {}};
        return {false, std::nullopt, NotAMove};
    }
    const auto half = signedStep(text.substr(0, slash));
    const auto full = signedStep(text.substr(slash + 1));
    if (!half || !full)
        return {false, std::nullopt, NotAMove};
    if (auto problem = pairProblem(*half, *full))
        return {false, std::nullopt, std::move(*problem)};
    // The text puts the half move first but Move takes the full one first: "-1/-2" becomes
    // Move{-2, -1}.
    return {true, Move{*full, *half}, {}};
}

std::string moveText(std::optional<Move> move) {
    if (!move)
        return {};
    std::string text;
    if (move->half)
        text = changeText(*move->half) + "/";
    return text + changeText(move->full);
}

} // namespace tolvane::copedent
