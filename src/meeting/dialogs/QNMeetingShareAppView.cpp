/*
 * Offers the screen's windows as a grid of picture tiles and announces the chosen window's number
 * when the user starts sharing. A timer waits until the pane's window is visible, then the list is
 * rebuilt and the spinner stops; Refresh sends control through the same path again. The selected
 * and the last hovered tile are kept in function-level statics shared by every tile in the
 * process, so they are reset when a pane is created and at each rebuild. Thumbnails are filled in
 * by tasks posted to the main queue, which check that pane and tile still exist.
 */
#include "meeting/dialogs/QNMeetingShareAppView.h"

#include "meeting/MeetingNotificationNames.h"
#include "platform/MainDispatcher.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNImageData.h"
#include "ui/QNProgressIndicator.h"
#include "util/NSContorlUtility.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/QNImageAdditions.h"

#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

namespace {

// An empty source means the real window enumeration; see resetCurrentScreenWindowInfos().
QNMeetingShareAppView::WindowListSource& windowListSource() {
    static QNMeetingShareAppView::WindowListSource source;
    return source;
}

// One slot for all tiles is what makes the selection exclusive. QPointer turns null by itself when
// the tile is destroyed.
QPointer<QNShareAppButton>& selectedTile() {
    static QPointer<QNShareAppButton> tile;
    return tile;
}

QPointer<QNShareAppButton>& lastEnteredTile() {
    static QPointer<QNShareAppButton> tile;
    return tile;
}

}  // namespace

// ---- tile ----

QNShareAppButton::QNShareAppButton(const QRectF& frame, QWidget* parent) : QNStateButton(frame, parent) {
    setXRadius(16);
    setYRadius(16);
    setIsDrawFill(true);
    setIsDrawStroke(true);
    // The tile's own image drawing is off because the picture is shown by the child view created
    // below.
    setImagePosition(NSNoImage);
    setDisableFill(QColor(189, 189, 189));
    setDisableStroke(QColor(189, 189, 189));
    setCheckFill(QColor(3, 100, 189, 239));
    setCheckStroke(QColor(3, 100, 189));
    setDownFill(QColor(17, 87, 152, 175));
    setDownStroke(QColor(17, 87, 152));
    setOverFill(QColor(3, 100, 189, 175));
    setOverStroke(QColor(3, 100, 189));
    setRectFill(QColor(222, 222, 222, 239));
    setRectStroke(QColor(153, 153, 153));
    const double w = frame.width(), h = frame.height();
    // These frames hold only until the first setFrame(), when placeSubviews() replaces them with
    // its own insets.
    m_imageLabel = new QNBaseLabel(QRectF(4, 8, w - 8, 24), this);
    m_imageLabel->setNumberOfLines(1);
    m_imageLabel->setLineBreakMode(QNBaseLabel::TruncateTail);
    m_imageLabel->setText(QStringLiteral(""));
    m_imageLabel->setTextColor(QColor(153, 153, 153));
    m_imageLabel->setFont(NSContorlUtility::systemFont(13));
    m_imageLabel->setTextAlignment(2);
    // Label and picture cover most of the tile; with the mouse disabled on both, hover and click
    // are meant for the tile itself.
    m_imageLabel->setIsMouseEnabled(false);
    m_imageLabel->show();
    m_imageView = new QNBaseView(QRectF(4, 36, w - 8, h - 44), this);
    m_imageView->setXRadius(1);
    m_imageView->setYRadius(1);
    m_imageView->setIsImageScale(true);
    m_imageView->setInsetImageX(0);
    m_imageView->setInsetImageY(0);
    m_imageView->setRectStroke(QColor(153, 153, 153));
    m_imageView->setIsDrawStroke(false);
    m_imageView->setIsMouseEnabled(false);
    m_imageView->show();
    setTarget(this, [this](QNBaseButton* b) { sharedApplicationItemSelected(b); });
}

QNShareAppButton::~QNShareAppButton() = default;

QNShareAppButton* QNShareAppButton::getSelectShareAppButtonItem() { return selectedTile().data(); }

// Needed although the slots are QPointers: tiles are removed with deleteLater(), so until the
// event loop runs an old tile would still be returned as the selection.
void QNShareAppButton::cleanLastSelectShareAppButton() {
    selectedTile() = nullptr;
    lastEnteredTile() = nullptr;
}

void QNShareAppButton::sharedApplicationItemSelected(QObject*) {
    QNShareAppButton* previous = selectedTile().data();
    // Only a tile still in state 1, the selected state, is put back to 0; any other state is left
    // alone. Pressing the selected tile again keeps it selected.
    if (previous && previous != this && previous->state() == 1) {
        previous->setState(0);
        previous->update();
    }
    selectedTile() = this;
    setState(1);
    update();
}

void QNShareAppButton::setFrame(const QRectF& frame) {
    QNStateButton::setFrame(frame);
    placeSubviews();
}

void QNShareAppButton::placeSubviews() {
    if (!m_imageLabel) return;
    const QSizeF size = frame().size();
    m_imageLabel->setFrame(QRectF(8, 8, size.width() - 16, 16));
    // The height stops 8 short of the far edge: 28 + (h - 36) = h - 8, so a tile 140 high has its
    // picture from 28 to 132.
    m_imageView->setFrame(QRectF(8, 28, size.width() - 16, size.height() - 36));
}

void QNShareAppButton::mouseEntered(QEvent* e) {
    QNStateButton::mouseEntered(e);
    // Only one tile shows the hover look, also when an exit was missed.
    QNShareAppButton* last = lastEnteredTile().data();
    // The previous tile is handed this enter event as its exit, which makes it drop the hover
    // look.
    if (last && last != this) last->mouseExited(e);
    lastEnteredTile() = this;
}

// ---- pane ----

QNMeetingShareAppView::QNMeetingShareAppView(const QRectF& frame, QWidget* parent) : QNDialogBaseView(frame, parent) {
    initAllVariable();
    // Cleared before the tiles are built, so that a selection made in an earlier pane cannot be
    // submitted from this one. startAnimation() comes after installAllSubviews() because it does
    // nothing without the indicator.
    QNShareAppButton::cleanLastSelectShareAppButton();
    installAllSubviews();
    installShowTestTimer(nullptr);
    startAnimation(nullptr);
}

QNMeetingShareAppView::~QNMeetingShareAppView() {
    uninstallShowTestTimer(nullptr);
    stopAnimation(nullptr);
    // Clearing drops the pointers only; tiles already placed in the list view are deleted with it
    // by Qt.
    m_itemInfos.clear();
    m_itemList.clear();
}

void QNMeetingShareAppView::setWindowListSourceForTests(WindowListSource source) {
    windowListSource() = std::move(source);
}

void QNMeetingShareAppView::initAllVariable() {
    QNDialogBaseView::initAllVariable();
    leftContainer = 0;
}

void QNMeetingShareAppView::installAllSubviews() {
    if (isInit()) return;
    QNMeetingBaseView::installAllSubviews();
    m_refreshButton = MyCommonView::normalButtonWithRect(QRectF(0, 0, 100, 26), QStringLiteral("刷新"));
    m_refreshButton->setParent(toolsContainer());
    m_refreshButton->setTarget(this, [this](QNBaseButton* b) { refreshButtonDidPressed(b); });
    m_refreshButton->show();
    installWorkSubviews();
    layoutAllSubviews();
}

void QNMeetingShareAppView::installWorkSubviews() {
    if (MyStateButton* ok = enterButton()) ok->setTitle(QStringLiteral("开始"));
    if (QNBaseView* tools = toolsContainer()) {
        tools->setIsDrawFill(false);
        tools->setIsDrawLineTop(true);
    }
    QNBaseView* content = containerView();
    m_scrollView = new QScrollArea(content);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The list view's size is set by layoutWorkSubviews(); a resizable content widget would be
    // stretched to the viewport instead.
    m_scrollView->setWidgetResizable(false);
    QPalette palette = m_scrollView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_scrollView->setPalette(palette);
    m_scrollView->setAutoFillBackground(true);
    m_scrollView->viewport()->setAutoFillBackground(true);
    m_scrollView->viewport()->setPalette(palette);
    // Created without a parent because setWidget() below makes the scroll area its owner.
    m_windowListView = new QNBaseView(QRectF(0, 0, content->frame().width(), content->frame().height()));
    m_windowListView->setXRadius(0);
    m_windowListView->setYRadius(0);
    m_scrollView->setWidget(m_windowListView);
    m_scrollView->show();

    m_progressIndicator2 = new QNProgressIndicator(content);
    m_progressIndicator2->setColor(QColor(128, 128, 128));
    m_progressIndicator2->setDisplayedWhenStopped(false);
    // The spinner and the scroll area are siblings, so it is raised to stay visible above the
    // list.
    m_progressIndicator2->raise();

    m_labelNoList = MyCommonView::stringLabelWithRect(QRectF(), QString::fromUtf8(kNoX11Message));
    m_labelNoList->setParent(content);
    m_labelNoList->setTextAlignment(2);
    m_labelNoList->hide();
    layoutAllSubviews();
}

void QNMeetingShareAppView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    if (m_refreshButton && cancelButton()) {
        const QRectF cancel = cancelButton()->frame();
        // Refresh takes Cancel's size and sits 30 to its left: a Cancel 100 wide at x = 300 puts
        // Refresh at 170 to 270.
        m_refreshButton->setFrame(cancel.translated(-(cancel.width() + 30), 0));
        m_refreshButton->reapplyFrame();
    }
    layoutWorkSubviews();
}

void QNMeetingShareAppView::layoutWorkSubviews() {
    QNBaseView* content = containerView();
    if (!content || !m_scrollView) return;
    const double W = content->bounds().width(), H = content->bounds().height();
    m_scrollView->setGeometry(0, 0, int(W), int(H));
    if (m_progressIndicator2) m_progressIndicator2->setGeometry(int((W - 64) / 2), int((H - 64) / 2), 64, 64);
    if (m_labelNoList) m_labelNoList->setFrame(QRectF(0, H / 2 - 13, W, 26));
    // Without tiles only the scroll area, spinner and message are placed; the list view keeps its
    // last size.
    if (m_itemList.isEmpty()) return;
    constexpr int kColumns = 3;
    // Rounds up to whole rows: 7 tiles give (7 + 2) / 3 = 3 rows.
    const qsizetype rows = (m_itemList.size() + 2) / 3;
    // Each row counts a tile and a gap, then the gap after the last row is taken off: three rows
    // make three tiles, two gaps and two margins. A single row keeps its trailing gap.
    double gridHeight = double(rows) * (kTileHeight + kGap) + 2 * kMargin;
    if (rows >= 2) gridHeight -= kGap;
    // Never lower than the visible area, so that tiles measured from the list's top start at the
    // top of the pane even when one row does not fill it.
    const double listHeight = std::max(H, gridHeight);
    // The list view is the scroll area's document: Qt places it; its frame
    // size is ours, and the tiles measure from its top.
    m_windowListView->setFrameSize(QSizeF(W, listHeight));
    // Keeps the scroll position across a layout: a scroll bar value of 120 puts the list's top at
    // -120.
    m_windowListView->move(0, -m_scrollView->verticalScrollBar()->value());
    const double column = (W - 2 * kMargin) / kColumns;
    for (qsizetype i = 0; i < rows; ++i) {
        for (int j = 0; j < kColumns; ++j) {
            QNShareAppButton* tile = itemViewAtIndex(quint64(i * kColumns + j));
            // The last row may be incomplete: with 7 tiles, indexes 7 and 8 return null.
            if (!tile) continue;
            const double x = kMargin + j * column + (column - kTileWidth) / 2;
            // With y up, the first row needs the largest y, so the offset from the top is
            // subtracted from the list's height.
            const double y = listHeight - (kMargin + double(i) * (kTileHeight + kGap) + kTileHeight);
            // New tiles have no parent until their first layout. Adoption here gives them an
            // owner, and show() is needed because Qt hides a widget on reparenting.
            if (tile->parentWidget() != m_windowListView) {
                tile->setParent(m_windowListView);
                tile->show();
            }
            tile->setFrame(QRectF(x, y, kTileWidth, kTileHeight));
            tile->update();
        }
    }
}

QNShareAppButton* QNMeetingShareAppView::itemViewAtIndex(quint64 index) const {
    return index < quint64(m_itemList.size()) ? m_itemList.at(qsizetype(index)) : nullptr;
}

void QNMeetingShareAppView::startAnimation(QObject*) {
    if (m_isProgressAnimation || !m_progressIndicator2) return;
    m_isProgressAnimation = true;
    m_progressIndicator2->show();
    m_progressIndicator2->startAnimation();
}

void QNMeetingShareAppView::stopAnimation(QObject*) {
    if (!m_progressIndicator2) return;
    // Either sign of running is enough to go on, so an indicator started without the flag is
    // stopped as well.
    if (!m_isProgressAnimation && !m_progressIndicator2->isAnimating()) return;
    m_progressIndicator2->stopAnimation();
    m_progressIndicator2->hide();
    m_isProgressAnimation = false;
}

void QNMeetingShareAppView::installShowTestTimer(QObject*) {
    // The pane can be destroyed between the tick and the posted task, so the task tests a guarded
    // pointer instead of using this.
    QPointer<QNMeetingShareAppView> self(this);
    m_showTestTimer.start(kPollMs, [self] {
        // The poll's work runs on the main queue, after the tick.
        nk::MainDispatcher::post([self] {
            if (self) self->testShowTestTimerFunc();
        });
    });
}

void QNMeetingShareAppView::uninstallShowTestTimer(QObject*) { m_showTestTimer.stop(); }

void QNMeetingShareAppView::testShowTestTimerFunc() {
    // Stopping first makes each tick a single attempt; the timer is armed again only if the window
    // is not ready.
    uninstallShowTestTimer(nullptr);
    QWidget* w = window();
    // window() returns the pane itself while it has no enclosing window, so that case counts as
    // not ready, like a hidden window.
    if (w && w != this && w->isVisible()) resetCurrentScreenWindowInfos();
    else installShowTestTimer(nullptr);
}

void QNMeetingShareAppView::cleanCurrentScreenWindowInfos() {
    for (QNShareAppButton* tile : std::as_const(m_itemList)) {
        // Hidden at once because deleteLater() acts only when control returns to the event loop.
        tile->hide();
        tile->deleteLater();
    }
    m_itemList.clear();
    m_itemInfos.clear();
    QNShareAppButton::cleanLastSelectShareAppButton();
}

void QNMeetingShareAppView::resetCurrentScreenWindowInfos() {
    cleanCurrentScreenWindowInfos();
    const WindowListSource& source = windowListSource();
    const WindowList list = source ? source(QNScreenWindowInfos::kSkipSystemLevels)
                                   : QNScreenWindowInfos::arrayWindowInfosWithFlags(QNScreenWindowInfos::kSkipSystemLevels);
    // No list at all and an empty list differ: the message appears only when the source returns no
    // value, while an empty list leaves the pane blank.
    if (m_labelNoList) m_labelNoList->setHidden(list.has_value());
    QWidget* own = window();
    // The dialog's own window number, used below to keep it out of its own list; 0 when the pane
    // has no enclosing window.
    const qint64 ownNumber = own && own != this ? qint64(own->winId()) : 0;
    if (list) {
        for (const std::shared_ptr<QNScreenWindowInfos>& info : *list) {
            if (!info) continue;
            // The image is filled in before the transparency test and released again on every way
            // out of the loop body, so captures do not pile up while the list is walked.
            info->fillInImageForWindowInfos();
            if (info->isFullyTransparent()) {
                info->cleanInImageForWindowInfos();
                continue;
            }
            const qint64 number = info->windowNumber.value_or(0);
            // A missing number counts as 0 and is skipped, which lets enterButtonDidPressed() use
            // 0 for "nothing selected".
            if (number == 0 || number == ownNumber) {
                info->cleanInImageForWindowInfos();
                continue;
            }
            const QString name = info->windowName.value_or(QString());
            // Windows with a missing or empty name are titled by their owner, or stay untitled if
            // that is missing too.
            const QString title = !name.isEmpty() ? name : info->windowOwnerName.value_or(QString());
            QNShareAppButton* tile = buttonWithRect(QRectF(0, 0, kTileWidth, kTileHeight), title, number, info->windowImage);
            tile->imageLabel()->setText(title);
            tile->setWindowNumber(number);
            m_itemList.append(tile);
            m_itemInfos.insert(QString::number(number), tile);
            info->cleanInImageForWindowInfos();
            // Laid out after each addition, since this is also where the new tile receives its
            // parent.
            layoutWorkSubviews();
        }
    }
    stopAnimation(nullptr);
}

QNShareAppButton* QNMeetingShareAppView::buttonWithRect(const QRectF& frame, const QString& title, qint64 tag,
                                                        const QImage& image) {
    // Returned without a parent; the caller must add it to m_itemList and lay out, or nothing owns
    // it.
    auto* tile = new QNShareAppButton(frame);
    tile->setTag(tag);
    tile->imageLabel()->setText(title.isNull() ? QStringLiteral("") : title);
    const QImage picture = QNImageAdditions::imageFromCGImageRef(image);
    QPointer<QNMeetingShareAppView> self(this);
    QPointer<QNShareAppButton> weakTile(tile);
    // The thumbnail follows on a later turn than the tile.
    nk::MainDispatcher::post([self, weakTile, picture] {
        // A refresh or a closed dialog may have deleted the tile or the pane before this turn; the
        // picture is then dropped.
        if (!self || !weakTile) return;
        self->updateAppButtonImage(weakTile, picture);
        weakTile->imageView()->update();
    });
    return tile;
}

void QNMeetingShareAppView::updateAppButtonImage(QNShareAppButton* button, const QImage& image) {
    // A window without a usable image keeps its tile and title, just without a picture, and can
    // still be selected.
    if (!button || image.isNull()) return;
    const QImage thumbnail = QNImageAdditions::thumbnailImageWithNSImage(image, QSizeF(512, 512));
    if (thumbnail.isNull()) return;
    button->imageView()->setImageNormal(QNImageData::imageDataWithImage(thumbnail, true));
}

void QNMeetingShareAppView::enterButtonDidPressed(QObject*) {
    returnCode = -1000;
    QNShareAppButton* selected = QNShareAppButton::getSelectShareAppButtonItem();
    const qint64 number = selected ? selected->windowNumber() : 0;
    // Covers both no selected tile and a tile without a number. The pane stays open so the user
    // can choose and press again.
    if (number == 0) {
        showDismissWarningMessage(QString::fromUtf8(kNoSelectionMessage));
        return;
    }
    const QVariantMap object{{QStringLiteral("windowNumber"), QString::number(number)}};
    // The payload is captured by value, so it does not depend on the pane, which is closed right
    // after.
    QNDispatchThreadHelp::callInMainThread([object] {
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
            QString::fromLatin1(MeetingNotificationName::toolBarShareApplicationDidPressed), object);
    });
    closeWindow();
}

void QNMeetingShareAppView::refreshButtonDidPressed(QObject*) {
    QWidget* w = window();
    // Outside a window the poll could not succeed, so nothing is started. Otherwise the old tiles
    // remain, and can be selected, until the poll rebuilds the list.
    if (!w || w == this) return;
    startAnimation(nullptr);
    installShowTestTimer(nullptr);
}
