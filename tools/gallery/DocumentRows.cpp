/*
 * Builds a single window by hand: each cell gets a fixed rectangle, sample text and, where needed,
 * a forced look, so no pointer or real document is involved. documentRow makes the two plain rows
 * and asks the new cell itself for the image of its type; the media, upload, page and pen cells
 * are made in place. Everything hangs under the root widget, which is shown last and handed back.
 * A QApplication has to exist before the call.
 */
#include "DocumentRows.h"

#include "meeting/documents/QNDocSelectMenuCell.h"
#include "meeting/documents/QNDocSelectPageView.h"
#include "meeting/documents/QNDocumentItemCell.h"
#include "meeting/documents/QNDocumentLodCell.h"
#include "meeting/documents/QNDocumentUploadCell.h"
#include "meeting/documents/QNPenSelectView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNImageDataFactory.h"
#include "ui/QNStateButton.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace {

// The second pen view ends at x = 290 + 251 = 541 and y = 248 + 36 = 284, so content placed beyond
// that needs larger values here.
constexpr double kW = 560, kH = 300;

// A plain window measures its children's frames from its top edge.
QRectF row(double x, double top, double w, double h) { return QRectF(x, top, w, h); }

void caption(QWidget* parent, double x, double top, const QString& text) {
    auto* label = new QNBaseLabel(row(x, top, 520, 18), parent);
    label->setText(text);
    label->setTextColor(QColor(90, 90, 90));
}

QNDocumentItemCell* documentRow(QWidget* parent, double top, const QString& name, qint64 type) {
    auto* cell = new QNDocumentItemCell(row(20, top, 240, 45), parent);
    cell->setDocNameString(name);
    cell->setTypeImageSource(cell->sourceWithType(type));
    return cell;
}

}  // namespace

QWidget* makeDocumentRowsWindow() {
    auto* root = new QWidget();
    root->setWindowTitle(QStringLiteral("documents pane rows"));
    root->resize(int(kW), int(kH));
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor(250, 250, 250));
    root->setPalette(palette);

    // The left column steps by 48: tops 30, 78, 126 and 174 with rows 45 high, which leaves 3
    // between neighbours.
    caption(root, 20, 10, QStringLiteral("文档 / 悬停的文档（删除）/ 插播（循环）/ 上传中"));
    documentRow(root, 30, QStringLiteral("报告.pdf"), 7);
    QNDocumentItemCell* lit = documentRow(root, 78, QStringLiteral("季度总结与下一步计划（定稿）.pptx"), 1);
    lit->setBackgroundColor(QApplication::palette().color(QPalette::Highlight));
    lit->deleteButton()->show();
    auto* media = new QNDocumentLodCell(row(20, 126, 240, 45), root);
    media->setDocNameString(QStringLiteral("产品介绍.mp4"));
    // A null source is tolerated: the media row then simply keeps no image from here.
    if (const QNImageSourcePtr icons = QNDocumentLodCell::sourceWithName(QStringLiteral("i.doc.icon")))
        media->typeImage()->setImageNormal(icons->imageDataWithIndex(8));
    media->lodLoopButton()->setState(1);
    auto* upload = new QNDocumentUploadCell(row(20, 174, 240, 45), root);
    upload->setDocNameString(QStringLiteral("讲义.docx"));
    upload->startImageAnimation();

    caption(root, 300, 10, QStringLiteral("页面列表（一行点亮）"));
    auto* pages = new QNDocSelectPageView(row(300, 30, 180, 105), root);
    pages->resetPageCount(5, 1);
    // Asked for after resetPageCount has set the pages; a null cell just leaves the list without a
    // lit row.
    if (QNDocSelectMenuCell* cell = pages->cellAtRow(3)) cell->setBackgroundColor(QNDocSelectMenuCell::selectedMenuItemColor());

    caption(root, 20, 228, QStringLiteral("画笔选项：线宽与颜色 / 文字大小与颜色"));
    auto* widths = new QNPenSelectView(row(20, 248, 251, 36), root);
    widths->lineItemWithItemID(102)->setState(1);
    widths->colorItemWithItemID(2)->setState(1);
    auto* text = new QNPenSelectView(row(290, 248, 251, 36), root);
    text->setShowState(1);
    text->layoutAllSubviews();
    text->colorItemWithItemID(1)->setState(1);
    root->show();
    return root;
}
