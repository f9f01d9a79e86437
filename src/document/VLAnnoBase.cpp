/*
 * Frees an owned engine record together with its client record, tests ownership, and appends
 * stroke points as one locked change.
 */
#include "VLAnnoBase.h"

#include "platform/Log.h"
#include "records/MeetingCenterQueries.h"

#include <LqRoutine/LqAnnotation.h>

VLAnnoBase::~VLAnnoBase() {
    // Subclass fields are gone by now; the engine record is last.
    if (m_deletePtr && m_annoPtr) {
        nk::log::write(QStringLiteral("delete annoPtr 0x%1").arg(quintptr(m_annoPtr), 0, 16));
        // Deleting needs the complete engine class, hence the LqAnnotation.h include; the header
        // only declares it.
        delete m_annoPtr;
        m_annoPtr = nullptr;
    }
}

bool VLAnnoBase::isOwnerAnnotation() const {
    const qint64 me = MeetingCenterQueries::current().myUserID();
    // Without the test for 0, an unset user id would match an unset ownerID.
    return me != 0 && me == ownerID();
}

QString VLAnnoBase::description() const {
    return QStringLiteral("{type %1, id %2, doc %3, page %4, owner %5}")
        .arg(type())
        .arg(annoID())
        .arg(docID())
        .arg(pageID())
        .arg(ownerID());
}

void VLAnnoFreePen::appendPoints(const QVector<QPointF>& more) {
    m_fields.change([&] { m_points += more; });
}
