#pragma once
// The engines' questions of a timing program whose targets are new (or
// whose overwrite answer was given at the start): an overwrite question is
// a fault of the bench and ends it with status 2.
#include "app/fileops/engine/MessageBoxQuestions.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

class NoOverwriteQuestion : public fileops::MessageBoxQuestions {
public:
    OverwriteAnswerCode askOverwrite(const fileops::OverwriteQuestion&) override
    {
        std::fprintf(stderr, "unexpected overwrite question\n");
        std::exit(2);
    }
};

}  // namespace bench
