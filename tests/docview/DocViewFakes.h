/*
 * Lets view tests run without drawing or a meeting. Building a RecordingPlayer or a MyUser
 * installs it globally and destroying it installs null, so each must be alive before the view that
 * looks it up. What a view asks of the player ends up as text in one list, in call order, which
 * tests compare or filter. The builders make the pages and annotation records that go in, a new
 * object per call.
 */
#pragma once
// Stand-ins for the document views' tests: a page player that records its
// calls, my own user id, and annotation records.

#include "document/VLAnnoBase.h"
#include "document/VLDocPage.h"
#include "pageplayer/SwfPlayerManager.h"
#include "records/MeetingCenterQueries.h"

#include <QRegularExpression>
#include <QStringList>
#include <SwfView/SwfPlayer.h>

namespace nk::test {

// Installed as the shared manager's player while it lives.
class RecordingPlayer final : public SwfPlayerBase {
public:
    QStringList calls;
    bool opened = false;
    RecordingPlayer() { SwfPlayerManager::resetSharedInstanceForTesting(this); }
    // Installs null whichever player is current, so the lifetimes of two recorders should not
    // overlap.
    ~RecordingPlayer() { SwfPlayerManager::resetSharedInstanceForTesting(nullptr); }
    // Escaped and anchored: the prefix is taken literally and only at the start, and the matches
    // keep their order.
    QStringList matching(const QString& prefix) const { return calls.filter(QRegularExpression("^" + QRegularExpression::escape(prefix))); }

    void setSwfPlayerSink(SwfPlayerSink*) override {}
    int isFileOpened() override { return opened; }
    // Records the two sizes and the page id, not the bytes: a page of 900 bytes without xml reads
    // "OpenFile(900, 0, id)".
    int OpenFile(const unsigned char* data, int size, const unsigned char*, int xmlSize, int pageId) override {
        calls << QStringLiteral("OpenFile(%1, %2, %3)").arg(size).arg(xmlSize).arg(pageId);
        // Copies the bytes, so they can be compared after the caller's buffer is gone.
        lastData = QByteArray(reinterpret_cast<const char*>(data), size);
        opened = true;
        return 1;
    }
    int OpenFile(const char*, const char*, int) override { return 0; }
    void CloseFile() override {
        calls << QStringLiteral("CloseFile");
        opened = false;
    }
    int ReOpenFile() override { return 0; }
    void Draw(void*) override {}
    void SetViewPort(float x, float y, float w, float h) override {
        // Whole floats print without decimals, so 800.0f becomes "800" in the expected strings.
        calls << QStringLiteral("SetViewPort(%1, %2, %3, %4)").arg(x).arg(y).arg(w).arg(h);
    }
    void SetBkColor(int, int, int) override {}
    int GetFrameCount() override { return 0; }
    int IsBitmapFontEnable() override { return 0; }
    void EnableBitmapFont(int) override {}
    void callOnTimer() override {}
    void GotoAnimation(int step, int animation) override {
        calls << QStringLiteral("GotoAnimation(%1, %2)").arg(step).arg(animation);
    }
    int nextAnimation() override { return -1; }
    int getVersion() override { return 0; }

    QByteArray lastData;
};

class MyUser final : public MeetingCenterQueries {
public:
    qint64 id;
    explicit MyUser(qint64 me) : id(me) { install(this); }
    ~MyUser() override { install(nullptr); }
    qint64 myUserID() const override { return id; }
};

inline VLColor colour(double r, double g, double b) { return VLColor{r, g, b, 1.0}; }

// Two calls with the same ids still give two objects, which matters to a view that compares pages
// by pointer.
inline std::shared_ptr<VLDocPage> page(quint64 docID, quint64 pageID, qint64 width = 1024, qint64 height = 768) {
    auto p = std::make_shared<VLDocPage>();
    p->setDocID(docID);
    p->setPageID(pageID);
    p->setPageWidth(width);
    p->setPageHeight(height);
    return p;
}

inline std::shared_ptr<VLAnnoRect> rectAnno(qint64 id, QRectF rect, qint64 owner = 77) {
    auto a = std::make_shared<VLAnnoRect>();
    a->setType(VLAnnoBase::kTypeRect);
    a->setAnnoID(id);
    a->setOwnerID(owner);
    a->setRect(rect);
    a->setLineSize(3);
    a->setLineColor(colour(1, 0, 0));
    return a;
}

inline std::shared_ptr<VLAnnoPoint> pointer(qint64 id, QPointF at, qint64 owner) {
    auto a = std::make_shared<VLAnnoPoint>();
    a->setType(VLAnnoBase::kTypePoint);
    a->setAnnoID(id);
    a->setOwnerID(owner);
    a->setPoint(at);
    return a;
}

// One stroke is several records under one id, a begin, its adds and an end; the end may carry no
// points.
inline std::shared_ptr<VLAnnoFreePenEx> penStep(qint64 id, quint8 step, QVector<QPointF> points, qint64 owner = 77) {
    auto a = std::make_shared<VLAnnoFreePenEx>();
    a->setType(VLAnnoBase::kTypeFreePenEx);
    a->setAnnoID(id);
    a->setOwnerID(owner);
    a->setStepType(step);
    a->setPoints(std::move(points));
    a->setLineSize(2);
    a->setLineColor(colour(0, 0.6, 0));
    return a;
}

}  // namespace nk::test
