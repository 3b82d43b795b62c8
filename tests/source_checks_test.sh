#!/usr/bin/env bash
# The source checks of the test command on small trees of their own: each
# include against the layer rule is found (and only those), as is a second
# definition of a concept that has its one home; then on the source tree,
# which passes both.
# Usage: source_checks_test.sh
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
tree=$(mktemp -d "${TMPDIR:-/tmp}/tov-checks.XXXXXX")
trap 'rm -rf "$tree"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# plant FILE INCLUDED: a file of the small tree that includes INCLUDED.
plant() {
    mkdir -p "$tree/$(dirname "$1")"
    printf '#include "%s"\n' "$2" >>"$tree/$1"
}

# Includes the rule allows: each layer of its own and those below it, bench
# everything, test files the test support and the demo class.
plant platform/a.cpp platform/b.h
plant toolkit/a.cpp platform/b.h
plant formats/a.cpp platform/b.h
plant logreview/a.cpp toolkit/b.h
plant summarizer/a.cpp formats/b.h
plant tools/a.cpp formats/b.h
plant bench/a.cpp logreview/b.h
plant classdesc/a_test.cpp tests/support/b.h
plant menuupgrade/a_test.cpp tools/b.h
plant tests/a_test.cpp tools/b.h
"$source/scripts/check-layers" "$tree" >/dev/null || fail "an allowed include was refused"

# Each wrong include alone makes the check fail and is named.
for wrong in "platform/c.cpp toolkit/b.h" "platform/c.cpp formats/b.h" "toolkit/c.cpp formats/b.h" \
             "formats/c.cpp toolkit/b.h" "formats/c.h logreview/b.h" "logreview/c.cpp summarizer/b.h" \
             "menuupgrade/c.cpp tools/b.h" "tools/c.cpp bench/b.h" "toolkit/c.cpp tests/support/b.h" \
             "tests/c_test.cpp classdesc/b.h" "logreview/c_test.cpp menuupgrade/b.h"; do
    set -- $wrong
    plant "$1" "$2"
    if out=$("$source/scripts/check-layers" "$tree"); then fail "the include of $2 in $1 passed"; fi
    grep -q "^$1:[0-9]*: .* may not include \"$2\"" <<<"$out" || fail "the include of $2 in $1 not named: $out"
    rm "$tree/$1"
done

# The one homes of the small concepts, then a second definition of each.
mkdir -p "$tree/platform" "$tree/toolkit" "$tree/classdesc"
cat >"$tree/platform/ascii.h" <<'CODE'
        if (ascii_upper(text[i]) != ascii_upper(prefix[i])) return false;
CODE
cat >"$tree/toolkit/message.cpp" <<'CODE'
    for (char c : {'$', '^', '~', '|', '`', '#'}) {
CODE
cat >"$tree/platform/shell_sort.h" <<'CODE'
    for (std::size_t gap = n / 2; gap > 0; gap /= 2) {
CODE
"$source/scripts/check-one-home" "$tree" >/dev/null || fail "the one homes alone did not pass"
for second in "case-blind comparison:        const int cb = i < b.size() ? toupper(b[i]) : 0;" \
              "case-blind comparison:    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };" \
              "markup escape chooser:    for (char candidate : {'\$', '^', '~', '|', '#', '\`'}) {" \
              "Shell sort:    for (std::size_t gap = count / 2; gap > 0; gap /= 2) {"; do
    what=${second%%:*}
    printf '%s\n' "        const int ca = i < a.size() ? toupper(a[i]) : 0;" >"$tree/classdesc/text.cpp"
    [ "$what" = "case-blind comparison" ] || : >"$tree/classdesc/text.cpp"
    printf '%s\n' "${second#*:}" >>"$tree/classdesc/text.cpp"
    if out=$("$source/scripts/check-one-home" "$tree"); then fail "a second $what passed"; fi
    grep -q "^$what: .*classdesc/text.cpp" <<<"$out" || fail "the second $what not named: $out"
done

"$source/scripts/check-layers" || fail "the source tree breaks the layer rule"
"$source/scripts/check-one-home" || fail "the source tree has a concept written twice"
echo "source checks: pass"
