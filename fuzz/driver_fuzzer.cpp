// Coverage-guided fuzzing of the scenario driver's input reader and of the
// form behind it, on the headless back end (no window system is touched).
//
// Every input is used twice, each time on a fresh window:
// 1. as a script for tolvane-driver: the bytes go to the driver's reader one
//    line at a time, exactly as its standard input would give them ("\n" kept,
//    the last line maybe without one);
// 2. as a stream of acts on the controls: each byte picks an act (a person's
//    click, selection or edit with arbitrary bytes, or the program's own
//    click of a button) and the bytes after it give its arguments.
// Lines that write files (export, render) are left out. After every line and
// every act, the window must satisfy formProblems(), no
// error may escape a handler, and a script line may print at most one error.
// Lines of the render verb are skipped: they write files.
#include "tests/common/form_invariants.h"
#include "tools/driver/driver.h"
#include "tools/driver/model_backend.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using namespace tolvane;

[[noreturn]] void fail(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "%.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void checkForm(const TSteelGuitar& form, std::string_view after) {
    if (const std::string wrong = robustness::formProblems(form); !wrong.empty())
        fail("the window is inconsistent after: " + std::string(after), wrong);
}

int errorLines(std::string_view output) {
    int count = 0;
    std::size_t at = 0;
    while (at < output.size()) {
        std::size_t end = output.find('\n', at);
        if (end == std::string_view::npos)
            end = output.size();
        if (output.substr(at, end - at).starts_with("error: "))
            ++count;
        at = end + 1;
    }
    return count;
}

void runAsScript(std::string_view bytes) {
    driver::ModelBackend backend;
    std::ostringstream out;
    driver::Driver driver(backend, out);
    // The driver reports an error escaping a handler as an error line; here it
    // is a bug of its own.
    std::string escaped;
    const Connection<std::string_view> watch(backend.form().dispatcher.failed,
                                             [&](std::string_view message) { escaped = message; });

    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t newline = bytes.find('\n', at);
        const std::size_t end = newline == std::string_view::npos ? bytes.size() : newline + 1;
        const std::string_view line = bytes.substr(at, end - at);
        at = end;
        // Verbs that write files would write wherever a fuzzed path points.
        if (line.starts_with("export ") || line.starts_with("render "))
            continue;

        out.str({});
        std::istringstream in{std::string(line)};
        driver.run(in);
        if (!escaped.empty())
            fail("an error escaped a handler on the line: " + std::string(line), escaped);
        if (errorLines(out.str()) > 1)
            fail("more than one error line for the line: " + std::string(line), out.str());
        checkForm(backend.form(), line);
    }
}

// Reads the act stream; every read past the end gives zeros.
class Bytes {
public:
    explicit Bytes(std::string_view data) : data_(data) {}
    bool done() const { return at_ >= data_.size(); }
    std::uint8_t next() { return done() ? 0 : static_cast<std::uint8_t>(data_[at_++]); }
    std::string_view take(std::size_t count) {
        const std::string_view piece = data_.substr(std::min(at_, data_.size()), count);
        at_ += piece.size();
        return piece;
    }

private:
    std::string_view data_;
    std::size_t at_ = 0;
};

void runAsActs(std::string_view data) {
    const auto form = CreateSteelGuitar();
    std::string escaped;
    const Connection<std::string_view> watch(form->dispatcher.failed,
                                             [&](std::string_view message) { escaped = message; });
    const auto controls = form->controls();
    Bytes bytes(data);
    while (!bytes.done()) {
        const std::uint8_t act = bytes.next();
        std::string what;
        switch (act % 8) {
        case 0:
        case 1: { // a person's click on any control
            Control* control = controls[bytes.next() % controls.size()];
            what = "a click on " + control->name();
            control->userClick();
            break;
        }
        case 2: { // the program's click of a button, visible or not
            Control* control = controls[bytes.next() % controls.size()];
            what = "the program's click of " + control->name();
            if (control->kind() == Kind::Button)
                static_cast<Button*>(control)->Click();
            break;
        }
        case 3: { // a selection, in the list or far outside it
            const int index = static_cast<std::int8_t>(bytes.next());
            what = "a selection of item " + std::to_string(index);
            form->ListBox1.userSelect(index);
            break;
        }
        case 4: { // a paste of any bytes, not always UTF-8
            const std::string_view text = bytes.take(bytes.next() % 16);
            what = "a paste";
            form->Edit1.userEdit(text);
            break;
        }
        case 5: { // typing one more byte
            what = "typing";
            form->Edit1.userEdit(form->Edit1.text() + static_cast<char>(bytes.next()));
            break;
        }
        case 6: { // deleting the last byte, or everything
            what = "a deletion";
            std::string text = form->Edit1.text();
            if (bytes.next() % 2 == 0 && !text.empty())
                text.pop_back();
            else
                text.clear();
            form->Edit1.userEdit(text);
            break;
        }
        default: { // the program writing the entry, as the list's click does
            const std::string_view text = bytes.take(bytes.next() % 8);
            what = "the program's write of the entry";
            form->Edit1.setText(text);
            break;
        }
        }
        if (!escaped.empty())
            fail("an error escaped a handler after " + what, escaped);
        checkForm(*form, what);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    runAsScript(bytes);
    runAsActs(bytes);
    return 0;
}
