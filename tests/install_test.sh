#!/usr/bin/env bash
# Installs the build into a temporary prefix, as an administrator would with
# `cmake --install`, reads each program's manual page there with man, and
# has the installed report program show its help files from the prefix.
# Usage: install_test.sh BUILD_DIR PROGRAM...
set -euo pipefail
build=$1
shift
source=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tov-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for p in "$@"; do
    [ -x "$prefix/bin/$p" ] || fail "$p is not installed in $prefix/bin"
    [ "$("$prefix/bin/$p" --version)" = "$p 1.0" ] || fail "$p --version"
    page=$prefix/share/man/man1/$p.1
    text=$(MANWIDTH=80 man -l "$page" 2>&1) || fail "man -l $page: $text"
    for section in NAME SYNOPSIS DESCRIPTION ENVIRONMENT FILES "EXIT STATUS"; do
        grep -qx "$section" <<<"$text" || fail "$p.1 has no $section section"
    done
    grep -q "^ *$p - " <<<"$text" || fail "$p.1 does not name $p"
    grep -q "^ *$p --help | --version" <<<"$text" || fail "$p.1 has no synopsis of --help"
    # `man NAME` finds the page through the prefix.
    [ "$(MANPATH="$prefix/share/man" man -w "$p")" = "$page" ] || fail "man -w $p"
done

# Every help file of the programs is installed.
for f in "$source"/logreview/help/*.HLP "$source"/classdesc/help/*.HLP; do
    [ -f "$prefix/share/tov/help/$(basename "$f")" ] || fail "$(basename "$f") is not in $prefix/share/tov/help"
done
# F1 on the report program's menu, from a class tree without help files: the
# menu's help from the prefix; with one of its own there, that one.
work=$prefix/work
mkdir -p "$work/CLASSES/SMITH/SCI"
printf '\001\002Grade 5 Science^' > "$work/CLASSES/SMITH/SCI/SCI.ITM"
f1_screen() {
    rm -f "$work/screen"
    (cd "$work" && env C=SCI D=SMITH ID=root TOV_DRIVE_T="$work" TOV_KEYS="F1 Esc Esc" \
        TOV_SCREEN="$work/screen" "$prefix/bin/tovreprt") || fail "tovreprt ended with $?"
    cat "$work/screen"
}
grep -q "CLASS REPORTING OPTIONS" <<<"$(f1_screen)" || fail "tovreprt did not show the installed help"
printf '$tHELP OF THIS CLASS$tOwn words.$b[Esc]=Exit Help$b' > "$work/TOVREPRT.HLP"
screen=$(f1_screen)
grep -q "HELP OF THIS CLASS" <<<"$screen" || fail "tovreprt did not read the working directory's help first"
grep -q "CLASS REPORTING OPTIONS" <<<"$screen" && fail "tovreprt read the installed help before its own"
echo "installed and read: $* and the help files"
