#include "logreview/export_options.h"
#include "logreview/export_run.h"
#include "logreview/report_program.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
    if (toolkit::answer_usage(argc, argv, "tovreprt", logreview::usage_text)) return 0;
    if (logreview::is_export_run(argc, argv)) {
        // Without a screen, whether there is a terminal or not.
        toolkit::batch_program_start("tovreprt", toolkit::ident_tovreprt);
        toolkit::exit_program(logreview::run_export(argc, argv));
    }
    toolkit::program_start("tovreprt", toolkit::ident_tovreprt, true);
    toolkit::exit_program(logreview::run_report_program(argc, argv));
}
