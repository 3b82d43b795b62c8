/*
 * Answers a usage request before any start-up, otherwise runs the report program and exits with
 * its result.
 */
#include "logreview/report_program.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
    if (toolkit::answer_usage(argc, argv, "tovreprt", logreview::usage_text)) return 0;
    toolkit::program_start("tovreprt", toolkit::ident_tovreprt, true);
    toolkit::exit_program(logreview::run_report_program(argc, argv));
}
