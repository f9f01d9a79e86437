#pragma once
// The three panes of the multi-view area, stacked at equal size, one shown
// at a time: the document pane (the document view, which the document
// manager draws into), the shared-media pane (the media video fitted into
// the pane, its aspect kept) and the desktop-share pane (the sharer's
// frames: an RGB image fitted and centred by an image view, or a packed
// frame in a video view whose rectangle the pane fits; one path at a time).
// The main view controller binds the two stream panes to a participant and
// feeds them. Not flipped. Main thread.
// The video views are the video region's: a VLASDrawView for the desktop,
// a QNShowLodView for media.

#include "meeting/multiview/QNMultiViewRole.h"
#include "ui/QNView.h"

#include <QImage>
#include <QPointer>
#include <memory>

class MyDocumentView;
class QNBaseView;
class QNShowLodView;
class VLASDrawView;
class VLVideoFrame;

// The fit of a video of `video` size into a frame of `frame` size: the
// smaller of the two ratios (a zero side counting as 1), in single
// precision, enlarging as well as shrinking, centred.
QRectF QNMultiMediaFitRect(const QSizeF& frame, const QSizeF& video);

class QNMultiMediaBase : public QNView {
    Q_OBJECT

public:
    explicit QNMultiMediaBase(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    void installAllSubviews() override;
    void layoutAllSubviews() override;
    QNBaseView* backgroundView() const { return m_backgroundView; }

private:
    QNBaseView* m_backgroundView = nullptr;
};

class QNMultiMediaDocument : public QNMultiMediaBase {
    Q_OBJECT

public:
    // The window's pane hands its view to the document manager; a spare one
    // leaves the manager drawing where it drew.
    explicit QNMultiMediaDocument(const QRectF& frame = QRectF(), QWidget* parent = nullptr,
                                  QNMultiViewRole role = QNMultiViewRole::Window);

    void layoutAllSubviews() override;
    // Null once the view went (only tests take it away).
    MyDocumentView* documentView() const;

private:
    QPointer<QWidget> m_documentView;
};

// What the two stream panes share: the bound participant and the display
// requests for that participant's stream.
class QNMultiMediaStreamPane : public QNMultiMediaBase {
    Q_OBJECT

public:
    explicit QNMultiMediaStreamPane(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    qint64 userID() const { return m_userID; }
    bool renderImage() const { return m_renderImage; }
    bool isImageRendering() const { return m_renderImage; }
    bool isDisplaying() const { return m_isDisplaying; }
    QSizeF videoSize() const { return m_videoSize; }
    const std::shared_ptr<VLVideoFrame>& lastFrame() const { return m_lastFrame; }
    // The holder of the video view, the pane's full bounds.
    QNView* container() const { return m_container; }
    // The video view while there is one, and its frame in the container.
    QWidget* videoView() const { return m_videoView.data(); }
    QRectF videoViewFrame() const;

    // A new id stops the display of the bound participant's stream (while I
    // am in the meeting), forgets the last frame (and image) and binds the
    // new one; the same id does nothing.
    virtual void resetUserID(qint64 userID);
    void renderVideoFrame(const std::shared_ptr<VLVideoFrame>& frame);
    void setupRenderFrame();
    void cleanRenderFrame();
    void resizeVideoViewContentSize();
    QRectF currentVideoViewFrameRect() const;
    void displayVideo();
    void undisplayVideo();
    void layoutAllSubviews() override;

protected:
    void installContainer();
    virtual void forgetLastData() { m_lastFrame.reset(); }
    // Before a packed frame is drawn (the desktop pane drops its image path).
    virtual void willDrawFrame() {}
    // The pane's kind of video view: made in `container` at `rect`, fed a
    // frame, its frame released.
    virtual QWidget* makeVideoView(const QRectF& rect, QWidget* container) = 0;
    virtual void feedVideoView(QWidget* view, const std::shared_ptr<VLVideoFrame>& frame) = 0;
    virtual void releaseVideoView(QWidget* view) = 0;

private:
    bool m_renderImage = false;
    bool m_isDisplaying = false;
    qint64 m_userID = 0;
    std::shared_ptr<VLVideoFrame> m_lastFrame;
    QNView* m_container = nullptr;
    QPointer<QWidget> m_videoView;
    QSizeF m_videoSize;
};

class QNMultimediaLodShare : public QNMultiMediaStreamPane {
    Q_OBJECT

public:
    explicit QNMultimediaLodShare(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    QNShowLodView* lodOpenGLView() const;

protected:
    QWidget* makeVideoView(const QRectF& rect, QWidget* container) override;
    void feedVideoView(QWidget* view, const std::shared_ptr<VLVideoFrame>& frame) override;
    void releaseVideoView(QWidget* view) override;
};

// The image path's view: the image fitted into the view with its aspect
// kept, centred, enlarged as well as shrunk.
class QNMultiMediaImageView : public QNView {
    Q_OBJECT

public:
    explicit QNMultiMediaImageView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    // Where the image is drawn, in the view's coordinates; empty without one.
    QRectF imageRect() const;
    void drawRect(QPainter& painter, const QRectF& dirty) override;

private:
    QImage m_image;
};

class QNMultiMediaASStream : public QNMultiMediaStreamPane {
    Q_OBJECT

public:
    explicit QNMultiMediaASStream(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    const QImage& lastImage() const { return m_lastImage; }
    QNMultiMediaImageView* movieASImageView() const { return m_imageView.data(); }
    VLASDrawView* asOpenGLView() const;
    void renderAsVideoByImage(const QImage& image);
    void setupRenderImage();
    void cleanRenderImage();
    void layoutAllSubviews() override;

protected:
    void forgetLastData() override;
    void willDrawFrame() override { cleanRenderImage(); }
    QWidget* makeVideoView(const QRectF& rect, QWidget* container) override;
    void feedVideoView(QWidget* view, const std::shared_ptr<VLVideoFrame>& frame) override;
    void releaseVideoView(QWidget* view) override;

private:
    QImage m_lastImage;
    QPointer<QNMultiMediaImageView> m_imageView;
};
