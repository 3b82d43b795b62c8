#!/usr/bin/env bash
# Installs the build into a temporary prefix, as an administrator would with
# `cmake --install`, and reads each program's manual page there with man.
# Usage: install_test.sh BUILD_DIR PROGRAM...
set -euo pipefail
build=$1
shift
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
echo "installed and read: $*"
