/*
 * Builds media items stamped with their creation time and copies the engine-supplied fields from
 * one item to another.
 */
#include "VLLiveodItem.h"

VLLiveodItem::VLLiveodItem() : m_lodReceiveDate(QDateTime::currentDateTime()) {}

// The local flag stays false whatever `type` says; only VLConverter derives it.
VLLiveodItem::VLLiveodItem(const QString& name, qint32 type, const QString& Id) : VLLiveodItem() {
    m_strID = Id;
    m_strName = name;
    m_type = type;
}

VLLiveodItem::VLLiveodItem(const QString& name, const QString& url, const QString& Id, bool bLocal)
    : VLLiveodItem() {
    m_strID = Id;
    m_strName = name;
    m_strUrl = url;
    m_bLocalFile = bLocal;
}

// Leaving the state fields alone lets a refreshed item keep its play state.
void VLLiveodItem::resetLiveodItem(const VLLiveodItem* other) {
    if (other == nullptr) return;
    m_type = other->m_type;
    m_strID = other->m_strID;
    m_strName = other->m_strName;
    m_bLocalFile = other->m_bLocalFile;
    m_nPlayTimes = other->m_nPlayTimes;
    m_dwCurrentTime = other->m_dwCurrentTime;
    m_dwTotalTime = other->m_dwTotalTime;
}
