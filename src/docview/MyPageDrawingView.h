#pragma once
// The rectangle of one document page in the document view's content: the
// OpenGL page container below, the annotation overlay above, both of the
// page view's size. It opens each page it is given in the page player from
// the page cache (the blank page standing in for missing data), remembers
// the document, page and annotation count it shows, keeps both children at
// its size and scale, and passes annotation drawing to the overlay. A draw
// of another page than the one shown, or one that asks for it, rebuilds the
// overlay from the page's records. Flipped (y down). Main thread.

#include "docview/MyAnnoDrawingView.h"
#include "docview/QNDocDrawView.h"
#include "ui/QNFrameWidget.h"

#include <QPointer>
#include <memory>

class VLAnnoBase;
class VLDocDocument;
class VLDocPage;

class MyPageDrawingView : public QNFrameWidget {
    Q_OBJECT

public:
    using Page = std::shared_ptr<VLDocPage>;
    using Anno = std::shared_ptr<VLAnnoBase>;

    static constexpr quint64 kNoID = quint64(-100);

    explicit MyPageDrawingView(const QRectF& frame, QWidget* parent = nullptr);
    ~MyPageDrawingView() override;

    bool isFlipped() const override { return true; }

    void drawPage(const Page& page) { drawPage(page, int32_t(0)); }
    void drawPage(const Page& page, int32_t step);
    // Step 0; with `reset` the overlay is rebuilt from the page's records.
    void drawPage(const Page& page, bool reset);
    void drawAnno(const Anno& anno, const Page& page);
    void goToAnimationStep(int32_t step);
    int32_t getCurrentDocAnnoStepCount();
    // Shows the blank page (1024 x 768) with the ids -100.
    void clearLastPageAndAnno();
    bool memoryWarning() const { return m_memoryWarning; }
    // True closes the player's page and shows the blank page.
    void setMemoryWarning(bool warning);

    void setFrame(const QRectF& frame) override;
    void setFrameSize(const QSizeF& size) override;
    void layoutAllSubviews() override;
    void drawRect(QPainter& painter, const QRectF& dirty) override;

    Page docPage() const { return m_docPage; }
    void setDocPage(const Page& page) { m_docPage = page; }
    std::shared_ptr<VLDocDocument> document() const { return m_document; }
    void setDocument(const std::shared_ptr<VLDocDocument>& document) { m_document = document; }
    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    double offsetX() const { return m_offsetX; }
    double offsetY() const { return m_offsetY; }
    double currentRatio() const { return m_currentRatio; }
    bool isDrawingSingleAnno() const { return m_isDrawingSingleAnno; }
    int32_t openCompleteId() const { return m_openCompleteId; }
    Anno anno() const { return m_anno; }
    quint64 currentDocID() const { return m_currentDocID; }
    quint64 currentPageID() const { return m_currentPageID; }
    quint64 currentAnnoCount() const { return m_currentAnnoCount; }
    quint64 aniCfgDataLength() const { return m_aniCfgDataLength; }
    quint64 currentPageDataLen() const { return m_currentPageDataLen; }
    QNDocDrawView* docOpenGLView() const { return m_docOpenGLView; }
    MyAnnoDrawingView* drawingView() const { return m_drawingView; }

    // The blank page record shown when there is nothing to show.
    static Page emptyPage();

private:
    void drawPage(const Page& page, int32_t step, bool reset);
    void installDocumentOpenGLView();

    bool m_memoryWarning = false;
    double m_currentRatio = 1.0;
    bool m_isDrawingSingleAnno = false;
    int32_t m_openCompleteId = 0;
    double m_scale = 1.0;
    Page m_docPage;
    std::shared_ptr<VLDocDocument> m_document;
    QPointer<QNDocDrawView> m_docOpenGLView;
    Anno m_anno;
    QPointer<MyAnnoDrawingView> m_drawingView;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    quint64 m_currentDocID = kNoID;
    quint64 m_currentPageID = kNoID;
    quint64 m_currentAnnoCount = 0;
    quint64 m_aniCfgDataLength = kNoID;
    quint64 m_currentPageDataLen = kNoID;
};
