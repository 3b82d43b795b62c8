#include "logreview/report_program.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
    if (toolkit::answer_usage(argc, argv, logreview::identity.name, logreview::usage_text)) return 0;
    toolkit::program_start(logreview::identity, true);
    toolkit::exit_program(logreview::run_report_program(argc, argv));
}
