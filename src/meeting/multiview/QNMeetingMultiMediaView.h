#pragma once
// The multi-view area of the main meeting window in its least form: an
// inner container holding the desktop-share pane and the shared-media pane,
// each bound to the one user whose stream it shows; the show-mode bit set
// kept by QNMultiTitleViewManage; the whiteboard and media-file commands
// as log lines until the document views exist. Main thread.

#include "ui/MyBaseView.h"
#include "ui/QNView.h"

#include <QImage>
#include <memory>

class VLVideoFrame;

// One pane bound to a user's stream (0: nobody).
class QNMultiMediaStreamPane : public QNView {
    Q_OBJECT
public:
    explicit QNMultiMediaStreamPane(const QRectF& frame, QWidget* parent = nullptr);

    qint64 userID() const { return m_userID; }
    // A new id undisplays the bound user's stream (while I am in the
    // meeting), drops the last frame and image and binds the new user; the
    // same id does nothing.
    void resetUserID(qint64 userID);
    void cleanRenderFrame();
    void renderVideoFrame(const std::shared_ptr<VLVideoFrame>& frame);
    const std::shared_ptr<VLVideoFrame>& lastFrame() const { return m_lastFrame; }
    bool isImageRendering() const { return m_imageRendering; }

    void drawRect(QPainter& painter, const QRectF& dirty) override;

protected:
    virtual void dropImage() {}
    QImage m_image;

private:
    qint64 m_userID = 0;
    bool m_imageRendering = false;
    std::shared_ptr<VLVideoFrame> m_lastFrame;
};

class QNMultimediaLodShare : public QNMultiMediaStreamPane {
    Q_OBJECT
public:
    using QNMultiMediaStreamPane::QNMultiMediaStreamPane;
};

class QNMultiMediaASStream : public QNMultiMediaStreamPane {
    Q_OBJECT
public:
    using QNMultiMediaStreamPane::QNMultiMediaStreamPane;
    void cleanRenderImage();
    void renderAsVideoByImage(const QImage& image);
    const QImage& lastImage() const { return m_image; }

protected:
    void dropImage() override { m_image = QImage(); }
};

// The multi-view title state.
class QNMultiTitleViewManage {
public:
    static QNMultiTitleViewManage& sharedInstance();
    quint64 viewShowMode() const { return m_viewShowMode; }
    void setViewShowMode(quint64 mode) { m_viewShowMode = mode; }
    // NO while the area shows media shared by another participant (0x10).
    bool isCanSetDocSelectorByDesktopShareStart() const { return (m_viewShowMode & 0x10) == 0; }
    void resetForTests() { m_viewShowMode = 0; }

private:
    quint64 m_viewShowMode = 0;
};

class QNMeetingMultiMediaView : public QNView {
    Q_OBJECT
public:
    explicit QNMeetingMultiMediaView(const QRectF& frame, QWidget* parent = nullptr);

    void layoutAllSubviews() override;

    MyBaseView* multiContainer() const { return m_multiContainer; }
    QNMultiMediaASStream* asstreamMedia() const { return m_asstream; }
    QNMultimediaLodShare* lodshareMedia() const { return m_lodshare; }
    quint64 viewShowMode() const { return QNMultiTitleViewManage::sharedInstance().viewShowMode(); }
    void setViewShowMode(quint64 mode) { QNMultiTitleViewManage::sharedInstance().setViewShowMode(mode); }
    void setRecorderView(QWidget* recorder) { m_recorderView = recorder; }
    QWidget* recorderView() const { return m_recorderView; }

    void DocNewWhiteboard(const QString& name, bool createOnce);
    void LodOpenRemoteFile(const QString& folderPath, bool isMultiSelect);

private:
    MyBaseView* m_multiContainer = nullptr;
    QNMultiMediaASStream* m_asstream = nullptr;
    QNMultimediaLodShare* m_lodshare = nullptr;
    QWidget* m_recorderView = nullptr;
};
