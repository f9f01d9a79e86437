#pragma once
// The probe window of tests/media (qn-probe, built from XProbe.cpp): a red
// 200 x 120 window "qn-probe" at (50, 60), mapped by a process of its own,
// which lives as long as this object. Needs NK_XPROBE_PATH.

#include <QProcess>

#include <cstdint>

class ProbeWindow {
public:
    ProbeWindow() {
        m_process.start(QStringLiteral(NK_XPROBE_PATH), {});
        m_process.waitForStarted(5000);
        if (m_process.waitForReadyRead(5000)) m_window = m_process.readLine().trimmed().toUInt();
    }
    ~ProbeWindow() { stop(); }
    void stop() {
        m_process.closeWriteChannel();
        m_process.waitForFinished(5000);
    }
    // The probe's XID; 0 when it did not start.
    uint32_t window() const { return m_window; }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
    uint32_t m_window = 0;
};
