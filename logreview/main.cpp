/*
 * Answers a usage request first, then runs either the export without a screen or the interactive
 * report program, whose result becomes the exit code.
 */
#include "logreview/export_options.h"
#include "logreview/export_run.h"
#include "logreview/report_program.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
    if (toolkit::answer_usage(argc, argv, logreview::identity.name, logreview::usage_text)) return 0;
    if (logreview::is_export_run(argc, argv)) {
        // Without a screen, whether there is a terminal or not.
        toolkit::batch_program_start(logreview::identity);
        // Relies on exit_program not returning; otherwise the interactive start below would
        // follow.
        toolkit::exit_program(logreview::run_export(argc, argv));
    }
    toolkit::program_start(logreview::identity, true);
    toolkit::exit_program(logreview::run_report_program(argc, argv));
}
