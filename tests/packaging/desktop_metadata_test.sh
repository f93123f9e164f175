#!/usr/bin/env bash
# The dialog's desktop metadata as a desktop and a software centre read it:
# the AppStream metainfo passes `appstreamcli validate` (offline: the
# screenshots' addresses are checked for form, not fetched) with neither
# error nor warning, and the desktop entry passes desktop-file-validate.
# Usage: desktop_metadata_test.sh METAINFO DESKTOP_ENTRY
set -uo pipefail
metainfo=$1 entry=$2
for tool in appstreamcli desktop-file-validate; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: no $tool (Debian's appstream and desktop-file-utils have them)"
    exit 77
  fi
done
failed=0
report=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1)
status=$?
echo "$report"
if [ $status -ne 0 ] || grep -q '^[EW]:' <<<"$report"; then
  echo "FAIL: $metainfo does not validate cleanly" >&2
  failed=1
fi
if ! report=$(desktop-file-validate "$entry" 2>&1) || [ -n "$report" ]; then
  echo "FAIL: $entry: $report" >&2
  failed=1
fi
# The metainfo names the desktop entry it describes.
grep -qF "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" "$metainfo" ||
  { echo "FAIL: $metainfo does not launch $(basename "$entry")" >&2; failed=1; }
exit $failed
