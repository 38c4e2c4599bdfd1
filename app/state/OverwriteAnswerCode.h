#pragma once
// The answer of the overwrite question window, kept in AppState::OverwriteAnswer.
// The two "all" answers stay in force for the rest of a drop.
enum OverwriteAnswerCode : int {
    AnswerNone = 0,           // no answer yet (program start)
    AnswerOverwrite = 1,
    AnswerSkip = 2,
    AnswerOverwriteAll = 6,
    AnswerSkipAll = 7,
    AnswerCancelAll = -1,
};
