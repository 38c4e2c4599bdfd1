#pragma once
// An event of a control or form: the handlers the window connects, raised by
// the runtime (and by handlers that call one another, as the windows do).
//
// connect() returns a Connection, a token that can disconnect the handler
// later; a ScopedConnection disconnects when it goes. A window that connects
// to an object which outlives it keeps its connections in ScopedConnections
// (or disconnects them itself), so that no handler runs for a window that
// has gone. Tokens outliving the event are harmless.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

class Connection {
public:
    Connection() = default;
    // The handler is not called again, not even later in a raise under way.
    void disconnect()
    {
        if (auto slot = slot_.lock())
            *slot = false;
        slot_.reset();
    }
    bool connected() const
    {
        const auto slot = slot_.lock();
        return slot && *slot;
    }

private:
    template <class...>
    friend class Event;
    explicit Connection(std::weak_ptr<bool> slot) : slot_(std::move(slot)) {}
    std::weak_ptr<bool> slot_;
};

class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}
    ~ScopedConnection() { c_.disconnect(); }
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, Connection())) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept
    {
        if (this != &o) {
            c_.disconnect();
            c_ = std::exchange(o.c_, Connection());
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    void disconnect() { c_.disconnect(); }
    bool connected() const { return c_.connected(); }

private:
    Connection c_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Connection connect(Handler handler)
    {
        if (!handler)
            return {};
        prune();
        auto live = std::make_shared<bool>(true);
        handlers_.push_back({live, std::move(handler)});
        return Connection(live);
    }
    void disconnectAll()
    {
        for (auto& h : handlers_)
            *h.live = false;
        handlers_.clear();
    }
    bool isConnected() const
    {
        for (const auto& h : handlers_)
            if (*h.live)
                return true;
        return false;
    }

    // A handler connected while the event is raised is called from the next
    // raise on; one disconnected meanwhile is not called any more.
    void operator()(Args... args) const
    {
        const auto handlers = handlers_;
        for (const auto& h : handlers)
            if (*h.live)
                h.call(args...);
    }

private:
    struct Slot {
        std::shared_ptr<bool> live;
        Handler call;
    };
    void prune()
    {
        std::erase_if(handlers_, [](const Slot& s) { return !*s.live; });
    }
    std::vector<Slot> handlers_;
};

}  // namespace ui
