#include "capability/ContentsCap.h"

CContentsProperty::CContentsProperty() = default;

CContentsProperty::~CContentsProperty() {
    while (!m_listParam.IsEmpty()) delete static_cast<CContentsParam*>(m_listParam.RemoveHead());
}

CContentsCap::CContentsCap() = default;

CContentsCap::~CContentsCap() {
    while (!m_listProperty.IsEmpty()) delete static_cast<CContentsProperty*>(m_listProperty.RemoveHead());
}
