#pragma once
// The answer of the overwrite question window. The four that decide a copy
// are kept in the running operation's OverwriteAnswer, where the two "all"
// answers stay in force for the rest of the operation; "cancel all" stops
// the operation instead.
enum OverwriteAnswerCode : int {
    AnswerNone = 0,           // no answer yet (the operation's start)
    AnswerOverwrite = 1,
    AnswerSkip = 2,
    AnswerOverwriteAll = 6,
    AnswerSkipAll = 7,
    AnswerCancelAll = -1,
};

// Overwrite or skip, once or for all; anything else ends the operation.
constexpr bool decidesACopy(OverwriteAnswerCode answer)
{
    return answer == AnswerOverwrite || answer == AnswerSkip || answer == AnswerOverwriteAll || answer == AnswerSkipAll;
}
