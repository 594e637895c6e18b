#!/bin/sh
# The manual page is well-formed and names every option that --help lists.
set -eu
qavo="$1"
page="$2"
if command -v mandoc >/dev/null 2>&1; then
  mandoc -T lint -W warning "$page"
else
  man -l "$page" >/dev/null
fi
status=0
for option in $("$qavo" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  # In the page's source "Fl" makes the first dash and the others are \-.
  escaped=$(printf '%s' "${option#-}" | sed 's/-/\\\\-/g')
  if ! grep -q -- "Fl $escaped\\b" "$page"; then
    echo "option $option from --help is not described in $page"
    status=1
  fi
done
exit $status
