/*
 * Shows one page at a time by loading its bytes from the document cache into the shared page
 * player and its annotations into an overlay stacked above the player's container. Every page draw
 * ends in the private three-argument drawPage, which compares the new ids with the last drawn ones
 * to choose between an ordinary overlay draw and a rebuild. Scale and offsets are kept here and
 * pushed to the overlay before it draws. Clearing is itself a draw, of a placeholder page whose
 * ids are kNoID.
 */
#include "docview/MyPageDrawingView.h"

#include "docview/DocViewImages.h"
#include "docview/MyAnnoDrawingView.h"
#include "docview/QNDocDrawView.h"
#include "document/QNDocCacheData.h"
#include "document/VLDocPage.h"
#include "pageplayer/SwfPlayerManager.h"
#include "platform/Log.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

const QString kEmptyPageData = QStringLiteral("emptyPageData");
const QString kEmptyAniCfg = QStringLiteral("emptyAniCfg");

}  // namespace

MyPageDrawingView::MyPageDrawingView(const QRectF& frame, QWidget* parent) : QNFrameWidget(frame, parent) {
    m_scale = 1.0;
    m_scaleX = m_scaleY = m_scale;
    // The ratio is either 1.0 or 2.0, with nothing between: a screen at 1.5 stays at 1.0 and one
    // at 3.0 gets 2.0.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->devicePixelRatio() >= 2.0)
        m_currentRatio = 2.0;
    // The order matters: the container comes first, the overlay is raised above it, and the blank
    // page is drawn last, as clearLastPageAndAnno does nothing without the container and draws
    // into both children.
    installDocumentOpenGLView();
    m_drawingView = new MyAnnoDrawingView(QRectF(0, 0, frame.width(), frame.height()), this);
    m_drawingView->raise();
    clearLastPageAndAnno();
}

MyPageDrawingView::~MyPageDrawingView() {
    m_docPage.reset();
    m_anno.reset();
}

void MyPageDrawingView::installDocumentOpenGLView() {
    auto* container = new QNDocDrawView(QRectF(0, 0, frame().width(), frame().height()), this);
    // The container stays hidden until drawPage has a page to show in it.
    container->setHidden(true);
    container->setFFrame(bounds());
    // The container passes this callback on to its hosted view, so the id of a finished open is
    // recorded in this object.
    container->setDocOpenFinishCallBack([this](int32_t id) { m_openCompleteId = id; });
    m_docOpenGLView = container;
}

MyPageDrawingView::Page MyPageDrawingView::emptyPage() {
    auto page = std::make_shared<VLDocPage>();
    page->setDocID(kNoID);
    page->setPageID(kNoID);
    page->setPageWidth(1024);
    page->setPageHeight(768);
    const QString dataPath = nk::docview::documentResourcePath(kEmptyPageData);
    const QString configPath = nk::docview::documentResourcePath(kEmptyAniCfg);
    page->setPageDataFilePath(dataPath);
    page->setAniCfgFilePath(configPath);
    // An empty path means the resource was not found, and its length is then recorded as 0.
    page->setPageDataFileLength(dataPath.isEmpty() ? 0 : quint64(QFileInfo(dataPath).size()));
    page->setAniCfgFileLength(configPath.isEmpty() ? 0 : quint64(QFileInfo(configPath).size()));
    return page;
}

void MyPageDrawingView::drawPage(const Page& page, int32_t step) { drawPage(page, step, false); }

// The type of the second argument picks the overload: a bool asks for a rebuild at step 0, while
// an int32_t is an animation step.
void MyPageDrawingView::drawPage(const Page& page, bool reset) { drawPage(page, int32_t(0), reset); }

// A null page counts as ids 0 and 0 and leaves the player and its container untouched; the overlay
// is still told about it.
void MyPageDrawingView::drawPage(const Page& page, int32_t step, bool reset) {
    m_isDrawingSingleAnno = false;
    const quint64 docID = page ? page->docID() : 0;
    const quint64 pageID = page ? page->pageID() : 0;
    // This has to be worked out before the current ids are overwritten just below, or every page
    // would look like the one already shown.
    const bool samePage = docID == m_currentDocID && pageID == m_currentPageID;
    m_currentDocID = docID;
    m_currentPageID = pageID;
    m_currentAnnoCount = page ? quint64(page->annosMap().size()) : 0;
    m_docPage = page;

    if (page) {
        QNDocCacheData* cache = QNDocCacheData::shareDocumentCache();
        // The blank page's ids name nothing in the cache.
        const bool cached = docID != kNoID && pageID != kNoID;
        std::optional<QByteArray> data = cached ? cache->pageDataWithDocID(docID, pageID) : std::nullopt;
        // Missing and empty data are treated alike: the blank page's bytes are opened in their
        // place, still under the id of the requested page.
        const bool blank = !data || data->isEmpty();
        if (blank) data = nk::docview::documentResource(kEmptyPageData);
        const QByteArray pageData = data.value_or(QByteArray());
        const QByteArray config = (cached ? cache->aniConfigWithDocID(docID, pageID) : std::nullopt).value_or(QByteArray());
        if (m_docOpenGLView) {
            m_docOpenGLView->setShowsBlankPage(blank);
            m_docOpenGLView->setHidden(false);
        }
        SwfPlayerManager* player = SwfPlayerManager::shareSwfPlayerManager();
        if (!pageData.isEmpty()) {
            // The recorded lengths change only if the open succeeds; after a failure they keep
            // their earlier values. The player takes a 32-bit id, so kNoID arrives there as -100.
            if (player->OpenFile(reinterpret_cast<const unsigned char*>(pageData.constData()), int32_t(pageData.size()),
                                 reinterpret_cast<const unsigned char*>(config.constData()), int32_t(config.size()),
                                 int32_t(pageID))) {
                m_aniCfgDataLength = quint64(config.size());
                m_currentPageDataLen = quint64(pageData.size());
                page->setAniCfgFileLength(m_aniCfgDataLength);
                page->setPageDataFileLength(m_currentPageDataLen);
                nk::log::write(QStringLiteral("open OK"));
                nk::log::write(QStringLiteral("open page.docID: %1, page.pageID: %2, page.annos: %3")
                                   .arg(docID)
                                   .arg(pageID)
                                   .arg(page->annos().size()));
            }
        } else {
            // With not even the blank page's bytes to open, the player is closed so that the
            // previous page does not stay loaded.
            player->CloseFile();
        }
        // The jump must follow the open, since it acts on whatever the player holds then.
        if (step != 0) player->GotoAnimation(step, false);
    }

    if (m_drawingView) {
        // The overlay gets the current scale and offsets first, because both branches below draw
        // with them.
        m_drawingView->setScale(m_scale);
        m_drawingView->setOffsetX(m_offsetX);
        m_drawingView->setOffsetY(m_offsetY);
        if (samePage && !reset) {
            m_drawingView->drawPage(page, step);
        } else {
            // Another page, or a reset: the rebuild draws every record anew
            // into an emptied cache, so drawing them over the old one first
            // would only be undone.
            m_drawingView->setDocPage(page);
            m_drawingView->removePointerView();
            m_drawingView->resetDrawDocPageAnnotions();
        }
    }
}

// Only the overlay is involved, and the current ids are left alone, so the next drawPage still
// compares with the last page drawn, not with this one.
void MyPageDrawingView::drawAnno(const Anno& anno, const Page& page) {
    m_isDrawingSingleAnno = true;
    m_anno = anno;
    m_docPage = page;
    if (!m_drawingView) return;
    m_drawingView->setScale(m_scale);
    m_drawingView->setOffsetX(m_offsetX);
    m_drawingView->setOffsetY(m_offsetY);
    m_drawingView->drawAnno(anno, page);
}

// The request ends in the player's GotoAnimation with true as its second argument, where drawPage
// passes false.
void MyPageDrawingView::goToAnimationStep(int32_t step) {
    if (m_docOpenGLView) m_docOpenGLView->changeDocAnimation(step);
}

int32_t MyPageDrawingView::getCurrentDocAnnoStepCount() {
    return m_docOpenGLView ? m_docOpenGLView->getCurrentDocAnnoStepCount() : 0;
}

// The current ids start out as kNoID, so the constructor's call, like any repeated clear, counts
// as the same page and takes the ordinary overlay draw instead of the rebuild.
void MyPageDrawingView::clearLastPageAndAnno() {
    if (!m_docOpenGLView) return;
    drawPage(emptyPage(), int32_t(0));
    m_currentDocID = kNoID;
    m_currentPageID = kNoID;
    m_currentAnnoCount = 0;
}

// False only stores the flag; the page shown before the warning is not brought back here.
void MyPageDrawingView::setMemoryWarning(bool warning) {
    m_memoryWarning = warning;
    if (!warning) return;
    if (m_docOpenGLView) m_docOpenGLView->closeFile();
    clearLastPageAndAnno();
}

void MyPageDrawingView::setFrame(const QRectF& frame) {
    const QSizeF before = this->frame().size();
    QNFrameWidget::setFrame(frame);
    // Annotations are rebuilt only when the size really changed, so merely moving the view costs
    // no redraw.
    if (this->frame().size() != before && m_drawingView) m_drawingView->resetDrawDocPageAnnotions();
}

// scaleX and scaleY are refreshed here, not in setScale, so they can lag behind m_scale until the
// size is next set.
void MyPageDrawingView::setFrameSize(const QSizeF& size) {
    QNFrameWidget::setFrameSize(size);
    m_scaleX = m_scale;
    m_scaleY = m_scale;
}

void MyPageDrawingView::layoutAllSubviews() {
    const QRectF b = bounds();
    // An empty size would collapse both children, so they keep their last layout.
    if (b.isNull() || b.isEmpty()) return;
    if (m_drawingView) {
        // The scale goes in ahead of the frame so that anything the overlay does on a resize
        // already uses it.
        m_drawingView->setScale(m_scale);
        m_drawingView->setFrame(b);
    }
    if (m_docOpenGLView) {
        m_docOpenGLView->setFrame(b);
        m_docOpenGLView->changeDocScale(b);
    }
}

void MyPageDrawingView::drawRect(QPainter& painter, const QRectF&) {
    // The whole bounds are filled, whatever part was asked for.
    painter.fillRect(bounds(), QColor(254, 254, 254));
}
