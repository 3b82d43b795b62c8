// tovtally: folds every activity log of a directory into the courseware
// summary files. Usage: tovtally LOGDIR/ SUMDIR/ (each ending with a separator).
#include "summarizer/summarizer_run.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
    if (toolkit::answer_usage(argc, argv, summarizer::identity.name, summarizer::usage_text)) return 0;
    summarizer::tovtally_main(argc, argv);
}
