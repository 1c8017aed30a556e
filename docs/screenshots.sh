#!/bin/sh
# Writes docs/screenshots/*.png: every window of the program, driven through lumora-shot on a
# fresh copy of the built-in history with a fixed clock, so the files come out the same on
# every run. Usage: docs/screenshots.sh [PATH/TO/lumora-shot]
set -eu
cd "$(dirname "$0")/.."
shot="${1:-build/lumora-shot}"
out=docs/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"

"$shot" --data-dir "$data" --clock 12:34:56.78 - <<SCRIPT
shot $out/main.png
menu 12
shot $out/about.png
button 1
menu 110
shot $out/help_regression.png
button 1
button 1000
shot $out/frequency.png
button 1013
button 1001
shot $out/regression.png
button 1013
button 1002
shot $out/conjunction.png
button 1013
button 1003
shot $out/overdue.png
button 1013
button 1004
shot $out/frequency_chart_select.png
button 1020
shot $out/frequency_chart.png
button 1017
button 1013
button 1005
clientclick 300 200
shot $out/patterns.png
button 1013
button 1006
shot $out/data_entry_select.png
button 1020
shot $out/data_entry.png
button 1017
button 1013
button 1007
button 1025
shot $out/trend_graph_select.png
button 1020
shot $out/trend_graph.png
button 1017
button 1013
button 1008
shot $out/skipping_habit.png
button 1013
button 1009
shot $out/random.png
button 1013
SCRIPT
echo "screenshots written to $out/"
