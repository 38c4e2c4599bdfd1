#pragma once
// An event of a control or form: the handlers the window connects, raised by
// the runtime (and by handlers that call one another, as the windows do).
#include <functional>
#include <utility>
#include <vector>

namespace ui {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void connect(Handler handler)
    {
        if (handler)
            handlers_.push_back(std::move(handler));
    }
    void disconnectAll() { handlers_.clear(); }
    bool isConnected() const { return !handlers_.empty(); }

    // A handler may connect or disconnect while it runs; it then takes effect
    // at the next raise.
    void operator()(Args... args) const
    {
        const auto handlers = handlers_;
        for (const auto& h : handlers)
            h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace ui
