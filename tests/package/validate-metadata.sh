#!/usr/bin/env bash
# The desktop entry and the AppStream metadata as a desktop and a software
# centre read them: desktop-file-validate and appstreamcli must find nothing
# to say, not even a hint. Exits 77 (skipped) when a validator is missing.
#
#   validate-metadata.sh ENTRY.desktop METAINFO.xml
set -uo pipefail
entry=$1 metainfo=$2
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
failures=0

# Warnings leave its exit status 0: any output is a finding.
out=$(desktop-file-validate "$entry" 2>&1)
status=$?
if [ $status -ne 0 ] || [ -n "$out" ]; then
    echo "FAIL: desktop-file-validate $entry (exit $status):"
    echo "$out"
    failures=$((failures + 1))
fi

out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1)
status=$?
if [ $status -ne 0 ] || grep -q '^[EWI]:' <<<"$out"; then
    echo "FAIL: appstreamcli validate $metainfo (exit $status):"
    echo "$out"
    failures=$((failures + 1))
fi

[ $failures -eq 0 ] || exit 1
echo "all passed"
