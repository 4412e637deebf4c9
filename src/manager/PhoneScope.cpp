#include "manager/PhoneScope.h"

#include <utility>

CPhoneScope::CPhoneScope(PhoneSettings settings)
    : m_trace(std::move(settings.trace)),
      m_previousModel(GetThreadModelState()),
      m_previousClock(platform::GetThreadClock()),
      m_previousTrace(GetThreadTraceSink()) {
    // What the scope leaves empty stays as the thread had it: an enclosing
    // scope's setting, or (null) the process-wide one, read afresh.
    m_model.model = settings.model ? settings.model : GetCurrentModel();
    m_model.configuration = settings.configuration ? std::move(settings.configuration)
                            : m_previousModel      ? m_previousModel->configuration
                                                   : nullptr;
    if (m_previousClock) m_clock = *m_previousClock;
    if (settings.zone) m_clock.zone = settings.zone;
    if (settings.now) m_clock.now = settings.now;

    SetThreadModelState(&m_model);
    platform::SetThreadClock(&m_clock);
    if (m_trace) SetThreadTraceSink(&m_trace);
}

CPhoneScope::~CPhoneScope() {
    SetThreadTraceSink(m_previousTrace);
    platform::SetThreadClock(m_previousClock);
    SetThreadModelState(m_previousModel);
}
