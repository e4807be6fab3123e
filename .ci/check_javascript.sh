#!/usr/bin/env bash
# The web page's JavaScript and the tests' own: every file parses (node
# --check) and ESLint, with its recommended rules and the repository's
# (.eslintrc.json), finds nothing, warnings included. The service worker is
# checked as the build writes it into the site, its placeholders filled.
# Run as .ci/check_javascript.sh SITE_FOLDER, after the web build.
set -euo pipefail
cd "$(dirname "$0")/.."
site=${1:?the site folder of the web build}
scripts=()
while IFS= read -r script; do
  [ "$script" = platform/web/service-worker.js ] || scripts+=("$script")
done < <(git ls-files '*.js')
scripts+=("$site/service-worker.js")
for script in "${scripts[@]}"; do
  node --check "$script"
done
eslint --max-warnings 0 "${scripts[@]}"
echo "checked: ${scripts[*]}"
