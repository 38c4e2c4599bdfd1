#include "platform/ui/DriveWait.h"

#include "platform/ui/UserInput.h"

#include "platform/core/DriveMap.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

namespace ui {

namespace {

int gWaits = 0;

// A first look without running any event: a healthy drive answers well
// within it, and a handler that needed no wait lets nothing else run.
constexpr auto QuickAnswer = std::chrono::milliseconds(10);
// How often the wait looks at its query while the events run.
constexpr int LookEveryMs = 5;

bool endsTheWait(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Close:
    case QEvent::KeyPress: return true;
    default: return false;
    }
}

// Holds the user's input to the widgets while it lives and delivers it
// again, in order, when it goes.
// Waits nest (a timer's handler may wait inside a wait): an inner one
// hands what it held to the outer one, which the same input ends too.
// With onlyClose, presses and keys are refused instead: only a close box
// ends the wait and is held.
class HeldInput : public QObject {
public:
    explicit HeldInput(bool onlyClose) : onlyClose_(onlyClose)
    {
        QCoreApplication::instance()->installEventFilter(this);
        stack().push_back(this);
    }
    ~HeldInput() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        stack().pop_back();
        if (!stack().empty()) {
            HeldInput* outer = stack().back();
            outer->ended_ = outer->ended_ || ended_;
            for (auto& held : held_)
                outer->held_.push_back(std::move(held));
            return;
        }
        for (auto& [target, event] : held_)
            if (target)
                QCoreApplication::postEvent(target, event.release());
    }
    bool ended() const { return ended_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!event->spontaneous() || !watched->isWidgetType() || !isPointerKeyOrClose(event->type()))
            return false;
        if (onlyClose_ && event->type() != QEvent::Close) {
            event->ignore();
            return true;
        }
        if (endsTheWait(event))
            ended_ = true;
        held_.emplace_back(QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone()));
        event->ignore();
        return true;
    }

private:
    static std::vector<HeldInput*>& stack()
    {
        static std::vector<HeldInput*> waits;
        return waits;
    }

    const bool onlyClose_;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
    bool ended_ = false;
};

}  // namespace

int drivesWaitedFor() { return gWaits; }

DriveWaitEnd waitForDrive(core::LaneQuery& query, const DriveWaitRules& rules)
{
    const auto endOf = [&query] { return query.refused() ? DriveWaitEnd::NotReady : DriveWaitEnd::Answered; };
    if (query.waitFor(QuickAnswer))
        return endOf();
    const auto notReady = [&query] {
        return !query.answered() && std::chrono::steady_clock::now() - query.startedAt() >= core::notReadyAfter();
    };
    const auto finish = [&query](DriveWaitEnd end) {
        if (end != DriveWaitEnd::Answered)
            query.abandon();
        return end;
    };
    if (!QCoreApplication::instance()) {
        while (!query.waitFor(std::chrono::milliseconds(LookEveryMs))) {
            if (rules.cancelled && rules.cancelled())
                return finish(DriveWaitEnd::Interrupted);
            if (notReady())
                return finish(DriveWaitEnd::NotReady);
        }
        return endOf();
    }

    ++gWaits;
    std::optional<HeldInput> held;
    if (rules.inputEnds || rules.onlyCloseEnds)
        held.emplace(rules.onlyCloseEnds);
    DriveWaitEnd end = DriveWaitEnd::Answered;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (query.ended())
            end = endOf();
        else if ((held && held->ended()) || (rules.cancelled && rules.cancelled()))
            end = DriveWaitEnd::Interrupted;
        else if (notReady())
            end = DriveWaitEnd::NotReady;
        else
            return;
        loop.quit();
    });
    look.start(LookEveryMs);
    loop.exec();
    look.stop();
    --gWaits;
    // The held input goes back to the queue only now, behind the events
    // that ran, to be delivered after the waiting handler returns.
    held.reset();
    return finish(end);
}

std::vector<DriveWaitEnd> waitForDrives(const std::vector<core::LaneQuery*>& queries, const DriveWaitRules& rules)
{
    // One hold over the waits one after another: input held by one of them
    // would otherwise reach its widget in the next one's event loop.
    std::optional<HeldInput> held;
    if ((rules.inputEnds || rules.onlyCloseEnds) && QCoreApplication::instance())
        held.emplace(rules.onlyCloseEnds);
    std::vector<DriveWaitEnd> ends;
    bool interrupted = false;
    for (core::LaneQuery* query : queries) {
        if (!interrupted) {
            ends.push_back(waitForDrive(*query, rules));
            interrupted = ends.back() == DriveWaitEnd::Interrupted;
        } else if (query->ended()) {
            ends.push_back(query->refused() ? DriveWaitEnd::NotReady : DriveWaitEnd::Answered);
        } else {
            query->abandon();
            ends.push_back(DriveWaitEnd::Interrupted);
        }
    }
    return ends;
}

QStringList readyRootsOnLanes(std::optional<int> type)
{
    const auto map = std::make_shared<const core::DriveMap>(core::driveMap());
    QStringList roots;
    for (const core::Drive& drive : map->drives()) {
        if (!type || drive.type == *type)
            roots.append(QString(drive.letter) + QStringLiteral(":\\"));
    }
    DriveWaitRules rules;
    rules.inputEnds = false;
    const std::vector<std::optional<bool>> ready = askDrivesAndWait<bool>(
        roots, [map](const QString& root, core::LaneQuery&) { return map->isReady(root.at(0)); }, rules);
    QStringList found;
    for (qsizetype i = 0; i < roots.size(); ++i) {
        if (ready[size_t(i)].value_or(false))
            found.append(roots[i]);
    }
    return found;
}

}  // namespace ui
