// One phone's settings for the calling thread. A sync host that converts for
// several phones at once, one session per thread, opens a CPhoneScope on
// each session's thread: for its lifetime the conversions of that thread
// read the phone's current model, model configuration, zone and clock, and
// trace sink, and the process-wide ones (which threads without a scope read)
// are left alone. At its end it puts back what the thread had before, so
// scopes nest.
//
// Threading rules of the library:
// - Two entry-class objects (CSMLParseManager, CSMLParseManager12) used on
//   two threads share no mutable state, provided each thread has a scope
//   (or the process-wide settings are the same for both and set before the
//   threads start).
// - One entry-class object, its parser objects and capabilities, and the
//   records handed to it are used by one thread at a time: calls on one
//   object from two threads at once are not allowed. An object may move
//   from one thread to another between calls.
// - The CConfigA, the configuration and the device profile are only read by
//   the conversions; several threads may share them.
// - SetModelInfo inside a scope sets the scope's current model, never the
//   process-wide one.
// - The process-wide setters (SetCurrentModel or SetModelInfo without a
//   scope, SetModelConfiguration, SetTraceSink, the platform's zone and
//   clock) are for set-up, while no other thread converts.
// - A scope belongs to the thread that opened it and ends on that thread.
#pragma once

#include <memory>
#include <optional>

#include "models/ConfigA.h"
#include "platform/Debug.h"
#include "platform/Time.h"

// What a phone's conversions read besides the entry-class object. A member
// left empty keeps what the thread had when the scope began: an enclosing
// scope's setting, or for a thread without one the process-wide setting
// (the current model as it was then; the configuration, zone, clock and
// trace sink as they are at each call). New per-phone settings join here,
// each with its thread's slot in its own layer.
struct PhoneSettings {
    CConfigA* model = nullptr;  // the current model; stays the host's
    std::shared_ptr<const ModelConfiguration> configuration;
    std::optional<TIME_ZONE_INFORMATION> zone;
    std::optional<__time64_t> now;  // a fixed "now", seconds since 1970 UTC
    TraceSink trace;
};

class CPhoneScope {
public:
    explicit CPhoneScope(PhoneSettings settings);
    ~CPhoneScope();
    CPhoneScope(const CPhoneScope&) = delete;
    CPhoneScope& operator=(const CPhoneScope&) = delete;

private:
    TraceSink m_trace;
    ThreadModelState m_model;
    platform::ThreadClock m_clock;
    ThreadModelState* m_previousModel;
    const platform::ThreadClock* m_previousClock;
    const TraceSink* m_previousTrace;
};
