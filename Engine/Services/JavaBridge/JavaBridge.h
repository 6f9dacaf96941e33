#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A Java object or class held by the bridge (a global reference on Android); 0 is null.
struct JavaObject {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaObject&) const = default;
};

// An argument of a static call, boxed as the Java side receives it (null, Boolean, Integer,
// Long, Float, Double, String, or an object the bridge holds).
using JavaValue = std::variant<std::monostate, bool, int, long long, float, double, std::string, JavaObject>;

// The argument as a log or a test reads it: null, true, 7, 7L, 0.5f, 0.5, "text", object#3.
std::string describe(const JavaValue& value);

// Success, or the Java exception that came back ("java.lang.ClassNotFoundException: ...") or
// why no call was made ("not available on this platform").
struct JavaStatus {
    std::string exception;
    bool ok() const { return exception.empty(); }
    explicit operator bool() const { return ok(); }
};

template <class T> struct JavaResult {
    std::optional<T> value;
    JavaStatus status;
    bool ok() const { return value.has_value(); }
};

// A message the Java side sends to a scene object by name (the SDK's way of answering).
struct JavaMessage {
    std::string objectName;
    std::string method;
    std::string argument;
};

// The engine's Java bridge: create a class object by its fully qualified name, read a static
// object field, call static void methods with boxed arguments. Exceptions raised on the Java
// side come back in the status, uncaught, to the caller. All calls on the main thread.
class JavaBridge {
public:
    static constexpr std::string_view kNotAvailable = "not available on this platform";

    virtual ~JavaBridge() = default;
    virtual JavaResult<JavaObject> findClass(std::string_view qualifiedName) = 0;
    virtual JavaResult<JavaObject> getStaticObject(JavaObject javaClass, std::string_view field) = 0;
    virtual JavaStatus callStatic(JavaObject javaClass, std::string_view method,
                                  std::span<const JavaValue> args) = 0;
    // Lets go of an object or class (null is ignored).
    virtual void release(JavaObject object) = 0;
    // The messages that arrived since the last call, oldest first.
    virtual std::vector<JavaMessage> takeMessages() = 0;
};

// The desktop (no Java runtime): every call answers "not available on this platform", logged
// once per bridge.
class UnavailableJavaBridge final : public JavaBridge {
public:
    JavaResult<JavaObject> findClass(std::string_view qualifiedName) override;
    JavaResult<JavaObject> getStaticObject(JavaObject javaClass, std::string_view field) override;
    JavaStatus callStatic(JavaObject javaClass, std::string_view method,
                          std::span<const JavaValue> args) override;
    void release(JavaObject) override {}
    std::vector<JavaMessage> takeMessages() override { return {}; }

private:
    JavaStatus unavailable();
    bool logged_ = false;
};

// Tests: a Java side that has every class (or only those listed), answers static object
// fields with new objects, records every call with its class names and arguments, and lets a
// test raise exceptions and send messages.
class RecordingJavaBridge final : public JavaBridge {
public:
    enum class CallKind { FindClass, GetStaticObject, CallStatic, Release };
    struct Call {
        CallKind kind;
        std::string className; // the class, for FindClass, GetStaticObject and CallStatic
        std::string member;    // the field or method
        std::vector<JavaValue> args;
        JavaObject object; // the class or object released
    };

    // Only these classes exist (all do while the list is empty).
    std::vector<std::string> knownClasses;
    // A static method of this name raises this exception ("java.lang.IllegalStateException: x").
    std::string throwingMethod;
    std::string thrownException;

    JavaResult<JavaObject> findClass(std::string_view qualifiedName) override;
    JavaResult<JavaObject> getStaticObject(JavaObject javaClass, std::string_view field) override;
    JavaStatus callStatic(JavaObject javaClass, std::string_view method,
                          std::span<const JavaValue> args) override;
    void release(JavaObject object) override;
    std::vector<JavaMessage> takeMessages() override;

    // A message from the Java side, delivered at the next frame.
    void send(std::string objectName, std::string method, std::string argument);

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Static method calls as "Class.method(arg, ...)" lines, for compact comparisons.
    std::vector<std::string> staticCalls() const;
    // Objects and classes handed out and not released.
    std::size_t liveObjects() const { return live_.size(); }

private:
    std::string nameOf(JavaObject object) const;

    struct Live {
        JavaObject object;
        std::string name; // class name, or "ClassName.field" for a field's object
    };
    std::vector<Call> calls_;
    std::vector<Live> live_;
    std::vector<JavaMessage> inbox_;
    std::uint64_t nextId_ = 1;
};

} // namespace engine
