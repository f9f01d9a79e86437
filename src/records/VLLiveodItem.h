#pragma once
// The client's record of one live-on-demand media item (reference-counted
// through std::shared_ptr). Plain storage.

#include <QDateTime>
#include <QString>

class VLLiveodItem {
public:
    // Play state bits of `lodState` (and of the manager's state words). A
    // failure sets the whole word to kFailed.
    enum : qint64 {
        kFailed = 0x1,
        kStarted = 0x2,
        kPlaying = 0x4,
        kPaused = 0x8,
    };

    VLLiveodItem();
    VLLiveodItem(const QString& name, qint32 type, const QString& Id);
    VLLiveodItem(const QString& name, const QString& url, const QString& Id, bool bLocal);

    // Copies type, id, name, local flag, play count and both times; not the
    // url, the state fields or the date. Nothing for null.
    void resetLiveodItem(const VLLiveodItem* other);

    qint32 type() const { return m_type; }
    void setType(qint32 value) { m_type = value; }
    QString strID() const { return m_strID; }
    void setStrID(const QString& value) { m_strID = value; }
    QString strName() const { return m_strName; }
    void setStrName(const QString& value) { m_strName = value; }
    QString strUrl() const { return m_strUrl; }
    void setStrUrl(const QString& value) { m_strUrl = value; }
    quint64 dwTotalTime() const { return m_dwTotalTime; }
    void setDwTotalTime(quint64 value) { m_dwTotalTime = value; }
    quint64 dwCurrentTime() const { return m_dwCurrentTime; }
    void setDwCurrentTime(quint64 value) { m_dwCurrentTime = value; }
    qint64 nPlayTimes() const { return m_nPlayTimes; }
    void setNPlayTimes(qint64 value) { m_nPlayTimes = value; }
    bool bLocalFile() const { return m_bLocalFile; }
    void setBLocalFile(bool value) { m_bLocalFile = value; }
    qint64 lodState() const { return m_lodState; }
    void setLodState(qint64 value) { m_lodState = value; }
    qint64 lodLoopState() const { return m_lodLoopState; }
    void setLodLoopState(qint64 value) { m_lodLoopState = value; }
    QDateTime lodReceiveDate() const { return m_lodReceiveDate; }
    void setLodReceiveDate(const QDateTime& value) { m_lodReceiveDate = value; }

private:
    qint32 m_type = 0;
    QString m_strID;
    QString m_strName;
    QString m_strUrl;
    quint64 m_dwTotalTime = 0;
    quint64 m_dwCurrentTime = 0;
    qint64 m_nPlayTimes = 1;
    bool m_bLocalFile = false;
    qint64 m_lodState = 0;
    qint64 m_lodLoopState = 0;
    QDateTime m_lodReceiveDate;
};
