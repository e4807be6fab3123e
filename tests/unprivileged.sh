#!/bin/sh
# Runs the test binary's tests that the filter names as a user without
# privileges, for whom write protection holds. Run by root (as CI is), it
# runs a copy of the binary as nobody, in a folder that user can reach, with
# the game files in a folder of that user's own; run by anyone else, it just
# runs them. A test that skips itself there fails the run: these tests are
# here to be run.
#
# usage: unprivileged.sh TEST-BINARY GTEST-FILTER
set -eu
binary=$1
filter=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/tmp"
if [ "$(id -u)" -eq 0 ]; then
  if ! command -v setpriv >/dev/null; then
    echo "SKIP: setpriv (util-linux) is needed to run the tests as an unprivileged user"
    exit 77
  fi
  user=$(id -u nobody)
  group=$(id -g nobody)
  cp "$binary" "$work/tests"
  chown "$user:$group" "$work/tmp"
  run_as="setpriv --reuid=$user --regid=$group --clear-groups"
else
  cp "$binary" "$work/tests"
  run_as=""
fi

cd "$work/tmp"
status=0
# shellcheck disable=SC2086 # run_as is a command and its arguments
$run_as env BRINCALDO_TEST_TMP_ROOT="$work/tmp" HOME="$work/tmp" "$work/tests" \
  --gtest_filter="$filter" --gtest_brief=1 >"$work/output" 2>&1 || status=$?
cat "$work/output"
echo "as $(${run_as:-env} id -un) (uid $(${run_as:-env} id -u))"
if grep -q '^\[  SKIPPED \]' "$work/output"; then
  echo "FAIL: a test skipped itself as an unprivileged user"
  exit 1
fi
exit "$status"
