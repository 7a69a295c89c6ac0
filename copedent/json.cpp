// The copedent file: writing it in its fixed layout, and reading it strictly.
// nlohmann-json parses; this file adds what the parser lets pass (a key given
// twice) and checks the document against the format, naming where it goes
// wrong by its dotted path.
#include "io.h"

#include "utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

namespace tolvane::copedent {

namespace {

using nlohmann::json;

// Raised while reading, caught at the edge of readJson().
struct Problem {
    std::string where; // a dotted path, or empty for the whole document
    std::string what;
};

// Throws and does not return, so callers can use an optional right after the check that would have
// failed, with no else branch. A new check in a reader should report through this too, since
// Problem is the one type readJson() turns into a message.
[[noreturn]] void fail(std::string where, std::string what) {
    throw Problem{std::move(where), std::move(what)};
}

std::string jsonText(std::string_view text) {
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The source text of each number in the document that is not an integer, by
// the value that holds it: nlohmann keeps only the double, and a message
// should show "2.0" or "1e308" as the file wrote it, not as the double prints.
using NumberTexts = std::map<const json*, std::string>;

// A message shows at most this much of a value or a key, so that a huge one
// keeps it readable.
constexpr std::size_t Longest = 40;

// Cut at Longest, backing up to the start of a character: the text is
// well-formed UTF-8 by now.
std::string cut(std::string text) {
    if (text.size() <= Longest)
        return text;
    // Bytes of the form 10xxxxxx continue a character. If a two-byte character sits at offsets 39
    // and 40, text[40] is such a byte, so the cut moves back to 39 and the character is dropped
    // whole instead of being split.
    std::size_t at = Longest;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return text.substr(0, at) + "...";
}

// Appends the value as JSON, its numbers as written, and stops once more
// than Longest is out: no more is shown, and a deeply nested value is not
// walked to its bottom.
void appendWritten(const json& value, const NumberTexts& numbers, std::string& out) {
    // Each level of nesting puts out at least a bracket before it goes deeper, so this test also
    // bounds the recursion: after some forty levels the text is long enough and the calls unwind.
    if (out.size() > Longest)
        return;
    if (value.is_number_float()) {
        // The lookup is by address, so the value must be the node inside the parsed document and
        // not a copy of it. A number that is not found falls through to dump() below.
        if (const auto text = numbers.find(&value); text != numbers.end()) {
            out += text->second;
            return;
        }
    }
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            out += first ? "" : ",";
            first = false;
            out += jsonText(key) + ':';
            appendWritten(member, numbers, out);
            // Leaving without the closing brace does no harm: the text is already past Longest,
            // and cut() will replace its end with dots.
            if (out.size() > Longest)
                return;
        }
        out += '}';
        return;
    }
    if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const json& element : value) {
            out += first ? "" : ",";
            first = false;
            appendWritten(element, numbers, out);
            if (out.size() > Longest)
                return;
        }
        out += ']';
        return;
    }
    // What is left is a string, an integer, a boolean or null, or a float with no text on record.
    // A long string is added whole here and may far exceed Longest; shown() trims it afterwards.
    out += value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A value as the file wrote it, cut short.
std::string shown(const json& value, const NumberTexts& numbers) {
    std::string text;
    appendWritten(value, numbers, text);
    return cut(std::move(text));
}

// A key in quotes, cut short like a value.
std::string shownKey(std::string_view key) {
    return cut(jsonText(key));
}

// Extends a dotted path by one key. An empty path is the document itself and gets no leading dot:
// "" and "necks" give "necks", then "E9th" gives "necks.E9th".
std::string joined(std::string_view where, std::string_view key) {
    return where.empty() ? std::string(key) : std::string(where) + "." + std::string(key);
}

// The keys of numbers point at nodes within document, so the two belong together: numbers looked
// up for a copy of the document would not be found.
struct Parsed {
    json document;
    NumberTexts numbers;
};

// Where a value sits: in its container (a frame, or none for the document
// itself) under a key or at an index. A frame is an object or an array met
// on the way, itself a place in its own container, so that a value is found
// again in the built document in a step or two however deep it lies, and a
// file of deep nesting and many numbers costs no more than its size.
struct Place {
    // The largest size_t, which cannot be a real position in the list of frames. It marks the
    // document itself, which has no container.
    static constexpr std::size_t None = static_cast<std::size_t>(-1);
    // A position in Scanner::frames, not an address: the nodes do not exist yet while the scan
    // runs. parse() turns it into a pointer later.
    std::size_t frame = None;
    // Chooses which of the two fields below counts: key when the container is an object, index
    // when it is an array.
    bool inObject = false;
    std::string key;
    std::size_t index = 0;
};

// One pass over the bytes before the document is built: it refuses a key
// given twice in one object (nlohmann keeps one of them silently, and a
// player's edit would be lost without a word), and keeps the text of each
// number that is not an integer, which only this interface hands out.
class Scanner final : public nlohmann::json_sax<json> {
public:
    bool null() override { return valueDone(); }
    bool boolean(bool) override { return valueDone(); }
    bool number_integer(number_integer_t) override { return valueDone(); }
    bool number_unsigned(number_unsigned_t) override { return valueDone(); }
    // nlohmann passes the token's own text along with the double. An integer too large for 64 bits
    // arrives here as well, so its digits are kept too. The place must be taken before
    // valueDone(), which moves an array on to its next index.
    bool number_float(number_float_t, const string_t& text) override {
        numbers.emplace_back(here(), text);
        return valueDone();
    }
    bool string(string_t&) override { return valueDone(); }
    bool binary(binary_t&) override { return valueDone(); }
    bool start_object(std::size_t) override {
        // here() reads the innermost open container, so the place must be recorded before this
        // object is pushed onto open_. For {"a": [1.5]}, frame 0 is the document, frame 1 is key
        // "a" in frame 0, and the number lies at index 0 of frame 1.
        frames.push_back(here());
        open_.push_back({true, {}, {}, 0, frames.size() - 1});
        return true;
    }
    bool key(string_t& key) override {
        // The insert comes first in the condition so that the key is recorded even after a
        // duplicate was found. The first duplicate is the one kept, and the scan goes on, because
        // a syntax error further down takes precedence in parse().
        if (!open_.back().keys.insert(key).second && !duplicate)
            duplicate = Problem{pathOfInnermost(), "key " + shownKey(key) + " appears twice"};
        // From here until the next key, this is the name under which here() places a value and
        // pathOfInnermost() names a step.
        open_.back().key = key;
        return true;
    }
    bool end_object() override {
        // The object is popped before valueDone(), so that the finished object counts as one value
        // of the container around it. In the other order, an enclosing array would not move on to
        // its next index.
        open_.pop_back();
        return valueDone();
    }
    bool start_array(std::size_t) override {
        frames.push_back(here());
        open_.push_back({false, {}, {}, 0, frames.size() - 1});
        return true;
    }
    bool end_array() override {
        open_.pop_back();
        return valueDone();
    }
    bool parse_error(std::size_t, const std::string&, const json::exception& error) override {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
        std::string what = error.what();
        // A syntax error keeps its text from "line" on, dropping the library's tag. A number too
        // big for a double, such as 1e999, is reported without a position, so there the tag is cut
        // off at its closing bracket instead.
        if (const auto at = what.find("line "); at != std::string::npos)
            what.erase(0, at);
        else if (const auto end = what.find("] "); end != std::string::npos)
            what.erase(0, end + 2);
        syntax = Problem{"", "not JSON: " + what};
        // Stops the scan. The result of sax_parse() is not looked at; parse() learns of the
        // failure from syntax.
        return false;
    }

    std::optional<Problem> syntax;
    std::optional<Problem> duplicate;
    // Every object and array in the order they open, each before what it holds.
    std::vector<Place> frames;
    // In document order, by place rather than by address, because the document is built after the
    // scan.
    std::vector<std::pair<Place, std::string>> numbers;

private:
    struct Container {
        bool object = false;
        std::set<std::string> keys;
        // Kept as a copy, since the parser's own string is handed over by reference for the length
        // of the callback.
        std::string key;       // in an object: the key being read
        std::size_t index = 0; // in an array: the element being read
        std::size_t frame = 0;
    };

    // The place of the value being read now.
    Place here() const {
        // With nothing open, the value is the document itself, and a default Place with frame None
        // says so.
        if (open_.empty())
            return {};
        const Container& in = open_.back();
        return {in.frame, in.object, in.object ? in.key : std::string(), in.index};
    }

    bool valueDone() {
        // Objects need no step here, as their next value is announced by key(). At the end of the
        // document open_ is empty and there is nothing to advance.
        if (!open_.empty() && !open_.back().object)
            ++open_.back().index;
        return true;
    }

    std::string pathOfInnermost() const {
        std::string path;
        // Stops one short of the innermost container, whose key is the repeated one and is named
        // in the message. A repeated "name" in the second control gives "controls[1]"; a repeated
        // "1" under control A gives "necks.E9th.changes.A".
        for (std::size_t i = 0; i + 1 < open_.size(); ++i) {
            if (open_[i].object)
                path = joined(path, open_[i].key);
            else
                path += "[" + std::to_string(open_[i].index) + "]";
        }
        return path;
    }

    // The containers not yet closed, innermost last. Unlike frames, it shrinks again as they
    // close; each entry remembers its number in frames so that the values inside can refer to it.
    std::vector<Container> open_;
};

Parsed parse(std::string_view bytes) {
    Scanner scanner;
    json::sax_parse(bytes.begin(), bytes.end(), &scanner);
    // Syntax comes before duplicates: on broken text, a repeated key found earlier is the lesser
    // news.
    if (scanner.syntax)
        throw *scanner.syntax;
    if (scanner.duplicate)
        throw *scanner.duplicate;
    Parsed parsed;
    // The second pass over the same bytes. On malformed text it would throw the library's own
    // exception, which readJson() does not catch, so the scan has to come first and have its
    // errors thrown as a Problem.
    parsed.document = json::parse(bytes.begin(), bytes.end());
    // Each frame is found in its container, found before it.
    std::vector<const json*> found;
    found.reserve(scanner.frames.size());
    const auto find = [&parsed, &found](const Place& place) -> const json* {
        // A container opens before what it holds, so its number is lower and its pointer is
        // already in found when a value inside it is looked up. This needs frames to be walked in
        // order, and found to gain exactly one entry per frame.
        const json* in = place.frame == Place::None ? nullptr : found[place.frame];
        if (!in)
            return &parsed.document;
        return place.inObject ? &in->at(place.key) : &in->at(place.index);
    };
    for (const Place& frame : scanner.frames)
        found.push_back(find(frame));
    // Runs after every frame is resolved, since a number may sit in any of them. The addresses
    // taken here stay good as long as the document is not changed.
    for (const auto& [place, text] : scanner.numbers)
        parsed.numbers.emplace(find(place), text);
    return parsed;
}

const json& expectObject(const json& value, std::string_view where, std::string_view what) {
    // Hands back the same reference on success, so that a reader can check and bind a value in one
    // statement. The argument what is the wording for the message.
    if (!value.is_object())
        fail(std::string(where),
             "expected " + std::string(what) + ", found " + std::string(value.type_name()));
    return value;
}

// Every key of `allowed` present, none other. An unknown key is reported
// first: it is most often a misspelt one, and its name is the better clue.
void expectKeys(const json& object, std::string_view where,
                std::initializer_list<std::string_view> allowed, std::string_view unknownWhat) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            fail(std::string(where), "unknown " + std::string(unknownWhat) + " " + shownKey(key));
    }
    // This check is what permits the readers to write document["name"] afterwards: operator[] on a
    // const json requires the key to exist.
    for (std::string_view key : allowed) {
        if (!object.contains(key))
            fail(std::string(where), "missing key " + jsonText(key));
    }
}

// As expectKeys, with keys that may also be there.
void expectKeys(const json& object, std::string_view where,
                std::initializer_list<std::string_view> required,
                std::initializer_list<std::string_view> optional, std::string_view unknownWhat) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(required.begin(), required.end(), key) == required.end() &&
            std::find(optional.begin(), optional.end(), key) == optional.end())
            fail(std::string(where), "unknown " + std::string(unknownWhat) + " " + shownKey(key));
    }
    // The optional keys are not looked for here, so a reader has to ask contains() before it
    // indexes one of them.
    for (std::string_view key : required) {
        if (!object.contains(key))
            fail(std::string(where), "missing key " + jsonText(key));
    }
}

// What a version of the file holds: version 1 and 2 the ten-string model of
// the window's thirteen controls, version 3 the player's own guitar.
struct Shape {
    // Turns on what version 3 alone has: half-stop pairs, an optional C6th neck, tonics, splits
    // and a control list.
    bool v3 = false;
    int minStrings = StringCount;
    int maxStrings = StringCount;
    int minMove = MinChange;
    int maxMove = MaxChange;
};
// The defaults above, unchanged. Despite the name, readDocument() uses it for version 1 as well,
// since the two differ just in the tuning.
constexpr Shape Version2Shape{};
constexpr Shape Version3Shape{true, MinStrings, MaxStrings, MinMove, MaxMove};

std::string signedText(int n) {
    // to_string() writes the minus sign itself, so a plus is added for positive numbers and zero
    // stays bare.
    return (n > 0 ? "+" : "") + std::to_string(n);
}

std::string moveRange(const Shape& shape) {
    return std::to_string(shape.minMove) + " to " + signedText(shape.maxMove);
}

// "1" to the neck's count exactly as written by toJson(); "01" or "+1" are
// refused so that one string has one spelling.
std::optional<int> stringNumber(std::string_view key, int count = StringCount) {
    // Compares the key with the plain spelling of each number instead of parsing it, so "0", "",
    // "3 " and "17" on a sixteen-string neck all give nothing.
    for (int s = 1; s <= count; ++s) {
        if (key == std::to_string(s))
            return s;
    }
    return std::nullopt;
}

void readStrings(const json& strings, const std::string& where, const NumberTexts& numbers,
                 const Shape& shape, Neck& neck) {
    const std::string count = shape.v3 ? "10 to 16" : "10";
    if (!strings.is_array())
        fail(where, "expected an array of " + count + " pitches, found " +
                        std::string(strings.type_name()));
    // The count is checked before the neck takes it over. The neck then has as many strings as the
    // file lists, and readChanges() and readSplits() go by that count, so the strings must be read
    // before them.
    if (strings.size() < static_cast<std::size_t>(shape.minStrings) ||
        strings.size() > static_cast<std::size_t>(shape.maxStrings))
        fail(where, std::to_string(strings.size()) + " strings, expected " + count);
    neck.strings.assign(strings.size(), Pitch{});
    for (std::size_t i = 0; i < strings.size(); ++i) {
        const json& pitch = strings[i];
        // Strings are numbered from 1 for the player, while the array counts from 0.
        const std::string string = "string " + std::to_string(i + 1) + ": ";
        if (!pitch.is_string())
            fail(where,
                 string + "expected a pitch such as \"Eb4\", found " + shown(pitch, numbers));
        const auto parsed = parsePitch(pitch.get_ref<const std::string&>());
        if (!parsed)
            fail(where, string + shown(pitch, numbers) +
                            " is not a pitch (A to G, maybe # or b, an octave 0 to 8)");
        neck.strings[i] = *parsed;
    }
}

// A whole number in the shape's range, or nothing.
std::optional<int> moveNumber(const json& value, const Shape& shape) {
    // 2.0 is refused here although its value is whole: the library holds it as a float. An integer
    // beyond 64 bits is held as a float too and goes the same way.
    if (!value.is_number_integer())
        return std::nullopt;
    // The library keeps non-negative integers as unsigned and negative ones as signed. The
    // comparison is made in 64 bits before the value is narrowed: 4294967298 cast to a 32-bit int
    // first would come out as 2 and pass.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(shape.maxMove)
                   ? std::optional<int>(value.get<int>())
                   : std::nullopt;
    const auto n = value.get<std::int64_t>();
    if (n < shape.minMove || n > shape.maxMove)
        return std::nullopt;
    return static_cast<int>(n);
}

Move readMove(const json& change, const std::string& where, const std::string& prefix,
              const NumberTexts& numbers, const Shape& shape) {
    const std::string range = moveRange(shape);
    // In versions 1 and 2 an array skips this branch and is refused below as not being an integer,
    // with a message that does not offer pairs.
    if (shape.v3 && change.is_array()) {
        // Wrong form, a number out of range and a pair that does not fit together are told apart
        // in three steps, so that the message names the actual mistake. moveNumber() alone would
        // answer nothing to both of the first two.
        if (change.size() != 2 || !change[0].is_number_integer() || !change[1].is_number_integer())
            fail(where, prefix + "expected a half-stop pair [half, full] of integers, found " +
                            shown(change, numbers));
        const auto half = moveNumber(change[0], shape);
        const auto full = moveNumber(change[1], shape);
        if (!half || !full)
            fail(where, prefix + "the pair " + shown(change, numbers) + " is not " + range);
        if (const auto problem = pairProblem(*half, *full))
            fail(where, prefix + "the pair " + shown(change, numbers) + ": " + *problem);
        // The file has the half-stop first, while Move takes the full move first, so the two swap
        // places: [-1, -2] becomes Move{-2, -1}. toJson() swaps them back.
        return Move{*full, *half};
    }
    if (!change.is_number_integer())
        fail(where, prefix + "expected an integer " + range +
                        (shape.v3 ? " or a half-stop pair [half, full]" : "") + ", found " +
                        shown(change, numbers));
    const auto move = moveNumber(change, shape);
    if (!move)
        fail(where, prefix + "the change " + shown(change, numbers) + " is not " + range);
    return Move{*move, std::nullopt};
}

void readChanges(const json& changes, const std::string& where, const NumberTexts& numbers,
                 const Shape& shape, const Controls& controls, Neck& neck) {
    expectObject(changes, where, "an object of controls");
    for (const auto& [caption, row] : changes.items()) {
        // The position in the list is what the neck stores, not the name. In version 3 the list is
        // the file's own, which is why readDocument() reads it before the necks.
        const auto control = controlIndex(controls, caption);
        if (!control)
            fail(where, "unknown control " + shownKey(caption) +
                            (shape.v3 ? std::string(" (not in the list of controls)")
                                      : " (the controls are A, B, C, 4 to 8, LKL, LKR, K, RKL, "
                                        "RKR)"));
        const std::string rowWhere = joined(where, caption);
        expectObject(row, rowWhere, "an object of strings and changes");
        for (const auto& [key, change] : row.items()) {
            // The range follows the neck just read: on a neck of twelve strings "12" is a string
            // and "13" is refused.
            const auto string = stringNumber(key, neck.stringCount());
            if (!string)
                fail(rowWhere, "string " + shownKey(key) + " is not 1 to " +
                                   std::to_string(neck.stringCount()));
            const std::string prefix = "string " + std::to_string(*string) + ": ";
            neck.setMove(*control, *string, readMove(change, rowWhere, prefix, numbers, shape));
        }
    }
}

Controls readControls(const json& list, const NumberTexts& numbers) {
    const std::string where = "controls";
    if (!list.is_array())
        fail(where, "expected an array of controls, found " + std::string(list.type_name()));
    // Checked before the entries are read, so an overlong list gets this one message whatever it
    // holds.
    if (list.size() > static_cast<std::size_t>(MaxControls))
        fail(where, std::to_string(list.size()) + " controls, at most 24");
    // The file's order is kept and gives each control its index. Changes and splits refer to those
    // indices, so the list must not be reordered once they are read.
    Controls controls;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const json& entry = expectObject(list[i], at, "an object with name and kind");
        expectKeys(entry, at, {"name", "kind"}, "key");
        const json& name = entry["name"];
        // The order of the two tests matters: get_ref() throws the library's own exception on a
        // value that is not a string, so the type is tested first.
        if (!name.is_string() || controlNameProblem(name.get_ref<const std::string&>()))
            fail(joined(at, "name"),
                 "expected 1 to 8 ASCII letters and digits, found " + shown(name, numbers));
        const std::string& text = name.get_ref<const std::string&>();
        // Looks among the controls accepted so far, so the second of two equal names is the one
        // reported. Names must differ because the rest of the file finds a control by its name.
        if (controlIndex(controls, text))
            fail(joined(at, "name"), "the control " + shownKey(text) + " appears twice");
        const json& kind = entry["kind"];
        const auto parsed =
            kind.is_string() ? controlKindOf(kind.get_ref<const std::string&>()) : std::nullopt;
        if (!parsed)
            fail(joined(at, "kind"), "expected pedal, left knee, right knee, left wrist, right "
                                     "wrist or lock, found " +
                                         shown(kind, numbers));
        controls.push_back({text, *parsed});
    }
    return controls;
}

int readTonic(const json& tonic, const std::string& where, const NumberTexts& numbers) {
    // A tonic that is not a string and one that is no known name both end as nothing and share one
    // message. The number returned is the index into PitchClassNames by which toJson() writes the
    // name again.
    const auto pitchClass =
        tonic.is_string() ? pitchClassOf(tonic.get_ref<const std::string&>()) : std::nullopt;
    if (!pitchClass)
        fail(where, "expected one of C, C#, D, Eb, E, F, F#, G, Ab, A, Bb, B, found " +
                        shown(tonic, numbers));
    return *pitchClass;
}

void readSplits(const json& splits, const std::string& where, const NumberTexts& numbers,
                const Controls& controls, Neck& neck) {
    if (!splits.is_array())
        fail(where, "expected an array of splits such as \"A+K\", found " +
                        std::string(splits.type_name()));
    for (const json& entry : splits) {
        if (!entry.is_string())
            fail(where, "expected a split such as \"A+K\", found " + shown(entry, numbers));
        const std::string& text = entry.get_ref<const std::string&>();
        // Divides at the first plus. Control names consist of letters and digits, so a plus cannot
        // belong to one; in "A+B+C" the second part is "B+C", which matches no control and is
        // refused.
        const auto plus = text.find('+');
        const auto raise = plus == std::string::npos
                               ? std::nullopt
                               : controlIndex(controls, std::string_view(text).substr(0, plus));
        const auto lower = plus == std::string::npos
                               ? std::nullopt
                               : controlIndex(controls, std::string_view(text).substr(plus + 1));
        // Testing for greater or equal refuses both a control paired with itself and a pair in
        // reverse order, so a split has one spelling and the duplicate test below need not try the
        // other way round.
        if (!raise || !lower || *raise >= *lower)
            fail(where, shown(entry, numbers) +
                            " is not two controls of the list in window order joined by +");
        const Split split{*raise, *lower};
        if (neck.declares(split))
            fail(where, "the split " + shown(entry, numbers) + " appears twice");
        // A split needs at least one string that the first control raises and the second lowers.
        // With A at +2 and K at -1 on string 5, "A+K" passes; were K at +1 there, and no other
        // string shared, it would be refused. The neck's changes must therefore be in place
        // already.
        bool shared = false;
        for (int s = 1; s <= neck.stringCount(); ++s) {
            const auto up = neck.change(*raise, s);
            const auto down = neck.change(*lower, s);
            shared = shared || (up && down && *up > 0 && *down < 0);
        }
        if (!shared)
            fail(where, shown(entry, numbers) +
                            ": the first control raises and the second lowers no common string");
        neck.splits.push_back(split);
    }
}

// A decimal with at most one digit after the point, in tenths: 440.0 and
// 440 are 4400; 440.05 is refused, since the program could not keep it.
std::optional<int> tenths(const json& value) {
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    const double scaled = number * 10.0;
    // The bound keeps the cast to int below within range. The test for a finite value catches a
    // number such as 1e308, which overflows to infinity when multiplied by ten.
    if (!std::isfinite(scaled) || std::abs(scaled) > 1e6)
        return std::nullopt;
    const double rounded = std::round(scaled);
    // Most decimals have no exact double, so a tenth may miss a whole number by a hair after
    // scaling, and the tolerance forgives that. 440.05 scales to about 4400.5, half a unit away
    // from a whole number, and is refused.
    if (std::abs(scaled - rounded) > 1e-6)
        return std::nullopt;
    return static_cast<int>(rounded);
}

int readTenths(const json& value, const std::string& where, const NumberTexts& numbers, int low,
               int high, std::string_view range) {
    // The bounds low and high are in tenths and inclusive. The argument range gives the same
    // bounds in words for the message, and nothing ties the two together, so they must be changed
    // as a pair.
    const auto read = tenths(value);
    if (!read || *read < low || *read > high)
        fail(where, "expected a number " + std::string(range) +
                        " with at most one decimal, found " + shown(value, numbers));
    return *read;
}

// The neck a key of the tuning's overrides or drops names, one the guitar has.
NeckId neckOfKey(const std::string& neckName, const std::string& where, const Copedent& copedent) {
    const auto neck = std::find(NeckNames.begin(), NeckNames.end(), neckName);
    if (neck == NeckNames.end())
        fail(where, "unknown neck " + shownKey(neckName) + " (the necks are E9th and C6th)");
    // The position in NeckNames serves as the NeckId, so the names must stand in the order of the
    // enumerators.
    const auto neckId = static_cast<NeckId>(neck - NeckNames.begin());
    // Matters for a version 3 guitar with one neck: a tuning that speaks of C6th is refused there,
    // although the name itself is known.
    if (!copedent.has(neckId))
        fail(where, "the guitar has no " + std::string(neckName) + " neck");
    return neckId;
}

void readOverrides(const json& overrides, const std::string& where, const NumberTexts& numbers,
                   Copedent& copedent) {
    expectObject(overrides, where, "an object of necks");
    for (const auto& [neckName, strings] : overrides.items()) {
        const NeckId neckId = neckOfKey(neckName, where, copedent);
        const std::string neckWhere = joined(where, neckName);
        expectObject(strings, neckWhere, "an object of strings");
        const int count = copedent.neck(neckId).stringCount();
        for (const auto& [key, columns] : strings.items()) {
            const auto string = stringNumber(key, count);
            if (!string)
                fail(neckWhere,
                     "string " + shownKey(key) + " is not 1 to " + std::to_string(count));
            const std::string stringWhere = joined(neckWhere, key);
            expectObject(columns, stringWhere, "an object of columns and cents");
            for (const auto& [name, cents] : columns.items()) {
                // Two questions in one test: whether the name is a column at all, and whether this
                // string has that column. A control that leaves the string alone has no cell there
                // to override.
                const auto column = columnOf(copedent.controls, name);
                if (!column || !hasColumn(copedent.neck(neckId), *string, *column))
                    fail(stringWhere, "string " + std::to_string(*string) + " has no column " +
                                          shownKey(name) + " on " + std::string(neckName) +
                                          " (open, or a control that changes it)");
                // Stored in tenths of a cent under neck, string and column. A cell the file does
                // not mention gets no entry.
                copedent.tuning.overrides[{neckId, *string, *column}] =
                    readTenths(cents, joined(stringWhere, name), numbers, -Tuning::MaxCents,
                               Tuning::MaxCents, "-50.0 to +50.0");
            }
        }
    }
}

void readDrops(const json& drops, const std::string& where, const NumberTexts& numbers,
               Copedent& copedent) {
    expectObject(drops, where, "an object of necks");
    for (const auto& [neckName, stances] : drops.items()) {
        const NeckId neckId = neckOfKey(neckName, where, copedent);
        const std::string neckWhere = joined(where, neckName);
        expectObject(stances, neckWhere, "an object of stances and cents");
        for (const auto& [name, cents] : stances.items()) {
            // The name is resolved against the controls and this neck, so a stance valid on one
            // neck can be refused on the other. The result has two parts, the engaged controls and
            // those at their half-stop, and both go into the key.
            const auto stops = parseStopsName(copedent.controls, copedent.neck(neckId), name);
            if (!stops)
                fail(neckWhere, "no stance " + shownKey(name) + " on " + std::string(neckName) +
                                    " (controls that change a string there, in window order, "
                                    "joined by +)");
            // The upper bound is 0: a drop lowers the pitch or leaves it, and a positive value is
            // refused.
            copedent.tuning.drops[{neckId, stops->engaged, stops->half}] = readTenths(
                cents, joined(neckWhere, name), numbers, Tuning::MinDrop, 0, "-20.0 to 0.0");
        }
    }
}

void readTuning(const json& tuning, const NumberTexts& numbers, Copedent& copedent) {
    expectObject(tuning, "tuning", "an object");
    // Goes by the keys that are there, so no member is required: a tuning that gives nothing but a
    // reference leaves the others at their defaults. Versions 2 and 3 share this reader.
    for (const auto& [key, value] : tuning.items()) {
        const std::string where = joined("tuning", key);
        if (key == "reference") {
            copedent.tuning.reference = readTenths(value, where, numbers, Tuning::MinReference,
                                                   Tuning::MaxReference, "430.0 to 450.0");
        } else if (key == "sweetening") {
            // Tested in 64 bits, in the branch for the way the library holds the number, before
            // get<int>() narrows it. Otherwise 4294967296 could turn into 0 and be accepted.
            const bool whole = value.is_number_integer() &&
                               (value.is_number_unsigned()
                                    ? value.get<std::uint64_t>() <= Tuning::MaxSweetening
                                    : value.get<std::int64_t>() >= 0 &&
                                          value.get<std::int64_t>() <= Tuning::MaxSweetening);
            if (!whole)
                fail(where, "expected a whole number 0 to 100, found " + shown(value, numbers));
            copedent.tuning.sweetening = value.get<int>();
        } else if (key == "offset") {
            copedent.tuning.offset = readTenths(value, where, numbers, -Tuning::MaxCents,
                                                Tuning::MaxCents, "-50.0 to +50.0");
        } else if (key == "overrides") {
            readOverrides(value, where, numbers, copedent);
        } else if (key == "drop") {
            readDrops(value, where, numbers, copedent);
        } else {
            fail("tuning", "unknown key " + shownKey(key) +
                               " (a tuning has reference, sweetening, offset, overrides and drop)");
        }
    }
}

Copedent readDocument(const Parsed& parsed) {
    const json& document = parsed.document;
    const auto show = [&parsed](const json& value) { return shown(value, parsed.numbers); };
    expectObject(document, "", "a JSON object");
    // The format and the version first: a file of another kind or of a later
    // version should say so rather than complain about its keys.
    if (const auto format = document.find("format"); format != document.end()) {
        // A missing format is passed over at this point; expectKeys() reports it below, as it does
        // a missing version.
        if (!format->is_string() || format->get_ref<const std::string&>() != FileFormat)
            fail("format", "expected " + jsonText(FileFormat) + ", found " + show(*format) +
                               " (not a Tolvane copedent)");
    }
    bool withTuning = false;
    int versionRead = FileVersion;
    if (const auto version = document.find("version"); version != document.end()) {
        if (!version->is_number_integer())
            fail("version", "expected the integer 1, 2 or 3, found " + show(*version));
        // Compares the JSON value itself, so a huge number is refused before get<int>() could
        // narrow it to a known version.
        if (*version != FileVersion && *version != TuningFileVersion &&
            *version != GuitarFileVersion)
            fail("version", "version " + show(*version) +
                                " is not supported (this program reads versions 1 to 3)");
        versionRead = version->get<int>();
        // In a version 1 file a tuning leaves this false, and expectKeys() then refuses it as an
        // unknown key. A version 2 file without one is accepted and keeps the default tuning.
        withTuning = versionRead != FileVersion && document.contains("tuning");
    }
    const bool v3 = versionRead == GuitarFileVersion;
    const Shape& shape = v3 ? Version3Shape : Version2Shape;
    if (v3)
        expectKeys(document, "", {"format", "version", "name", "necks"}, {"controls", "tuning"},
                   "key");
    else if (withTuning)
        expectKeys(document, "", {"format", "version", "name", "necks", "tuning"}, "key");
    else
        expectKeys(document, "", {"format", "version", "name", "necks"}, "key");

    // Starts from the defaults, which stand wherever the file may stay silent: the controls in
    // versions 1 and 2 or in a version 3 file without a list, the tonics, and the tuning.
    Copedent copedent;
    const json& name = document["name"];
    if (!name.is_string())
        fail("name", "expected a string, found " + std::string(name.type_name()));
    copedent.name = name.get<std::string>();
    if (const auto problem = nameProblem(copedent.name))
        fail("name", *problem);
    // The changes and splits name controls of the list, so the list comes first.
    if (v3 && document.contains("controls"))
        copedent.controls = readControls(document["controls"], parsed.numbers);

    if (v3) {
        const json& necks =
            expectObject(document["necks"], "necks", "an object of one or two necks");
        expectKeys(necks, "necks", {NeckNames[0]}, {NeckNames[1]}, "neck");
        // Version 3 may leave out C6th, so the default strings of that neck are removed first. If
        // the file has the neck, readStrings() fills it again in the loop below; if not, it stays
        // empty and the guitar has one neck.
        copedent.neck(NeckId::C6th).strings.clear();
    } else {
        const json& necks = expectObject(document["necks"], "necks", "an object of two necks");
        expectKeys(necks, "necks", {NeckNames[0], NeckNames[1]}, "neck");
    }
    const json& necks = document["necks"];
    for (std::size_t n = 0; n < NeckNames.size(); ++n) {
        const std::string key(NeckNames[n]);
        // Applies to a missing C6th in version 3. In the other versions, expectKeys() has already
        // insisted on both necks.
        if (!necks.contains(key))
            continue;
        const std::string where = joined("necks", key);
        const json& neck = expectObject(necks[key], where, "an object with strings and changes");
        if (v3)
            expectKeys(neck, where, {"strings", "changes"}, {"tonic", "splits"}, "key");
        else
            expectKeys(neck, where, {"strings", "changes"}, "key");
        // The order within a neck is fixed by what the readers need: the strings give the count
        // that readChanges() checks against, and the changes decide which splits are possible.
        readStrings(neck["strings"], joined(where, "strings"), parsed.numbers, shape,
                    copedent.necks[n]);
        readChanges(neck["changes"], joined(where, "changes"), parsed.numbers, shape,
                    copedent.controls, copedent.necks[n]);
        if (v3 && neck.contains("tonic"))
            copedent.tonics[n] = readTonic(neck["tonic"], joined(where, "tonic"), parsed.numbers);
        if (v3 && neck.contains("splits"))
            readSplits(neck["splits"], joined(where, "splits"), parsed.numbers, copedent.controls,
                       copedent.necks[n]);
    }
    // The overrides name cells of the necks, so the necks come first.
    if (withTuning)
        readTuning(document["tuning"], parsed.numbers, copedent);
    return copedent;
}

std::string tooBig(std::uintmax_t bytes) {
    return std::to_string(bytes) + " bytes, more than the " + std::to_string(MaxFileBytes) +
           " a copedent file may hold";
}

std::string message(std::string_view source, std::string_view where, std::string_view what) {
    std::string text(source);
    text += ": ";
    if (!where.empty()) {
        text += where;
        text += ": ";
    }
    text += what;
    return text;
}

// Tenths as a decimal with one digit: 4400 is 440.0, -5 is -0.5.
std::string decimal(int tenths) {
    // The sign is written separately because integer division loses it for small values: -5 / 10
    // is 0, and the text would read 0.5.
    const int whole = std::abs(tenths) / 10;
    return (tenths < 0 ? "-" : "") + std::to_string(whole) + "." +
           std::to_string(std::abs(tenths) % 10);
}

std::string tuningJson(const Tuning& tuning, const Controls& controls,
                       const std::array<Neck, 2>& necks) {
    // Built by hand to keep the layout stable. In both maps below, a closing brace is written when
    // the next entry or the end shows that a group is over, which is why the separators begin with
    // the end of the group before.
    std::string out = "  \"tuning\": {\n";
    out += "    \"reference\": " + decimal(tuning.reference) + ",\n";
    out += "    \"sweetening\": " + std::to_string(tuning.sweetening) + ",\n";
    out += "    \"offset\": " + decimal(tuning.offset) + ",\n";
    out += "    \"overrides\": {";
    // By neck and string, as the map holds them; a string's columns in chart
    // order (the map's order too, but for splits, which the chart takes in
    // the order the neck declares them).
    std::optional<NeckId> neck;
    // One round handles all overrides of one string. The loop has no step of its own, since the
    // inner loop moves the iterator on to the end of the group; that works because the map keeps a
    // string's entries side by side.
    for (auto at = tuning.overrides.begin(); at != tuning.overrides.end();) {
        const ChartPlace first = at->first;
        auto end = at;
        while (end != tuning.overrides.end() && end->first.neck == first.neck &&
               end->first.string == first.string)
            ++end;
        std::vector<std::pair<Column, int>> cells;
        for (; at != end; ++at)
            cells.emplace_back(at->first.column, at->second);
        const std::vector<Column> order =
            columns(necks[static_cast<std::size_t>(first.neck)], first.string);
        // A column that is not in the chart's order gets the position after the last one, and so
        // would sort to the end.
        const auto position = [&](Column column) {
            return std::find(order.begin(), order.end(), column) - order.begin();
        };
        std::stable_sort(cells.begin(), cells.end(), [&](const auto& a, const auto& b) {
            return position(a.first) < position(b.first);
        });
        // The first neck opens straight after the brace. A later neck first closes the string and
        // the neck before it, and another string on the same neck closes just the string. With
        // strings 3 and 5 on E9th and 1 on C6th, the three rounds take the first, the third and
        // the second way.
        if (first.neck != neck) {
            out += neck ? "}\n      },\n" : "\n";
            out += "      " + jsonText(NeckNames[static_cast<std::size_t>(first.neck)]) + ": {\n";
            neck = first.neck;
        } else {
            out += "},\n";
        }
        out += "        " + jsonText(std::to_string(first.string)) + ": {";
        for (std::size_t i = 0; i < cells.size(); ++i)
            out += (i == 0 ? "" : ", ") + jsonText(columnName(controls, cells[i].first)) + ": " +
                   decimal(cells[i].second);
    }
    // Closes the last string, the last neck and the overrides. If there were none, neck is still
    // empty and the line becomes "overrides": {}.
    out += neck ? "}\n      }\n    },\n" : "},\n";
    // The map is ordered by neck, then by the stances' controls: the file's order.
    out += "    \"drop\": {";
    // Forgets the neck the overrides ended on. Without this, drops that begin on that same neck
    // would be written with no neck name before them.
    neck.reset();
    for (const auto& [place, cents] : tuning.drops) {
        if (place.neck != neck) {
            out += neck ? "},\n" : "\n";
            out += "      " + jsonText(NeckNames[static_cast<std::size_t>(place.neck)]) + ": {";
            neck = place.neck;
        } else {
            out += ", ";
        }
        out +=
            jsonText(stanceName(controls, Stops{place.stance, place.half})) + ": " + decimal(cents);
    }
    out += neck ? "}\n    }\n" : "}\n";
    out += "  }\n";
    return out;
}

} // namespace

std::string toJson(const Copedent& copedent) {
    const bool withTuning = !copedent.tuning.isDefault();
    const bool v3 = !fitsVersion2(copedent);
    // Version 3 takes precedence and can carry the tuning as well, so a tuning raises the version
    // just when the guitar itself fits the older form.
    const int version = v3 ? GuitarFileVersion : withTuning ? TuningFileVersion : FileVersion;
    std::string out = "{\n";
    out += "  \"format\": " + jsonText(FileFormat) + ",\n";
    out += "  \"version\": " + std::to_string(version) + ",\n";
    out += "  \"name\": " + jsonText(copedent.name) + ",\n";
    if (v3) {
        out += "  \"controls\": [";
        for (std::size_t i = 0; i < copedent.controls.size(); ++i) {
            const Control& control = copedent.controls[i];
            out += (i > 0 ? ",\n    " : "\n    ");
            out += "{\"name\": " + jsonText(control.name) +
                   ", \"kind\": " + jsonText(kindName(control.kind)) + "}";
        }
        // An empty list is closed on the same line as [], since no line break was written for a
        // first control.
        out += copedent.controls.empty() ? "],\n" : "\n  ],\n";
    }
    out += "  \"necks\": {\n";
    // Relies on E9th being there in every copedent and on C6th being the second neck, so that a
    // count is enough to choose what is written.
    const std::size_t necks = copedent.has(NeckId::C6th) ? 2 : 1;
    for (std::size_t n = 0; n < necks; ++n) {
        const Neck& neck = copedent.necks[n];
        out += "    " + jsonText(NeckNames[n]) + ": {\n";
        if (v3)
            out += "      \"tonic\": " +
                   jsonText(PitchClassNames[static_cast<std::size_t>(copedent.tonics[n])]) + ",\n";
        out += "      \"strings\": [";
        for (int s = 1; s <= neck.stringCount(); ++s)
            out += (s > 1 ? ", " : "") + jsonText(pitchName(neck.open(s)));
        out += "],\n";
        out += "      \"changes\": {";
        bool first = true;
        for (int control = 0; control < copedent.controlCount(); ++control) {
            // Leaves out a control that moves nothing on this neck. In version 3 it still appears
            // in the control list, so its name and kind are not lost.
            if (!neck.acts(control))
                continue;
            out += first ? "\n" : ",\n";
            first = false;
            out += "        " +
                   jsonText(copedent.controls[static_cast<std::size_t>(control)].name) + ": {";
            bool firstString = true;
            for (int s = 1; s <= neck.stringCount(); ++s) {
                if (const auto move = neck.move(control, s)) {
                    out += firstString ? "" : ", ";
                    firstString = false;
                    out += jsonText(std::to_string(s)) + ": ";
                    // The half-stop goes first, as readMove() expects it. Raises are written
                    // without a plus sign, which JSON does not allow before a number.
                    out += move->half ? "[" + std::to_string(*move->half) + ", " +
                                            std::to_string(move->full) + "]"
                                      : std::to_string(move->full);
                }
            }
            out += "}";
        }
        out += first ? "}" : "\n      }";
        // Written without asking for the version. The reader refuses this key in versions 1 and 2,
        // so fitsVersion2() has to say no for a neck that declares splits.
        if (!neck.splits.empty()) {
            out += ",\n      \"splits\": [";
            for (std::size_t i = 0; i < neck.splits.size(); ++i) {
                const Split& split = neck.splits[i];
                out +=
                    (i > 0 ? ", " : "") +
                    jsonText(copedent.controls[static_cast<std::size_t>(split.raise)].name + "+" +
                             copedent.controls[static_cast<std::size_t>(split.lower)].name);
            }
            out += "]";
        }
        out += "\n";
        out += n + 1 < necks ? "    },\n" : "    }\n";
    }
    // The comma after the necks depends on whether a tuning follows, since JSON allows none before
    // a closing brace.
    out += withTuning ? "  },\n" + tuningJson(copedent.tuning, copedent.controls, copedent.necks)
                      : "  }\n";
    out += "}\n";
    return out;
}

LoadResult readJson(std::string_view bytes, std::string_view source) {
    if (bytes.empty())
        return LoadResult::failure(message(source, "", "the file is empty"));
    if (bytes.size() > MaxFileBytes)
        return LoadResult::failure(message(source, "", tooBig(bytes.size())));
    // Must precede the parse: cut() counts on well-formed UTF-8, and the player gets a line and
    // column for the bad byte.
    if (const auto bad = utf8::firstInvalidByte(bytes)) {
        const std::string_view before = bytes.substr(0, *bad);
        const auto lineStart = before.rfind('\n');
        const auto line = std::count(before.begin(), before.end(), '\n') + 1;
        // Counts bytes from 1 after the last line break. For a bad byte at offset 7 with the break
        // at offset 4, the line starts at 5 and the column is 3. On the first line there is no
        // break and the start is 0.
        const auto column = *bad - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        return LoadResult::failure(message(source, "",
                                           "not UTF-8 text: a bad byte at line " +
                                               std::to_string(line) + ", column " +
                                               std::to_string(column)));
    }
    try {
        Copedent copedent = readDocument(parse(bytes));
        // Every rule of validate() was checked above at its place; this is a
        // last guard that no unsound copedent leaves the reader.
        if (const auto problem = validate(copedent))
            return LoadResult::failure(message(source, "", *problem));
        return copedent;
    } catch (const Problem& problem) {
        // The single place where a Problem becomes a result. The copedent under construction is
        // dropped when the exception leaves readDocument(), so the caller gets a message and no
        // partly read copedent.
        return LoadResult::failure(message(source, problem.where, problem.what));
    }
}

LoadResult loadFile(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    const std::string source = path.string();
    std::error_code error;
    // Follows symbolic links, so a link to a copedent file loads like the file itself.
    const fs::file_status status = fs::status(path, error);
    // Asked before error is looked at, because a missing file may set error as well and would then
    // get the general message instead of this one.
    if (status.type() == fs::file_type::not_found)
        return LoadResult::failure(message(source, "", "no such file"));
    if (error)
        return LoadResult::failure(message(source, "", "cannot be read: " + error.message()));
    if (fs::is_directory(status))
        return LoadResult::failure(message(source, "", "is a folder, not a copedent file"));
    // Turns away pipes and devices, which have no meaningful size and could block the program when
    // opened or read.
    if (!fs::is_regular_file(status))
        return LoadResult::failure(message(source, "", "is not a regular file"));
    const std::uintmax_t size = fs::file_size(path, error);
    if (error)
        return LoadResult::failure(message(source, "", "cannot be read: " + error.message()));
    if (size > MaxFileBytes)
        return LoadResult::failure(message(source, "", tooBig(size)));

    // The pointer closes the file on each way out below. When fopen() fails it holds null, and the
    // deleter is not called. Binary mode keeps the bytes as they are, so that line ends and
    // offsets are those of the file.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file)
        return LoadResult::failure(
            message(source, "", "cannot be read: " + std::generic_category().message(errno)));
    // One byte more than allowed tells a file that grew since its size was
    // taken.
    std::string bytes(MaxFileBytes + 1, '\0');
    // A short count is normal here and means the end of the file or an error; ferror() tells
    // which.
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get()))
        return LoadResult::failure(
            message(source, "", "cannot be read: " + std::generic_category().message(errno)));
    // Cuts off the zero bytes the buffer was filled with, which would otherwise be read as text
    // after the document. If the file grew past the limit, 65537 bytes remain and readJson()
    // refuses them; a file with nothing in it is reported there as empty.
    bytes.resize(read);
    return readJson(bytes, source);
}

} // namespace tolvane::copedent
