// The document view's scale modes: the saved zoom choice turned into a
// scale, and the layout of the content and the page view for it.

#include "docview/DocViewNotificationNames.h"
#include "docview/MyAnnoDrawingView.h"
#include "docview/MyDocumentView.h"
#include "docview/MyPageDrawingView.h"
#include "document/DocumentDefaultsKeys.h"
#include "document/DocumentNotificationNames.h"
#include "document/MultiTitleCalls.h"
#include "document/VLDocPage.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "util/QNScaleUtility.h"
#include "util/ValueConversions.h"

#include <cmath>

namespace {

// These three modes depend on the view's size at the moment of layout, unlike modes 1 to 9, which
// are fixed zooms.
constexpr qint64 kFitPage = 10;
constexpr qint64 kFitWidth = 11;
constexpr qint64 kFitHeight = 12;

// The fixed zooms of modes 1 to 9 when the zoom table gives none.
double fallbackScale(qint64 mode) {
    // The mode indexes the array unchecked, so it must be 1 to 9; the caller's range test sees to
    // that. Mode 3 reads scales[2], 0.75, and mode 9 gives 1.0, the same as mode 4.
    static const double scales[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 4.0, 1.0};
    return scales[mode - 1];
}

}  // namespace

qint64 MyDocumentView::savedScaleMode() {
    const qint64 mode = longLongValue(
        nk::UserDefaults::standard().stringForKey(QString::fromLatin1(nk::document::kPageScaleKey)));
    // A stored 0 or 13 both become 10, so the layout is handed a mode it has a branch for.
    return mode < 1 || mode > 12 ? kFitPage : mode;
}

// Both callbacks hold a bare this, so they must be removed before the view goes away.
// uninstallNotification has to pass the same &m_observers key and the same names to find them
// again.
void MyDocumentView::installNotification() {
    nk::NotificationCenter& center = nk::NotificationCenter::defaultCenter();
    center.addObserver(QString::fromLatin1(DocViewNotificationName::changeAnnotionStatus), &m_observers,
                       [this](const nk::Notification&) { changeAnnotionStatusSelectTag(); });
    center.addObserver(QString::fromLatin1(DocumentNotificationName::pageScaleDidChange), &m_observers,
                       [this](const nk::Notification&) { docSelectorCellDidScaleToPageOfDocStep(); });
}

void MyDocumentView::uninstallNotification() {
    nk::NotificationCenter& center = nk::NotificationCenter::defaultCenter();
    center.removeObserver(&m_observers, QString::fromLatin1(DocViewNotificationName::changeAnnotionStatus));
    center.removeObserver(&m_observers, QString::fromLatin1(DocumentNotificationName::pageScaleDidChange));
}

void MyDocumentView::docSelectorCellDidScaleToPageOfDocStep() {
    // Nothing records the mode applied, so every rescale lays out and scrolls again.
    if (savedScaleMode() != m_scaleModeTag) resetContentViewBySavedScaleMode(true);
}

void MyDocumentView::resetContentViewBySavedScaleMode(bool isChangeNew, bool slidePage) {
    resetContentViewByScaleMode(savedScaleMode(), isChangeNew, slidePage);
}

// Without a shown page there is no size to scale, so the mode is not even looked at and just the
// two frames are set. Otherwise the mode becomes a scale and resetContentViewByScaleValue does the
// layout.
void MyDocumentView::resetContentViewByScaleMode(qint64 mode, bool isChangeNew, bool slidePage) {
    const QRectF b = layoutBounds();
    const std::shared_ptr<VLDocPage> shown = m_pageDrawingView ? m_pageDrawingView->docPage() : nullptr;
    if (!shown) {
        // Ten units are left free on each side: bounds of 800 x 600 give a page view of 780 x 580
        // at (10, 10). If either side of the bounds is 21 or less, both frames stay as they were.
        const QRectF inset(10.0, 10.0, b.width() - 20.0, b.height() - 20.0);
        if (inset.width() > 1.0 && inset.height() > 1.0) {
            if (m_pageContentView) m_pageContentView->setFrame(b);
            if (m_pageDrawingView) m_pageDrawingView->setFrame(inset);
        }
        return;
    }
    const double pageWidth = double(shown->pageWidth()), pageHeight = double(shown->pageHeight());
    double scale = 0;
    if (mode >= 1 && mode <= 9) {
        const QVariantMap table = MultiTitleCalls::current().selectPageScaleInfos();
        const QVariantMap entry = table.value(QString::number(mode)).toMap();
        scale = doubleValue(entry.value(QStringLiteral("itemValue")));
        // The negated comparison also catches NaN, which compares false with everything, and
        // isfinite catches infinity, so an unusable table value ends in the fixed zoom.
        if (!(scale > 0) || !std::isfinite(scale)) scale = fallbackScale(mode);
    } else if (mode == kFitPage) {
        scale = double(QNScaleUtility::ScaleOfScaleWidth(pageWidth + kMargin + kFitExtra, pageHeight + kMargin + kFitExtra,
                                                         b.width(), b.height()));
    } else if (mode == kFitWidth) {
        // The padding is added to the page before the division, so it is the padded page, not the
        // bare one, that spans the view's width.
        scale = b.width() / (pageWidth + kMargin + kFitExtra);
    } else if (mode == kFitHeight) {
        scale = b.height() / (pageHeight + kMargin + kFitExtra);
    } else {
        // savedScaleMode cannot produce such a mode, but a direct caller can; the last layout then
        // stays.
        return;
    }
    resetContentViewByScaleValue(scale, isChangeNew, slidePage);
}

void MyDocumentView::resetContentViewByScaleValue(double scale, bool isChangeNew, bool slidePage) {
    const QRectF b = layoutBounds();
    const std::shared_ptr<VLDocPage> shown = m_pageDrawingView ? m_pageDrawingView->docPage() : nullptr;
    if (!shown) return;
    // The page gets whole units, rounded down: 1024 x 768 at scale 0.75 becomes 768 x 576.
    const double w = std::floor(double(shown->pageWidth()) * scale);
    const double h = std::floor(double(shown->pageHeight()) * scale);
    // A page of no size, or one that is not a number at this scale, keeps the last layout.
    if (!(w > 1.0) || !(h > 1.0) || !std::isfinite(w) || !std::isfinite(h)) return;
    // The content is at least as large as the visible bounds, which leaves room to centre a small
    // page, and otherwise exceeds the page by the margin.
    const double contentWidth = std::max(w + kMargin, b.width());
    const double contentHeight = std::max(h + kMargin, b.height());
    const QRectF content(b.x(), b.y(), contentWidth, contentHeight);
    // The page is centred in the content: with a content width of 1000 and a page width of 768, x
    // is 116.
    const QRectF pageRect((contentWidth - w) * 0.5, (contentHeight - h) * 0.5, w, h);
    m_laidOutPageSize = QSizeF(double(shown->pageWidth()), double(shown->pageHeight()));
    if (m_pageContentView) m_pageContentView->setFrame(content);
    // The scale must be stored before the frame changes, because the page view's setFrameSize and
    // layoutAllSubviews read it.
    m_pageDrawingView->setScale(scale);
    m_pageDrawingView->setFrame(pageRect);
    if (MyAnnoDrawingView* overlay = annoDrawingView()) overlay->setScale(scale);
    // This scrolls by half of what the page exceeds the view, and not at all if it fits: a width
    // of 1280 in a view of 1000 gives 140, a width of 768 gives 0.
    if (isChangeNew || slidePage)
        scrollPoint(QPointF(std::max(0.0, w / 2 - b.width() * 0.5), std::max(0.0, h / 2 - b.height() * 0.5)));
}
