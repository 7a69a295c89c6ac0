// The scenario driver: reads actions one a line, checks each against the
// window's controls, has a back end perform it as a person would, and prints
// the trace, the errors and the dumps. Every byte it prints comes from here,
// so both back ends print the same for the same input.
#pragma once

#include "backend.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane::driver {

class Driver {
public:
    // Hooks the form's dispatcher for the trace and for errors that escape a
    // handler; the back end must outlive the driver.
    Driver(Backend& backend, std::ostream& out);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Runs every line of the input: lines end with "\n" or "\r\n", and a last
    // line without "\n" counts too. Output is flushed after each line.
    void run(std::istream& in);

    // Runs one line, given without its line ending.
    void runLine(std::string_view line);

private:
    void error(std::string_view message);
    void dump();
    void controls();
    void pressControl(const std::string& verb, std::string_view name, bool half);
    void act(std::string_view verb, std::string_view rest);
    void copedentVerb(std::string_view argument);
    void copedentFile(std::string_view argument);
    void copedentSave(std::string_view argument, bool hasArgument);
    void copedentUnsaved(std::string_view argument);
    void names(std::string_view argument);
    void grips(std::string_view argument);
    void tuningVerb(std::string_view argument);
    void tuner(std::string_view argument);
    void exportVerb(std::string_view argument);
    void render(std::string_view argument);
    void tunerFile(std::string_view argument);
    // FRET STRINGS as `names` and `render` take them; an error line and
    // nothing when they are not.
    std::optional<std::pair<int, std::vector<int>>> fretAndStrings(std::string_view verb,
                                                                   std::string_view argument);

    Backend& backend_;
    std::ostream& out_;
    bool trace_ = false;
    Connection<std::string_view, int> traceConnection_;
    Connection<std::string_view> errorConnection_;
};

// Runs a whole script through a new driver on the back end and returns what
// it printed.
std::string runScript(Backend& backend, std::string_view script);

} // namespace tolvane::driver
