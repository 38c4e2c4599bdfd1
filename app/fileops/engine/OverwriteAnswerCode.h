#pragma once
// The answer of the overwrite question window, kept in the running
// operation's OverwriteAnswer. The two "all" answers stay in force for the
// rest of the operation.
enum OverwriteAnswerCode : int {
    AnswerNone = 0,           // no answer yet (the operation's start)
    AnswerOverwrite = 1,
    AnswerSkip = 2,
    AnswerOverwriteAll = 6,
    AnswerSkipAll = 7,
    AnswerCancelAll = -1,
};
