#!/usr/bin/env bash
# Writes the Debian changelog of the package to standard output, made from
# CHANGELOG.md (the one record of what each version changed): an entry for
# each "## VERSION (YYYY-MM-DD)" heading, each of its bullets (or lines of
# text) an item, its sub-headings left out, every line within 80 columns.
# usage: debian_changelog.sh CHANGELOG.md "NAME <ADDRESS>"
set -euo pipefail

changelog=$1
maintainer=$2

# One entry's items, each on one line, from the section's Markdown.
items() {
  awk '
    /^### / { next }
    /^- / { if (item != "") print item; item = substr($0, 3); next }
    /^ +[^ ]/ && item != "" { sub(/^ +/, ""); item = item " " $0; next }
    /^$/ { if (item != "") print item; item = ""; next }
    { if (item != "") print item; item = $0 }
    END { if (item != "") print item }
  '
}

entry() {
  local version=$1 date=$2
  printf 'kelvaron (%s) unstable; urgency=medium\n\n' "$version"
  while IFS= read -r item; do
    printf '%s\n' "$item" | fold -s -w 74 | sed -e 's/ *$//' -e '1s/^/  * /' -e '2,$s/^/    /'
  done
  # The date as Debian's changelog writes it (RFC 5322), at noon UTC.
  printf '\n -- %s  %s\n\n' "$maintainer" "$(LC_ALL=C date -u -d "$date 12:00" '+%a, %d %b %Y %H:%M:%S +0000')"
}

headings=$(grep -E '^## [0-9][^ ]* \([0-9]{4}-[0-9]{2}-[0-9]{2}\)$' "$changelog" || true)
if [ -z "$headings" ]; then
  echo "debian_changelog.sh: $changelog has no '## VERSION (YYYY-MM-DD)' heading" >&2
  exit 1
fi
while read -r _ version date; do
  date=${date#(}
  date=${date%)}
  # The section: from its heading to the next heading of its level.
  awk -v heading="## $version (" '
    index($0, heading) == 1 { inside = 1; next }
    /^## / { inside = 0 }
    inside
  ' "$changelog" | items | entry "$version" "$date"
done <<<"$headings" | sed -e '$d'
