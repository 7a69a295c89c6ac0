#!/bin/sh
# Stands in for xvfb-run on a machine without it: the test on a real X server
# is skipped (ctest's skip code), never passed.
echo "xvfb-run is not installed: this test needs a real X server" >&2
exit 77
