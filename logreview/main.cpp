#include "logreview/report_program.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
    program_start("tovreprt", ident_tovreprt, true);
    exit_program(run_report_program(argc, argv));
}
