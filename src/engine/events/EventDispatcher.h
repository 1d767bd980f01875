#pragma once

#include "engine/events/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;
using EventListener = std::function<void(Event&)>;

// Holds listeners by event type and delivers events to them, bubbling up through `bubbleParent()`.
// Listeners added or removed while an event is being delivered do not change that delivery.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    ListenerId addEventListener(const std::string& type, EventListener listener);
    void removeEventListener(const std::string& type, ListenerId id);
    // Removes every listener of the type, or every listener at all when type is empty.
    void removeEventListeners(const std::string& type = {});
    bool hasEventListener(const std::string& type) const;

    // Delivers the event to this object's listeners and, if it bubbles, to those of each bubble parent.
    void dispatchEvent(Event& event);
    // Convenience: dispatches a plain Event of this type.
    void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

protected:
    // The next object of the bubbling chain; none by default.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // Called when the first listener of a type is added or the last one removed.
    virtual void listenersChanged(const std::string& /*type*/) {}

private:
    struct Entry {
        std::string type;
        ListenerId id;
        EventListener listener;
        bool removed = false;
        std::uint64_t removedAt = 0; // the dispatch count when it was removed
    };
    void invokeListeners(Event& event);
    void markRemoved(Entry& entry);
    void compact();

    // Entries keep their address while a delivery runs (added ones go to the end, removed ones are only
    // marked), so a delivery walks them by index without copying anything.
    std::vector<std::unique_ptr<Entry>> listeners_;
    ListenerId nextId_ = 1;
    std::uint64_t dispatchCount_ = 0;
    int dispatchDepth_ = 0;
    bool needsCompaction_ = false;
};

} // namespace engine
