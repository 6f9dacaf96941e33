/*
 * Turns Java values into text and implements two bridges that answer without calling Java. The
 * unavailable one fails each lookup and static call with the same status. The recording one logs
 * calls in order and hands out numbered objects, whose names stay in live_ until release() removes
 * them. Messages queued by send() wait in the inbox until takeMessages() drains it.
 */
#include "Engine/Services/JavaBridge/JavaBridge.h"

#include "Engine/Core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

// Suffixes keep some types apart: int 5 gives 5, long long 5 gives 5L, float 0.5 gives 0.5f. A
// double has none, so 2.0 reads as 2. %g keeps six significant digits, so 1234567.0 gives
// 1.23457e+06. Quotes inside strings aren't escaped.
std::string describe(const JavaValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(long long l) const { return std::to_string(l) + "L"; }
        std::string operator()(float f) const {
            char text[32];
            std::snprintf(text, sizeof text, "%gf", double(f));
            return text;
        }
        std::string operator()(double d) const {
            char text[32];
            std::snprintf(text, sizeof text, "%g", d);
            return text;
        }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(JavaObject o) const { return o ? "object#" + std::to_string(o.id) : "null"; }
    };
    return std::visit(Visitor{}, value);
}

// Every call gets the error status, but only the first one on this bridge is logged.
JavaStatus UnavailableJavaBridge::unavailable() {
    if (!logged_) {
        logged_ = true;
        Log::warning("Java bridge: " + std::string(kNotAvailable));
    }
    return {std::string(kNotAvailable)};
}

JavaResult<JavaObject> UnavailableJavaBridge::findClass(std::string_view) {
    return {std::nullopt, unavailable()};
}

JavaResult<JavaObject> UnavailableJavaBridge::getStaticObject(JavaObject, std::string_view) {
    return {std::nullopt, unavailable()};
}

JavaStatus UnavailableJavaBridge::callStatic(JavaObject, std::string_view, std::span<const JavaValue>) {
    return unavailable();
}

// An id that has left live_ still gets a readable name, such as released#7, so calls on released
// objects stand out in the record.
std::string RecordingJavaBridge::nameOf(JavaObject object) const {
    for (const Live& l : live_) {
        if (l.object == object) {
            return l.name;
        }
    }
    return object ? "released#" + std::to_string(object.id) : "null";
}

JavaResult<JavaObject> RecordingJavaBridge::findClass(std::string_view qualifiedName) {
    // Recorded before the lookup, so failed lookups show up in the calls as well.
    calls_.push_back({CallKind::FindClass, std::string(qualifiedName), {}, {}, {}});
    // An empty knownClasses list means that every class is found.
    const bool known = knownClasses.empty() || std::find(knownClasses.begin(), knownClasses.end(),
                                                         qualifiedName) != knownClasses.end();
    if (!known) {
        return {std::nullopt, {"java.lang.ClassNotFoundException: " + std::string(qualifiedName)}};
    }
    // Finding the same class twice gives two objects with different ids, and each needs its own
    // release().
    const JavaObject object{nextId_++};
    live_.push_back({object, std::string(qualifiedName)});
    return {object, {}};
}

JavaResult<JavaObject> RecordingJavaBridge::getStaticObject(JavaObject javaClass, std::string_view field) {
    const std::string className = nameOf(javaClass);
    calls_.push_back({CallKind::GetStaticObject, className, std::string(field), {}, javaClass});
    if (!javaClass) {
        return {std::nullopt, {"java.lang.NullPointerException: no class"}};
    }
    const JavaObject object{nextId_++};
    // Field "c" of class "a.B" is listed as "a.B.c", the name later calls on this object are
    // recorded under.
    live_.push_back({object, className + "." + std::string(field)});
    return {object, {}};
}

JavaStatus RecordingJavaBridge::callStatic(JavaObject javaClass, std::string_view method,
                                           std::span<const JavaValue> args) {
    // The arguments are copied out of the span, so the record doesn't depend on the caller's
    // array.
    calls_.push_back({CallKind::CallStatic,
                      nameOf(javaClass),
                      std::string(method),
                      {args.begin(), args.end()},
                      javaClass});
    if (!javaClass) {
        return {"java.lang.NullPointerException: no class"};
    }
    // Matches the method name alone, whatever the class; the throwing call has already been
    // recorded.
    if (!throwingMethod.empty() && method == throwingMethod) {
        return {thrownException};
    }
    return {};
}

void RecordingJavaBridge::release(JavaObject object) {
    if (!object) {
        return;
    }
    // The name has to be read before the entry is erased, or the release would be recorded as
    // "released#" and the id.
    calls_.push_back({CallKind::Release, nameOf(object), {}, {}, object});
    std::erase_if(live_, [object](const Live& l) { return l.object == object; });
}

std::vector<JavaMessage> RecordingJavaBridge::takeMessages() {
    std::vector<JavaMessage> out;
    // The swap leaves the inbox empty, so each message is handed out once, in the order of
    // sending.
    out.swap(inbox_);
    return out;
}

void RecordingJavaBridge::send(std::string objectName, std::string method, std::string argument) {
    inbox_.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

// Method "m" of class "a.B" called with 1 and "x" gives a.B.m(1, "x"). The class name was stored
// at the time of the call, so a later release() doesn't change the line.
std::vector<std::string> RecordingJavaBridge::staticCalls() const {
    std::vector<std::string> out;
    for (const Call& c : calls_) {
        if (c.kind != CallKind::CallStatic) {
            continue;
        }
        std::string line = c.className + "." + c.member + "(";
        for (std::size_t i = 0; i < c.args.size(); ++i) {
            line += (i ? ", " : "") + describe(c.args[i]);
        }
        out.push_back(line + ")");
    }
    return out;
}

} // namespace engine
