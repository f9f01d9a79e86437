/*
 * A blocking socket exchange under one deadline: the first complete frame decides, and a failed
 * connection, a time-out, a broken frame or another op all answer false.
 */
#include "ServiceProbe.h"

#include "engine/protocol/FrameReader.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/ProtocolOps.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace nk::relay {

bool ServiceProbe::answers(const QString& host, quint16 port, int timeoutMs) {
    namespace op = nk::proto::op;
    // Connecting and reading share this budget: of 2000 ms, a connection that took 500 leaves 1500
    // for the answer.
    QDeadlineTimer deadline(timeoutMs);
    QTcpSocket socket;
    socket.connectToHost(host, port);
    if (!socket.waitForConnected(int(deadline.remainingTime()))) return false;
    socket.write(nk::proto::FrameWriter::control({{QStringLiteral("op"), QLatin1String(op::kProbe)}}));
    nk::proto::FrameReader reader;
    nk::proto::Frame frame;
    while (!deadline.hasExpired()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime()))) return false;
        reader.append(socket.readAll());
        // A frame may come in pieces; a result that is neither Error nor Ready means another read.
        const auto result = reader.next(&frame);
        if (result == nk::proto::FrameReader::Result::Error) return false;
        if (result == nk::proto::FrameReader::Result::Ready)
            return frame.control.value(QLatin1String("op")).toString() == QLatin1String(op::kProbeOk);
    }
    return false;
}

}  // namespace nk::relay
