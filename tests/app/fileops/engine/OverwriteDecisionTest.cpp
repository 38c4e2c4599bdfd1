// The overwrite decision on its own: each of its rules against the answer
// in force and the answer given, with the target present or missing.
#include "EngineTestBase.h"

#include "app/fileops/engine/OverwriteDecision.h"

#include <deque>
#include <optional>

using namespace fileops;

namespace {

// The copy engines' rules and the backup run's.
const OverwriteRules CopyRules{};
const OverwriteRules BackUpRules{.allEndsAtMissingTarget = true, .notAsked = OverwriteDecision::Ended};
const OverwriteRules Unconfirmed{.confirm = false};

struct DecisionCase {
    const char* name;
    OverwriteRules rules;
    bool targetExists;
    OverwriteAnswerCode answerInForce;         // OverwriteAnswer before the call
    std::optional<OverwriteAnswerCode> given;  // the question's answer; none: not asked
    bool goAhead;                              // what beforeAsking returns
    OverwriteDecision decision;
    OverwriteAnswerCode answerAfter;  // OverwriteAnswer after the call
    bool stops = false;               // the answer stopped the operation
};
void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name; }

using D = OverwriteDecision;
const DecisionCase Cases[] = {
    // Unconfirmed, an existing target is replaced and any "all" answer ends.
    {"UnconfirmedReplaces", Unconfirmed, true, AnswerSkipAll, {}, true, D::Copy, AnswerOverwrite},
    // A missing target is copied unasked; an "all" answer holds, or ends there.
    {"MissingCopies", CopyRules, false, AnswerNone, {}, true, D::Copy, AnswerOverwrite},
    {"MissingKeepsAllAnswer", CopyRules, false, AnswerOverwriteAll, {}, true, D::Copy, AnswerOverwriteAll},
    {"MissingKeepsSkipAll", CopyRules, false, AnswerSkipAll, {}, true, D::Copy, AnswerSkipAll},
    {"MissingEndsAllAnswer", BackUpRules, false, AnswerOverwriteAll, {}, true, D::Copy, AnswerOverwrite},
    {"MissingEndsSkipAll", BackUpRules, false, AnswerSkipAll, {}, true, D::Copy, AnswerOverwrite},
    // An existing target under an "all" answer is decided unasked.
    {"OverwriteAllCopies", CopyRules, true, AnswerOverwriteAll, {}, true, D::Copy, AnswerOverwriteAll},
    {"SkipAllSkips", CopyRules, true, AnswerSkipAll, {}, true, D::Skip, AnswerSkipAll},
    {"BackUpOverwriteAllCopies", BackUpRules, true, AnswerOverwriteAll, {}, true, D::Copy, AnswerOverwriteAll},
    {"BackUpSkipAllSkips", BackUpRules, true, AnswerSkipAll, {}, true, D::Skip, AnswerSkipAll},
    // A single answer holds for its own item only: the next is asked.
    {"EarlierSkipAsksAgain", CopyRules, true, AnswerSkip, AnswerOverwrite, true, D::Copy, AnswerOverwrite},
    // The question's answers.
    {"AnswerOverwrite", CopyRules, true, AnswerNone, AnswerOverwrite, true, D::Copy, AnswerOverwrite},
    {"AnswerSkip", CopyRules, true, AnswerOverwrite, AnswerSkip, true, D::Skip, AnswerSkip},
    {"AnswerOverwriteAll", CopyRules, true, AnswerNone, AnswerOverwriteAll, true, D::Copy, AnswerOverwriteAll},
    {"AnswerSkipAll", BackUpRules, true, AnswerNone, AnswerSkipAll, true, D::Skip, AnswerSkipAll},
    {"AnswerCancelAll", CopyRules, true, AnswerNone, AnswerCancelAll, true, D::Stop, AnswerNone, true},
    {"ClosedUnanswered", BackUpRules, true, AnswerOverwrite, AnswerNone, true, D::Stop, AnswerNone, true},
    // A caller that declines before the question: told as its rules say.
    {"DeclinedStops", CopyRules, true, AnswerNone, {}, false, D::Stop, AnswerNone},
    {"DeclinedEnds", BackUpRules, true, AnswerNone, {}, false, D::Ended, AnswerNone},
};

class OverwriteDecisionTable : public EngineTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(OverwriteDecisionTable, DecidesAsItsRulesSay)
{
    const DecisionCase& c = GetParam();
    const QString source = QStringLiteral("C:\\a.txt");
    const QString target = QStringLiteral("D:\\a.txt");
    drives.write(source, "new");
    if (c.targetExists)
        drives.write(target, "old data");
    ctx->OverwriteAnswer = c.answerInForce;
    if (c.given)
        questions.overwriteAnswers = {*c.given};
    int beforeAskingCalls = 0;

    TargetSeen seen;
    const OverwriteDecision decision = decideOverwrite(*ctx, c.rules, source, target, seen, [&] {
        ++beforeAskingCalls;
        return c.goAhead;
    });

    EXPECT_EQ(decision, c.decision);
    EXPECT_EQ(ctx->OverwriteAnswer, c.answerAfter);
    // Only the answer stops the operation; a caller that declines stops its own way.
    EXPECT_EQ(bool(ctx->CancelRequested), c.stops);
    // What stands at the target is noted whatever the rules, for the copy to hold it to.
    EXPECT_EQ(seen.exists, c.targetExists);
    EXPECT_EQ(seen.identity, c.targetExists ? core::fileIdentity(target) : std::nullopt);
    EXPECT_EQ(questions.asked.size(), c.given ? 1u : 0u);
    EXPECT_TRUE(questions.overwriteAnswers.empty());
    // beforeAsking runs exactly when the question would be put.
    EXPECT_EQ(beforeAskingCalls, c.given || !c.goAhead ? 1 : 0);
    // The decision touches no file.
    EXPECT_EQ(drives.read(target), c.targetExists ? std::optional<std::string>("old data") : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverwriteDecisionTable, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// "Skip all" answered once, then a missing target, then another existing
// one: the copy engines keep skipping unasked; the backup run asks again.
struct SkipAllRunCase {
    const char* name;
    OverwriteRules rules;
    std::deque<OverwriteAnswerCode> answers;  // each asked for once
    OverwriteDecision lastDecision;
};
void PrintTo(const SkipAllRunCase& c, std::ostream* os) { *os << c.name; }

class SkipAllAcrossItems : public EngineTest, public ::testing::WithParamInterface<SkipAllRunCase> {};

TEST_P(SkipAllAcrossItems, HoldsAsTheRulesSay)
{
    const SkipAllRunCase& c = GetParam();
    drives.build({"C:\\a.txt=a", "C:\\b.txt=b", "C:\\c.txt=c", "D:\\a.txt=old a", "D:\\c.txt=old c"});
    questions.overwriteAnswers = c.answers;
    TargetSeen seen;
    EXPECT_EQ(decideOverwrite(*ctx, c.rules, QStringLiteral("C:\\a.txt"), QStringLiteral("D:\\a.txt"), seen), D::Skip);
    EXPECT_EQ(decideOverwrite(*ctx, c.rules, QStringLiteral("C:\\b.txt"), QStringLiteral("D:\\b.txt"), seen), D::Copy);
    EXPECT_EQ(decideOverwrite(*ctx, c.rules, QStringLiteral("C:\\c.txt"), QStringLiteral("D:\\c.txt"), seen),
              c.lastDecision);
    EXPECT_EQ(questions.asked.size(), c.answers.size());
    EXPECT_FALSE(ctx->CancelRequested);
}

INSTANTIATE_TEST_SUITE_P(Rules, SkipAllAcrossItems,
                         ::testing::Values(SkipAllRunCase{"Copy", CopyRules, {AnswerSkipAll}, D::Skip},
                                           SkipAllRunCase{
                                               "BackUp", BackUpRules, {AnswerSkipAll, AnswerOverwrite}, D::Copy}),
                         [](const auto& info) { return std::string(info.param.name); });

class OverwriteDecisionTest : public EngineTest {};

// The question names both sides with their sizes; "skip all" is kept.
TEST_F(OverwriteDecisionTest, QuestionNamesBothSides)
{
    drives.write(QStringLiteral("C:\\a.txt"), "new");
    drives.write(QStringLiteral("D:\\a.txt"), "old data");
    questions.overwriteAnswers = {AnswerSkipAll};
    TargetSeen seen;

    EXPECT_EQ(decideOverwrite(*ctx, OverwriteRules{}, QStringLiteral("C:\\a.txt"), QStringLiteral("D:\\a.txt"),
                              seen),
              OverwriteDecision::Skip);

    ASSERT_EQ(questions.asked.size(), 1u);
    const OverwriteQuestion& q = questions.asked.front();
    EXPECT_EQ(q.source.path, QStringLiteral("C:\\a.txt"));
    EXPECT_EQ(q.source.size, 3);
    EXPECT_TRUE(q.source.lastWriteTime.has_value());
    EXPECT_EQ(q.target.path, QStringLiteral("D:\\a.txt"));
    EXPECT_EQ(q.target.size, 8);
    EXPECT_TRUE(q.target.lastWriteTime.has_value());
    EXPECT_TRUE(seen.exists);
    EXPECT_EQ(ctx->OverwriteAnswer, AnswerSkipAll);
}

}  // namespace
