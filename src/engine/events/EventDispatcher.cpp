/*
 * Stores listeners in the order they were added and delivers events to them, first on the target
 * and then up the bubble parents. Removal during a delivery only marks an entry; the outermost
 * delivery on that dispatcher erases marked entries when it finishes. A running count of
 * deliveries decides whether a marked entry is still heard.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>

namespace engine {

ListenerId EventDispatcher::addEventListener(const std::string& type, EventListener listener) {
    // Asked before the entry is added, since afterwards the answer would always be yes.
    const bool first = !hasEventListener(type);
    const ListenerId id = nextId_++;
    auto entry = std::make_unique<Entry>();
    entry->type = type;
    entry->id = id;
    entry->listener = std::move(listener);
    listeners_.push_back(std::move(entry));
    if (first) {
        listenersChanged(type);
    }
    return id;
}

void EventDispatcher::markRemoved(Entry& entry) {
    entry.removed = true;
    // Stamped with the latest delivery's number, which invokeListeners compares with its own.
    entry.removedAt = dispatchCount_;
    needsCompaction_ = true;
}

void EventDispatcher::compact() {
    // Erasing during a delivery would shift the indexes it walks by and could destroy the listener
    // that is running, so nested calls leave the work to the outermost one.
    if (dispatchDepth_ == 0 && needsCompaction_) {
        std::erase_if(listeners_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        needsCompaction_ = false;
    }
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
    for (auto& e : listeners_) {
        if (!e->removed && e->id == id && e->type == type) {
            markRemoved(*e);
            compact();
            if (!hasEventListener(type)) {
                listenersChanged(type);
            }
            return;
        }
    }
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    // Collects each affected type once, so that listenersChanged runs after the loop, when the
    // list is no longer being walked and the entries are already marked.
    std::vector<std::string> changed;
    for (auto& e : listeners_) {
        if (!e->removed && (type.empty() || e->type == type)) {
            if (std::find(changed.begin(), changed.end(), e->type) == changed.end()) {
                changed.push_back(e->type);
            }
            markRemoved(*e);
        }
    }
    compact();
    for (const std::string& t : changed) {
        listenersChanged(t);
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const std::unique_ptr<Entry>& e) { return !e->removed && e->type == type; });
}

void EventDispatcher::invokeListeners(Event& event) {
    if (listeners_.empty()) {
        return;
    }
    // If delivery 5 is running, a removal is stamped 5; 5 < 5 is false, so delivery 5 still calls
    // the listener, while a nested delivery 6 skips it.
    const std::uint64_t serial = ++dispatchCount_;
    const std::size_t count = listeners_.size(); // listeners added from here on are not part of this delivery
    ++dispatchDepth_;
    event.currentTarget_ = this;
    for (std::size_t i = 0; i < count; ++i) {
        // The entry lives on the heap, so this reference survives the vector growing when a
        // listener adds another.
        Entry& entry = *listeners_[i];
        // A listener removed before this delivery began is skipped; one removed during it still hears it.
        if (entry.type != event.type() || (entry.removed && entry.removedAt < serial)) {
            continue;
        }
        entry.listener(event);
        if (event.stopsImmediatePropagation()) {
            break;
        }
    }
    --dispatchDepth_;
    compact();
}

void EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = this;
    // Clearing the flags lets one event object be dispatched again after an earlier delivery
    // stopped it.
    event.stopsPropagation_ = false;
    event.stopsImmediately_ = false;
    if (!event.bubbles()) {
        invokeListeners(event);
        return;
    }
    // Nobody on the way up listens: nothing to build (this keeps frequent events free of allocations).
    bool anyListener = false;
    for (const EventDispatcher* d = this; d != nullptr && !anyListener; d = d->bubbleParent()) {
        anyListener = d->hasEventListener(event.type());
    }
    if (!anyListener) {
        return;
    }
    // The chain is fixed when the event starts, so listeners that move objects do not change it.
    std::vector<EventDispatcher*> chain;
    // These are raw pointers, so the caller must keep the target and its ancestors alive until the
    // delivery ends.
    for (EventDispatcher* d = this; d != nullptr; d = d->bubbleParent()) {
        chain.push_back(d);
    }
    for (EventDispatcher* d : chain) {
        d->invokeListeners(event);
        if (event.stopsPropagation()) {
            break;
        }
    }
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    // A bubbling event cannot be dropped here, because a parent may listen even when this object
    // does not.
    if (!bubbles && !hasEventListener(type)) {
        return; // no event object for nobody
    }
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

} // namespace engine
