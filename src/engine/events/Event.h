#pragma once

#include <any>
#include <string>
#include <utility>

namespace engine {

class EventDispatcher;

// A named event raised on a dispatcher. Subclasses carry typed payloads; `data` holds a plain value.
class Event {
public:
    explicit Event(std::string type, bool bubbles = false, std::any data = {})
        : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    const std::any& data() const { return data_; }
    // Typed access to `data`; throws std::bad_any_cast when the value is of another type.
    template <class T> T dataAs() const { return std::any_cast<T>(data_); }

    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // Stops the event from reaching the next object of its bubbling chain (listeners of the current one still
    // run).
    void stopPropagation() { stopsPropagation_ = true; }
    // Stops the event at once, also for the remaining listeners of the current object.
    void stopImmediatePropagation() {
        stopsPropagation_ = true;
        stopsImmediately_ = true;
    }
    bool stopsPropagation() const { return stopsPropagation_; }
    bool stopsImmediatePropagation() const { return stopsImmediately_; }

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    std::any data_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopsPropagation_ = false;
    bool stopsImmediately_ = false;
};

} // namespace engine
