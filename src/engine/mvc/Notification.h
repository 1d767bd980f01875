#pragma once

#include <any>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

namespace engine {

// A message through the hub: a name, an optional typed body and an optional type text.
class Notification {
public:
    explicit Notification(std::string name, std::any body = {}, std::string type = {})
        : name_(std::move(name)), body_(std::move(body)), type_(std::move(type)) {}

    const std::string& getName() const { return name_; }
    const std::string& getType() const { return type_; }
    const std::any& getBody() const { return body_; }
    bool hasBody() const { return body_.has_value(); }
    // The body as T; a missing body or one of another type is a programming error and throws.
    template <class T> T bodyAs() const {
        if (const T* value = std::any_cast<T>(&body_)) {
            return *value;
        }
        throw std::logic_error("notification \"" + name_ + "\" has no body of type " + typeid(T).name());
    }
    // The body as T, or fallback when there is none or it has another type.
    template <class T> T bodyOr(T fallback) const {
        if (const T* value = std::any_cast<T>(&body_)) {
            return *value;
        }
        return fallback;
    }

private:
    std::string name_;
    std::any body_;
    std::string type_;
};

} // namespace engine
