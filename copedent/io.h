// Reading and writing copedents: the JSON file a player saves and loads, and
// the tab-separated chart that goes through the clipboard. Every reader gives
// either a sound copedent (one that passes validate()) or one message that
// says what is wrong and where; it never gives half a copedent. Writing a
// file to disk safely (a temporary name renamed into place) and showing the
// message are the caller's business.
#pragma once

#include "copedent.h"

#include "base/result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tolvane::copedent {

// Copedent files are small; anything bigger is not one, and is refused before
// it is read.
inline constexpr std::size_t MaxFileBytes = std::size_t{64} * 1024;
inline constexpr std::string_view FileFormat = "tolvane-copedent";
// Version 1 holds the strings and changes; version 2 may add the tuning;
// version 3 holds any guitar: its own controls with their kinds, one or two
// necks of 10 to 16 strings with their tonics, moves up to a tritone,
// half-stop pairs and declared splits. A file is written in the lowest
// version that holds it (fitsVersion2(), then the tuning), so that older
// programs still read it.
inline constexpr int FileVersion = 1;
inline constexpr int TuningFileVersion = 2;
inline constexpr int GuitarFileVersion = 3;

// A copedent read, or the message saying why there is none.
using LoadResult = base::Result<Copedent>;

// The file, pretty-printed with stable bytes: the keys in the order of the
// format (format, version, name, necks; E9th then C6th; strings then
// changes), controls in the window's order, strings ascending, pitches in the
// window's spelling ("Eb4"), only the controls that change something; then,
// in version 2 and only when it is not the default, the tuning with every
// member, its overrides by neck, string and column. Version 3 adds the
// control list (one control a line) after the name, and each neck's tonic
// before its strings and its splits, when it has any, after its changes; a
// half-stop pair is written [half, full]. Ends with a newline. The copedent
// must pass validate().
std::string toJson(const Copedent& copedent);

// Reads a file's bytes. `source` names them in the message, which reads
// "SOURCE: WHERE: WHAT" (WHERE, a dotted path such as necks.E9th.changes.RKR,
// is left out for the document as a whole).
LoadResult readJson(std::string_view bytes, std::string_view source);

// Reads a file: refuses what is missing, a folder, not a regular file,
// unreadable or bigger than MaxFileBytes before reading it, then readJson()
// with the path as the source.
LoadResult loadFile(const std::filesystem::path& path);

// The chart: line 1 "copedent<TAB>NAME", then for each neck the copedent
// has (E9th, then C6th) a header line (the neck, "open", the controls'
// names in window order) and one line a string (the number, the open
// pitch, one cell per control: empty, "0", a signed move "+2", or a
// half-stop pair "-1/-2"), then, when the neck declares splits, a line
// "splits" with one field a split ("P1+RKL"); one empty line between the
// necks. Every line, the last included, ends with "\n".
std::string toChart(const Copedent& copedent);

// Reads a chart as toChart() writes it. Also accepts "\r\n" line ends, a last
// line without a line end, blanks (spaces, tabs) at the ends of the header
// and string lines, string lines short of trailing empty cells, tabs after
// the name, and empty lines after the last neck. Anything else is an error
// "line L, column C: WHAT", C counting characters from 1. The name is taken
// as written, spaces included.
//
// The header's names are the controls, 1 to 24, each taking the kind of the
// control of that name in `inForce` (the copedent in force), or a pedal.
// Against the controls in force, a header that lists them in another order,
// or cut short where the string lines hold more cells, or followed by names
// whose columns are empty throughout, is refused as the mistake it is. A
// chart whose header is the window's thirteen captions is the chart as it
// always was: its cells are changes -4 to +4 as parseChange reads them (or
// half-stop pairs of two), and with ten E9th strings it has its C6th neck.
LoadResult readChart(std::string_view text, const Controls& inForce = defaultControls());

} // namespace tolvane::copedent
