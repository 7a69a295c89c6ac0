#!/usr/bin/env python3
"""Prints the dump that the window shows in a described state.

An aid for writing and reviewing the expected outputs in tests/scenarios/
by hand: the state is described the way a player sees it (tuning, open
notes, engaged toggles, entry, notes left by a finder), and the fret rows
are worked out here from the note names alone, apart from the program.

  expect_dump.py --tuning C6th --engaged Label4 --set 8=B,4=B
  expect_dump.py --keep E --edit E
  expect_dump.py --chord RadioButton6 --keep D,F#,A,C# --edit D \\
      --label16 "D Maj Scale = D  E  F#  G  A  B  C#"
"""
import argparse
import json

NOTES = ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]
TUNINGS = {
    "E9th": ["F#", "Eb", "Ab", "E", "B", "Ab", "F#", "E", "D", "B"],
    "C6th": ["G", "E", "C", "A", "G", "E", "C", "A", "F", "C"],
}
# Indicator labels in dump order, with their released captions.
INDICATORS = [("Label%d" % i, "UP") for i in range(1, 9)] + [
    ("Label11", "LKL"), ("Label12", "LKR"), ("Label13", "LKUP"),
    ("Label14", "RKL"), ("Label15", "RKR")]


def q(text):
    return json.dumps(text, ensure_ascii=False)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--tuning", default="E9th", choices=TUNINGS)
    p.add_argument("--label9", help="default: the tuning's label")
    p.add_argument("--label16", default="Label16")
    p.add_argument("--engaged", default="", help="indicator labels engaged, comma-separated")
    p.add_argument("--set", default="", help="open notes changed from the tuning: STRING=NOTE,...")
    p.add_argument("--chord", help="Get Chord mode with this chord-type button checked")
    p.add_argument("--chordtype", default="RadioButton5", help="chord type checked in Get Note mode")
    p.add_argument("--edit", default="C")
    p.add_argument("--list", type=int, default=-1)
    p.add_argument("--keep", help="notes a finder left on the frets, comma-separated ('' for none)")
    a = p.parse_args()

    out = []
    out.append("Label9 " + q(a.label9 or a.tuning + " Tuning"))
    out.append("Label16 " + q(a.label16))
    engaged = [x for x in a.engaged.split(",") if x]
    for name, released in INDICATORS:
        if name in engaged:
            out.append("%s %s clLime" % (name, q("DN" if released == "UP" else "ACTIVE")))
        else:
            out.append("%s %s clBtnShadow" % (name, q(released)))
    checked = {"RadioButton1" if a.tuning == "E9th" else "RadioButton2",
               "RadioButton4" if a.chord else "RadioButton3",
               a.chord or a.chordtype}
    for i in range(1, 13):
        name = "RadioButton%d" % i
        out.append("%s %s" % (name, "checked" if name in checked else "unchecked"))
    out.append("GroupBox3 " + ("visible" if a.chord else "hidden"))
    out.append("Edit1 " + q(a.edit))
    out.append("ListBox1 %d" % a.list)
    out.append("row 0 " + " ".join(q(str(f)) for f in range(25)))
    open_notes = list(TUNINGS[a.tuning])
    for change in [x for x in a.set.split(",") if x]:
        string, note = change.split("=")
        open_notes[int(string) - 1] = note
    keep = None if a.keep is None else {x for x in a.keep.split(",") if x}
    for string, open_note in enumerate(open_notes, start=1):
        start = NOTES.index(open_note)
        cells = [open_note]
        for fret in range(1, 25):
            note = NOTES[(start + fret) % 12]
            cells.append(note if keep is None or note in keep else "")
        out.append("row %d " % string + " ".join(q(c) for c in cells))
    out.append("end")
    print("\n".join(out))


if __name__ == "__main__":
    main()
