/*
 * Runs a small line-based command language against a Backend and writes the answers to a stream.
 * Each line goes from run to runLine, which drops blank lines and comments, and on to act, which
 * looks the verb up in a table. Verbs about the whole window are answered at once or handed to a
 * method of their own; verbs that name a control pass through shared checks of name, kind,
 * argument and visibility before the back end is touched. Refusals go through error and do not
 * stop the script. The state kept from line to line here is the trace switch; the rest lives in
 * the back end and its form.
 */
#include "driver.h"

#include "text.h"

#include "copedent/copedent.h"
#include "theory/grips.h"
#include "theory/naming.h"

#include <algorithm>
#include <optional>

#include <array>
#include <istream>
#include <ostream>
#include <sstream>

namespace tolvane::driver {

namespace {

// The verbs as act switches on them. A new one needs an entry in the table below and a case in
// act, and in fits too if it names a control.
enum class Verb {
    Click,
    Select,
    Type,
    Paste,
    Backspace,
    Clear,
    Fire,
    Trace,
    Dump,
    Screenshot,
    Copedent,
    CopedentFile,
    CopedentChart,
    CopedentSave,
    CopedentUnsaved,
    Title,
    Names,
    Grips,
    Tuning,
    TuningChart,
    Tuner,
    Export,
    Render,
    TunerFile,
    Controls,
};

// Ties the word a script writes to the value act switches on.
struct VerbInfo {
    std::string_view name;
    Verb verb;
};

// The size is written out and has to match the list. With too few entries the array would be
// filled up with an empty name and Verb::Click, and a line that starts with a blank, whose verb is
// empty, would then match it.
constexpr std::array<VerbInfo, 25> verbs{{
    {"click", Verb::Click},
    {"select", Verb::Select},
    {"type", Verb::Type},
    {"paste", Verb::Paste},
    {"backspace", Verb::Backspace},
    {"clear", Verb::Clear},
    {"fire", Verb::Fire},
    {"trace", Verb::Trace},
    {"dump", Verb::Dump},
    {"screenshot", Verb::Screenshot},
    {"copedent", Verb::Copedent},
    {"copedent-file", Verb::CopedentFile},
    {"copedent-chart", Verb::CopedentChart},
    {"copedent-save", Verb::CopedentSave},
    {"copedent-unsaved", Verb::CopedentUnsaved},
    {"title", Verb::Title},
    {"names", Verb::Names},
    {"grips", Verb::Grips},
    {"tuning", Verb::Tuning},
    {"tuning-chart", Verb::TuningChart},
    {"tuner", Verb::Tuner},
    {"export", Verb::Export},
    {"render", Verb::Render},
    {"tuner-file", Verb::TunerFile},
    {"controls", Verb::Controls},
}};

// Which kinds of control each verb that names one applies to.
bool fits(Verb verb, Kind kind) {
    // The casts to ListBox, Edit and Button in act rest on these answers, so widening a case here
    // means looking at the cast there. A verb without a case applies to no control.
    switch (verb) {
    case Verb::Click:
        return kind == Kind::Button || kind == Kind::RadioButton || kind == Kind::GroupBox ||
               kind == Kind::Label || kind == Kind::StringGrid;
    case Verb::Select:
        return kind == Kind::ListBox;
    case Verb::Type:
    case Verb::Paste:
    case Verb::Backspace:
    case Verb::Clear:
        return kind == Kind::Edit;
    case Verb::Fire:
        return kind == Kind::Button;
    default:
        return false;
    }
}

// An empty line counts as blank too, which lets runLine look at the first character afterwards.
bool isBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The item index of a select: ASCII digits only, leading zeros allowed.
// -1 when the text is not such a number, -2 when it is one out of range.
int parseIndex(std::string_view text, int count) {
    // The two negative results let act choose between two messages: "3x" gives -1, and "12" in a
    // list of 12 items gives -2.
    if (text.empty())
        return -1;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
    }
    // Leading zeros go first so that they do not count towards the length: "007" becomes "7". A
    // text of zeros alone has nothing left and is index 0.
    const std::size_t first = text.find_first_not_of('0');
    if (first == std::string_view::npos)
        return 0;
    const std::string_view digits = text.substr(first);
    // The length is checked before the conversion, so a very long number cannot overflow the int;
    // four or more digits are out of range whatever the count.
    if (digits.size() > 3)
        return -2;
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value < count ? value : -2;
}

// A number of ASCII digits (leading zeros allowed) from low to high.
std::optional<int> parseNumber(std::string_view text, int low, int high) {
    // Four characters at most keep the value at or below 9999, so it cannot overflow. Leading
    // zeros count here, unlike in parseIndex: "0024" is 24, but "00024" is refused.
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// Takes four bits at a time from the highest down, so there are always four digits: a tab, 0x09,
// gives 0, 0, 0 and 9, printed as U+0009.
std::string codePointName(char32_t c) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string name = "U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        name += hex[(c >> shift) & 0xf];
    return name;
}

// "the root must be one of C, C#, ..., B, not \"H\"".
std::string notARoot(std::string_view text) {
    std::string message = "the root must be one of ";
    for (const std::string_view name : copedent::PitchClassNames)
        message += std::string(name) + ", ";
    return message + "not " + jsonString(text);
}

} // namespace

// Both listeners capture this, so they are tied to this one object. They run while the back end
// performs an action, which puts trace lines and handler errors into the output at the point where
// they happen.
Driver::Driver(Backend& backend, std::ostream& out)
    : backend_(backend), out_(out),
      traceConnection_(backend_.form().dispatcher.started,
                       [this](std::string_view handler, int depth) {
                           // The switch is read at each event, so the connection stays in place
                           // while tracing is off. The indent is two blanks a level: depth 2 puts
                           // four blanks before the "> ".
                           if (trace_)
                               out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << "> "
                                    << handler << '\n';
                       }),
      errorConnection_(backend_.form().dispatcher.failed,
                       [this](std::string_view message) { error(message); }) {}

Driver::~Driver() = default;

void Driver::run(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        // Only the "\r" of a "\r\n" ending goes; a last line without "\n" keeps its "\r".
        if (!in.eof() && !line.empty() && line.back() == '\r')
            line.pop_back();
        // An error in one line is only printed, and the loop goes on with the next.
        runLine(line);
        out_.flush();
    }
}

void Driver::error(std::string_view message) {
    out_ << "error: " << message << '\n';
}

void Driver::runLine(std::string_view line) {
    // Only the validity matters here and the decoded text is dropped. The test comes before the
    // one for comments, so a comment with broken bytes is an error as well.
    if (!decodeUtf8(line)) {
        error("the line is not valid UTF-8");
        return;
    }
    // The blank test has to come first: front() on an empty line would be undefined. A "#" opens a
    // comment only as the very first character.
    if (isBlankLine(line) || line.front() == '#')
        return;
    // Only a space ends the verb; a tab would become part of it. The space stays at the front of
    // the rest, so act can tell "copedent-save" from "copedent-save " with nothing after it.
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        act(line, {});
    else
        act(line.substr(0, blank), line.substr(blank));
}

// rest is empty, or starts with the blank after the verb.
void Driver::act(std::string_view verbName, std::string_view rest) {
    const VerbInfo* info = nullptr;
    for (const VerbInfo& v : verbs) {
        if (v.name == verbName)
            info = &v;
    }
    // The message quotes the verb through jsonString, so an empty verb, from a line that starts
    // with a space, still shows as a pair of quotes.
    if (!info) {
        error("unknown verb " + jsonString(verbName));
        return;
    }
    const std::string verb(verbName);
    // Only the one separating blank is removed; further blanks belong to the argument. For "dump "
    // there is an argument, the empty one, and dump refuses it.
    const bool hasArgument = !rest.empty();
    const std::string_view argument = hasArgument ? rest.substr(1) : std::string_view{};

    // The verbs that need no control name return from this switch. Those that do fall to the
    // default and go on below it.
    switch (info->verb) {
    case Verb::Dump:
        if (hasArgument) {
            error("dump takes no argument");
            return;
        }
        dump();
        return;
    case Verb::Trace:
        if (argument == "on" || argument == "off") {
            trace_ = argument == "on";
            return;
        }
        error(hasArgument ? "trace takes on or off, not " + jsonString(argument)
                          : "trace needs on or off");
        return;
    case Verb::Copedent:
        return copedentVerb(argument);
    case Verb::CopedentFile:
        return copedentFile(argument);
    case Verb::CopedentChart:
        if (hasArgument)
            return error("copedent-chart takes no argument");
        // The chart has no fixed number of lines, so a line "end" tells a reader where it stops,
        // as it does for dump and controls.
        out_ << backend_.copedentChart() << "end\n";
        return;
    case Verb::CopedentSave:
        return copedentSave(argument, hasArgument);
    case Verb::CopedentUnsaved:
        return copedentUnsaved(argument);
    case Verb::Controls:
        if (hasArgument)
            return error("controls takes no argument");
        return controls();
    case Verb::Title:
        if (hasArgument)
            return error("title takes no argument");
        out_ << "title " << jsonString(backend_.title()) << "\n";
        return;
    case Verb::Names:
        return names(argument);
    case Verb::Grips:
        return grips(argument);
    case Verb::Tuning:
        return tuningVerb(argument);
    case Verb::TuningChart:
        if (hasArgument)
            return error("tuning-chart takes no argument");
        out_ << backend_.tuningChart() << "end\n";
        return;
    case Verb::Tuner:
        return tuner(argument);
    case Verb::Export:
        return exportVerb(argument);
    case Verb::Render:
        return render(argument);
    case Verb::TunerFile:
        return tunerFile(argument);
    case Verb::Screenshot:
        // Asked before the argument is looked at, so a back end that takes no pictures gives its
        // own refusal even when the file name is missing.
        if (!backend_.canScreenshot()) {
            error(backend_.screenshot({}));
            return;
        }
        if (argument.empty()) {
            error("screenshot needs a file name");
            return;
        }
        if (const std::string failure = backend_.screenshot(std::string(argument));
            !failure.empty())
            error(failure);
        return;
    default:
        break;
    }

    // The verbs that name a control: "VERB NAME" and, for some, " ARGUMENT".
    const std::size_t end = argument.find(' ');
    // Without a further blank, end is npos and the whole argument is the name.
    const std::string_view name = argument.substr(0, end);
    if (name.empty()) {
        error(verb + " needs a control name");
        return;
    }
    Control* control = backend_.form().findControl(name);
    if (!control) {
        error("unknown control " + jsonString(name));
        return;
    }
    // From here on the control's kind is known to suit the verb, which the static casts below
    // depend on.
    if (!fits(info->verb, control->kind())) {
        error(verb + " does not apply to " + control->name());
        return;
    }
    // Keeps "click NAME" apart from "click NAME " with an empty text behind it; the second is
    // refused.
    const bool hasText = end != std::string_view::npos;
    const std::string_view text = hasText ? argument.substr(end + 1) : std::string_view{};

    // The line is checked whole before visibility: a bad line is bad in any state.
    std::vector<std::string> characters;
    // Filled in for select alone, as characters is for type; the second switch reads each only
    // under its own verb.
    int index = -1;
    switch (info->verb) {
    case Verb::Click:
    case Verb::Backspace:
    case Verb::Clear:
    case Verb::Fire:
        if (hasText) {
            error(verb + " takes nothing after the control name");
            return;
        }
        break;
    case Verb::Select: {
        const int count = static_cast<int>(static_cast<ListBox*>(control)->items.size());
        if (text.empty()) {
            error("select needs an item index");
            return;
        }
        index = parseIndex(text, count);
        if (index == -1) {
            error("the item index must be digits, not " + jsonString(text));
            return;
        }
        if (index == -2) {
            error("the item index must be 0 to " + std::to_string(count - 1) + ", not " +
                  jsonString(text));
            return;
        }
        break;
    }
    case Verb::Type: {
        if (text.empty()) {
            error("type needs a text to type");
            return;
        }
        // The fallback is not expected to be used: runLine has checked the whole line, and cutting
        // valid UTF-8 at a space leaves valid UTF-8.
        const std::u32string codePoints = decodeUtf8(text).value_or(std::u32string{});
        for (const char32_t c : codePoints) {
            if (isControlCharacter(c)) {
                error("a control character cannot be typed: " + codePointName(c));
                return;
            }
            // One string for each code point, so that the back end can enter them one after
            // another. Nothing has been typed yet when a later character turns out to be a control
            // character: the whole text is refused.
            characters.push_back(encodeUtf8(c));
        }
        break;
    }
    default: // paste takes any text, the empty text too
        break;
    }

    // Fire is let through for hidden buttons; the other verbs need a control that can be seen. The
    // test stands this late so that a malformed line gets the same error whether or not the
    // control is showing.
    if (info->verb != Verb::Fire && !backend_.isVisible(*control)) {
        error(control->name() + " is not visible");
        return;
    }

    // The checks are over and the back end acts from here on. What the form's handlers do in
    // response reaches the output through the two connections.
    switch (info->verb) {
    case Verb::Click:
        backend_.click(*control);
        break;
    case Verb::Select:
        backend_.select(static_cast<ListBox&>(*control), index);
        break;
    case Verb::Type:
        backend_.type(static_cast<Edit&>(*control), characters);
        break;
    case Verb::Paste:
        backend_.paste(static_cast<Edit&>(*control), text);
        break;
    case Verb::Backspace:
        backend_.backspace(static_cast<Edit&>(*control));
        break;
    case Verb::Clear:
        backend_.clear(static_cast<Edit&>(*control));
        break;
    case Verb::Fire:
        backend_.fire(static_cast<Button&>(*control));
        break;
    default:
        break;
    }
}

// The whole argument is the name, blanks included. An empty answer from the back end means there
// is nothing to report, which also covers a change held back by the answer about unsaved work.
void Driver::copedentVerb(std::string_view argument) {
    if (argument.empty())
        return error("copedent needs a preset name");
    if (const std::string failure = backend_.choosePreset(argument); !failure.empty())
        error(failure);
}

void Driver::copedentFile(std::string_view argument) {
    if (argument.empty())
        return error("copedent-file needs a file path");
    if (const std::string failure = backend_.openCopedentFile(std::string(argument));
        !failure.empty())
        error(failure);
}

void Driver::copedentSave(std::string_view argument, bool hasArgument) {
    if (hasArgument && argument.empty())
        return error("copedent-save needs a file path after the blank");
    // No argument at all means saving without naming a path, which the back end sees as nullopt.
    // "copedent-save my file" passes the path "my file", and a blank with nothing after it has
    // been refused above.
    const std::optional<std::string> path =
        hasArgument ? std::optional<std::string>(argument) : std::nullopt;
    if (const std::string failure = backend_.saveCopedent(path); !failure.empty())
        error(failure);
}

// Sets the answer in advance, as a script cannot be asked in the middle of an action. It has to
// come before the line that would replace the changed copedent.
void Driver::copedentUnsaved(std::string_view argument) {
    using Answer = Backend::UnsavedAnswer;
    constexpr std::array<std::pair<std::string_view, Answer>, 3> answers{
        {{"save", Answer::Save}, {"discard", Answer::Discard}, {"cancel", Answer::Cancel}}};
    for (const auto& [name, answer] : answers) {
        if (argument == name)
            return backend_.setUnsavedAnswer(answer);
    }
    error(argument.empty()
              ? "copedent-unsaved needs save, discard or cancel"
              : "copedent-unsaved takes save, discard or cancel, not " + jsonString(argument));
}

// Turns "3 4,5,6" into fret 3 and strings 4, 5, 6, in the order written. The verb is passed in
// only for the message about a missing part.
std::optional<std::pair<int, std::vector<int>>> Driver::fretAndStrings(std::string_view verb,
                                                                       std::string_view argument) {
    const std::size_t blank = argument.find(' ');
    if (argument.empty() || blank == std::string_view::npos) {
        error(std::string(verb) + " needs a fret and strings: " + std::string(verb) +
              " FRET STRINGS");
        return std::nullopt;
    }
    const std::string_view fretText = argument.substr(0, blank);
    const std::string_view stringsText = argument.substr(blank + 1);
    const std::optional<int> fret = parseNumber(fretText, 0, theory::MaxFret);
    if (!fret) {
        // The limit tested is theory::MaxFret while the message spells out 24, so the two have to
        // be changed together.
        error("the fret must be 0 to 24, not " + jsonString(fretText));
        return std::nullopt;
    }
    // Up to the checked neck's strings.
    const copedent::Neck* neck = backend_.form().checkedNeck();
    // With no neck checked the usual count stands in, so the syntax is still judged and names can
    // report the missing tuning afterwards.
    const int count = neck ? neck->stringCount() : copedent::StringCount;
    std::vector<int> strings;
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = stringsText.find(',', at);
        // For the last item comma is npos; the length is then far too large and substr cuts it at
        // the end. For "4," the second item is empty, which parseNumber refuses.
        const std::string_view item = stringsText.substr(at, comma - at);
        const std::optional<int> string = parseNumber(item, 1, count);
        if (!string) {
            error("the strings must be numbers 1 to " + std::to_string(count) +
                  " joined by commas, not " + jsonString(stringsText));
            return std::nullopt;
        }
        // Numbers are compared, not their spelling, so "4,04" names string 4 twice.
        if (std::find(strings.begin(), strings.end(), *string) != strings.end()) {
            error("string " + std::to_string(*string) + " is named twice");
            return std::nullopt;
        }
        strings.push_back(*string);
        if (comma == std::string_view::npos)
            break;
        at = comma + 1;
    }
    return std::pair{*fret, std::move(strings)};
}

void Driver::names(std::string_view argument) {
    const auto parsed = fretAndStrings("names", argument);
    if (!parsed)
        return;
    const auto& [fret, strings] = *parsed;
    // Tested after the parsing, so a malformed line is reported as such even when no tuning is
    // checked.
    if (!backend_.form().checkedNeck())
        return error("no tuning is checked");
    const std::vector<std::string> names = backend_.chordNames(fret, strings);
    out_ << "names: ";
    // The comma goes before each name but the first; with no names the line reads "names: none".
    for (std::size_t i = 0; i < names.size(); ++i)
        out_ << (i == 0 ? "" : ", ") << names[i];
    out_ << (names.empty() ? "none\n" : "\n");
}

void Driver::grips(std::string_view argument) {
    const std::size_t blank = argument.find(' ');
    if (argument.empty() || blank == std::string_view::npos)
        return error("grips needs a root and a chord type: grips ROOT TYPE");
    const std::string_view rootText = argument.substr(0, blank);
    // The type is everything after the first blank, so it may hold blanks itself; in export grips
    // it ends at the next blank because a path follows.
    const std::string_view typeText = argument.substr(blank + 1);
    const std::optional<int> root = copedent::pitchClassOf(rootText);
    if (!root)
        return error(notARoot(rootText));
    const theory::ChordType* type = theory::chordType(typeText);
    if (!type)
        return error("no chord type " + jsonString(typeText));
    TSteelGuitar& form = backend_.form();
    const bool e9th = backend_.isChecked(form.RadioButton1);
    // One of the first two radio buttons has to be checked; with neither, there is no tuning to
    // search.
    if (!e9th && !backend_.isChecked(form.RadioButton2))
        return error("no tuning is checked");
    const std::vector<std::string> lines = backend_.gripLines(*root, *type);
    for (const std::string& line : lines)
        out_ << line << '\n';
    // The count comes last, so the line "grips: 0" is printed even when no grip was found.
    out_ << "grips: " << lines.size() << '\n';
}

// "export KIND PATH", "export grips ROOT TYPE PATH": the path is everything
// after the blank that ends the kind (or the type), kept as it is.
void Driver::exportVerb(std::string_view argument) {
    const std::size_t blank = argument.find(' ');
    const std::string_view kindText = argument.substr(0, blank);
    if (kindText.empty())
        return error("export needs a kind and a path: export KIND PATH");
    const std::optional<ExportKind> kind = exportKindNamed(kindText);
    if (!kind)
        return error("unknown export kind " + jsonString(kindText) +
                     ": copedent, tuning, fretboard or grips ROOT TYPE");
    // The case without a blank needs its own branch: npos + 1 wraps to 0, and the kind itself
    // would be taken for the path.
    std::string_view rest =
        blank == std::string_view::npos ? std::string_view{} : argument.substr(blank + 1);
    // Root and type are filled in for a grip sheet only; the other kinds leave them as they start.
    ExportRequest request{*kind};
    if (*kind == ExportKind::GripSheet) {
        const std::size_t afterRoot = rest.find(' ');
        // The same wrap is avoided here: without a blank after the root, a search from npos + 1
        // would start over at the root.
        const std::size_t afterType =
            afterRoot == std::string_view::npos ? afterRoot : rest.find(' ', afterRoot + 1);
        if (afterType == std::string_view::npos)
            return error("export grips needs a root, a chord type and a path: "
                         "export grips ROOT TYPE PATH");
        const std::string_view rootText = rest.substr(0, afterRoot);
        // For "C TYPE my file" the blanks are at 1 and 6, so the type is the 4 characters from 2
        // and the path is "my file".
        const std::string_view typeText = rest.substr(afterRoot + 1, afterType - afterRoot - 1);
        const std::optional<int> root = copedent::pitchClassOf(rootText);
        if (!root)
            return error(notARoot(rootText));
        const theory::ChordType* type = theory::chordType(typeText);
        if (!type)
            return error("no chord type " + jsonString(typeText));
        request.root = *root;
        request.type = type;
        rest = rest.substr(afterType + 1);
    }
    if (rest.empty())
        return error("export " + std::string(kindText) + " needs a file path");
    // The success line is printed only when the back end returns an empty text; on failure its
    // text becomes the error line instead.
    if (const std::string failure = backend_.exportFile(request, std::string(rest));
        !failure.empty())
        return error(failure);
    out_ << "exported " << rest << '\n';
}

// Reads every value through the back end rather than from the form, so the dump tells what that
// back end shows. Captions, text and cells are quoted, which keeps blanks and empty values
// readable.
void Driver::dump() {
    TSteelGuitar& form = backend_.form();
    out_ << "Label9 " << jsonString(backend_.caption(form.Label9)) << '\n';
    out_ << "Label16 " << jsonString(backend_.caption(form.Label16)) << '\n';
    // The indicators with their colour, in the window's order of controls.
    for (int control = 0; control < copedent::ControlCount; ++control) {
        const Label& label = form.indicatorOf(control);
        out_ << label.name() << ' ' << jsonString(backend_.caption(label)) << ' '
             << backend_.colorName(label) << '\n';
    }
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "RadioButton" + std::to_string(i);
        // The result of findControl is used without a test, so the form has to hold RadioButton1
        // to RadioButton12, all of them radio buttons.
        const auto& radio = static_cast<const RadioButton&>(*form.findControl(name));
        out_ << name << (backend_.isChecked(radio) ? " checked" : " unchecked") << '\n';
    }
    out_ << "GroupBox3 " << (backend_.isVisible(form.GroupBox3) ? "visible" : "hidden") << '\n';
    out_ << "Edit1 " << jsonString(backend_.text(form.Edit1)) << '\n';
    out_ << "ListBox1 " << backend_.selectedIndex(form.ListBox1) << '\n';
    const StringGrid& grid = form.StringGrid1;
    for (int row = 0; row < grid.rowCount(); ++row) {
        out_ << "row " << row;
        for (int col = 0; col < grid.colCount(); ++col)
            out_ << ' ' << jsonString(backend_.cell(grid, col, row));
        out_ << '\n';
    }
    out_ << "end\n";
}

// One line per control of the copedent in force, in window order: its name,
// its kind with a hyphen for the blank, its state.
void Driver::controls() {
    // The state comes from the form itself, not from the back end. The count is that of the
    // copedent in force, where dump walks the fixed ControlCount.
    const TSteelGuitar& form = backend_.form();
    const copedent::Copedent& copedent = form.copedent();
    for (int control = 0; control < copedent.controlCount(); ++control) {
        const copedent::Control& each = copedent.controls[static_cast<std::size_t>(control)];
        std::string kind(copedent::kindName(each.kind));
        std::replace(kind.begin(), kind.end(), ' ', '-');
        out_ << each.name << ' ' << kind << ' '
             << (form.isEngaged(control) ? "engaged" : "released") << '\n';
    }
    out_ << "end\n";
}

// Tracing starts off for each script, while whatever earlier scripts did to the back end remains.
// The driver is declared after the stream it writes to, so it is destroyed first.
std::string runScript(Backend& backend, std::string_view script) {
    std::ostringstream out;
    std::istringstream in{std::string(script)};
    Driver driver(backend, out);
    driver.run(in);
    return out.str();
}

} // namespace tolvane::driver
