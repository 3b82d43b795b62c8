#!/usr/bin/env bash
# Runs the named-parts check on small trees, one per case: each either holds
# one way of building a screen from unnamed parts, which the check must
# refuse, or a named way it must let pass.
# Usage: named_parts_test.sh CHECK_SCRIPT
set -euo pipefail
check=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tov-named-parts.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

# case NAME EXPECTED(pass|fail) FILE TEXT
case_of() {
    local name=$1 expected=$2 file=$3 text=$4 tree="$scratch/$1" got
    mkdir -p "$tree/$(dirname "$file")"
    printf '%s\n' "$text" > "$tree/$file"
    if "$check" "$tree" > "$tree.out" 2>&1; then got=pass; else got=fail; fi
    if [ "$got" != "$expected" ]; then
        echo "FAIL: $name: expected $expected, got $got"; cat "$tree.out"
        failures=$((failures + 1))
    fi
}

case_of positional-window fail app/screen.cpp \
    'toolkit::window_desc w{1, 1, 80, 25, "Title", "", "", nullptr};'
case_of positional-pane-assigned fail app/screen.cpp \
    'list_pane p = {1, 0, nullptr};'
case_of positional-field-temporary fail app/screen.cpp \
    'void f(form_field& x) { x = toolkit::form_field{nullptr, &x, 3}; }'
case_of positional-form-array fail app/screen.cpp \
    'toolkit::form_desc forms[2] = {{nullptr, 1}, {nullptr, 2}};'
case_of designated-records pass app/screen.cpp \
    'toolkit::window_desc w{.left = 1, .top = 1};
list_pane p = {};
struct list_pane {
    int pane_index;
};
// window_desc old{1, 1, 80, 25};
const char* t = "list_pane p{1, 2}";'
case_of colour-run fail app/screen.cpp \
    'std::uint8_t c[] = {0x17, 0x17,
                       0x17, 0x07, 0x20, 0x40};'
case_of monochrome-run fail toolkit/window.h \
    'constexpr std::uint8_t m[6] = {0x07, 0x07, 0x07, 0x70, 0x0F, 0x09};'
case_of colour-run-in-colour-file pass toolkit/colours.h \
    'constexpr colour_set s{0x17, 0x17, 0x17, 0x07, 0x20, 0x40};'
case_of colour-by-number fail app/screen.cpp \
    'toolkit::window_desc w{.colours = {.frame = 0x1E, .empty = 0x17}};'
case_of colour-by-number-in-test pass app/window_test.cpp \
    'constexpr colour_set yellow_frame{.frame = 0x1E, .empty = 0x17};'
case_of single-colour-byte pass app/screen_test.cpp \
    'EXPECT_EQ(attribute_at(2, 38), 0x17);'
case_of screen-defined fail toolkit/screen.cpp \
    'screen_state screen = {{0, 0}, {24, 79}, {1, 1}, 7, false};'
case_of pane-rects-declared fail toolkit/window.h \
    'extern pane_rect pane_rects[2];'
case_of callback-defined fail toolkit/pane_draw.cpp \
    'item_callback active_item_callback = nullptr;'
case_of state-in-display pass toolkit/display.h \
    'struct display {
    screen_state screen{};
    int pane_width = 0;
};
void f() {
    const saved_region_state& saved_region = the_display().saved_region;
}'

[ "$failures" -eq 0 ] || exit 1
echo "named-parts check: every case as expected"
