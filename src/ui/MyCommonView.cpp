#include "MyCommonView.h"

#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNPopUpButton.h"
#include "ui/QNStateButton.h"
#include "ui/QNTableView.h"
#include "ui/QNViewGeometry.h"
#include "util/NSContorlUtility.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QStandardItemModel>

QNImageSourcePtr MyCommonView::sourceWithName(const QString& name, const QString& fileType) {
    if (name.isEmpty()) return nullptr;
    return QNImageSource::sourceWithPath(QString(), name, fileType, 0, name.contains(QLatin1String("@2x")));
}

QNImageSourcePtr MyCommonView::sourceWithName(const QString& name) {
    return sourceWithName(name, QStringLiteral("png"));
}

QNImageDataPtr MyCommonView::imageWithName(const QString& name, const QString& fileType) {
    const QNImageSourcePtr source = sourceWithName(name, fileType);
    return source ? source->imageDataWithIndex(0) : nullptr;
}

QNImageDataPtr MyCommonView::imageWithName(const QString& name) { return imageWithName(name, QStringLiteral("png")); }

namespace {

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }
QColor grey(float v) { return QColor::fromRgbF(v, v, v, 1.0f); }

struct Scheme {
    QColor font, over, down, check;
    QColor rectFill, overFill, downFill, checkFill;
    QColor rectStroke, overStroke, downStroke, checkStroke, disableStroke;
};

const QColor kLight = rgb(238, 238, 238);
const Scheme kBlue{rgb(3, 100, 189), kLight, kLight, kLight,
                   QColor(), rgb(19, 116, 208), rgb(17, 87, 152), rgb(3, 100, 189),
                   rgb(3, 100, 189), rgb(19, 116, 208), rgb(17, 87, 152), rgb(3, 100, 189), rgb(189, 189, 189)};
const Scheme kRed{rgb(195, 42, 50), kLight, kLight, kLight,
                  QColor(), rgb(208, 64, 63), rgb(147, 48, 52), rgb(166, 67, 67),
                  rgb(195, 42, 50), rgb(208, 64, 63), rgb(147, 48, 52), rgb(166, 67, 67), rgb(189, 189, 189)};
const Scheme kFlat{rgb(3, 100, 189), rgb(3, 100, 189), kLight, kLight,
                   QColor(), QColor(), rgb(17, 87, 152), rgb(3, 100, 189),
                   QColor(), rgb(3, 100, 189), rgb(17, 87, 152), rgb(3, 100, 189), QColor()};

// Everything from the fill flag on: the configuration operations reuse it.
void applyScheme(MyStateButton* b, const Scheme& s) {
    b->setIsDrawFill(true);
    b->setIsDrawStroke(true);
    b->setIsDrawStepSpace(false);
    b->setFont(NSContorlUtility::systemFont(13));
    b->setFontColor(s.font);
    b->setOverColor(s.over);
    b->setDownColor(s.down);
    b->setCheckColor(s.check);
    b->setDisableColor(QNBaseButton::disabledControlTextColor());
    b->setRectFill(s.rectFill);
    b->setOverFill(s.overFill);
    b->setDownFill(s.downFill);
    b->setCheckFill(s.checkFill);
    b->setDisableFill(QColor());
    b->setRectStroke(s.rectStroke);
    b->setOverStroke(s.overStroke);
    b->setDownStroke(s.downStroke);
    b->setCheckStroke(s.checkStroke);
    b->setDisableStroke(s.disableStroke);
}

MyStateButton* pill(const QRectF& rect, const QString& title, const Scheme& s) {
    auto* b = new MyStateButton(rect);
    b->setTitle(title);
    b->setXRadius(rect.height() / 2);
    b->setYRadius(rect.height() / 2);
    applyScheme(b, s);
    return b;
}

QNBaseLabel* label(const QRectF& rect, const QString& title, const QFont& font, const QColor& colour) {
    auto* l = new QNBaseLabel(rect);
    l->setNumberOfLines(1);
    l->setFont(font);
    l->setText(title);
    l->setTextColor(colour);
    l->setTextAlignment(0);
    return l;
}

QFont boldSystemFont(double size) {
    QFont f = NSContorlUtility::systemFont(size);
    f.setBold(true);
    return f;
}

QAbstractButton* toggle(QAbstractButton* b, const QRectF& rect, qint64 tag) {
    b->setGeometry(nk::ui::toPixelRect(rect));
    b->setProperty("tag", tag);
    return b;
}

}  // namespace

QColor MyCommonView::hexStringColor(const QString& text) {
    if (text.size() < 6) return QColor();
    float parts[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const uint v = text.mid(i * 2, 2).toUInt(&ok, 16);
        if (!ok) return QColor();
        parts[i] = static_cast<float>(v) / 255.0f;
    }
    return QColor::fromRgbF(parts[0], parts[1], parts[2], 1.0f);
}

QAbstractButton* MyCommonView::checkButtonWithRect(const QRectF& rect, qint64 tag) {
    return toggle(new QCheckBox(), rect, tag);
}

QAbstractButton* MyCommonView::radioButtonWithRect(const QRectF& rect, qint64 tag) {
    return toggle(new QRadioButton(), rect, tag);
}

QNBaseLabel* MyCommonView::titleLabelWithRect(const QRectF& rect, const QString& title) {
    return label(rect, title, NSContorlUtility::systemFont(16), grey(0.2f));
}

QNBaseLabel* MyCommonView::subTitleLabelWithRect(const QRectF& rect, const QString& title) {
    return label(rect, title, boldSystemFont(14), grey(0.6f));
}

QNBaseLabel* MyCommonView::stringLabelWithRect(const QRectF& rect, const QString& title) {
    return label(rect, title, NSContorlUtility::systemFont(13), grey(0.2f));
}

QNBaseTextField* MyCommonView::textFieldWithRect(const QRectF& rect, const QString& placeholder) {
    auto* left = new QWidget();
    auto* right = new QWidget();
    left->resize(10, 1);
    right->resize(10, 1);
    auto* field = new QNBaseTextField(rect);
    field->setXRadius(rect.height() / 2);
    field->setYRadius(rect.height() / 2);
    field->setIsDrawFill(true);
    field->setDrawFocusRingMask(true);
    field->setCanSetFirstResponder(false);
    field->setRectStroke(grey(0.444f));
    field->setIsDrawStroke(true);
    field->setReadOnly(false);
    field->setTextColor(grey(0.2f));
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setText(QString());
    field->setPlaceholder(placeholder.isNull() ? QLatin1String("") : placeholder);
    field->setFont(NSContorlUtility::systemFont(13));
    field->setLeftView(left);
    field->setRightView(right);
    return field;
}

QNBaseTextField* MyCommonView::selectLabelWithRect(const QRectF& rect, const QString&) {
    auto* field = new QNBaseTextField(rect);
    field->setIsDrawFill(false);
    field->setDrawFocusRingMask(false);
    field->setRectStroke(QColor::fromRgbF(0.666f, 0.666f, 0.666f, 1.0f));
    field->setIsDrawStroke(false);
    field->setReadOnly(true);
    field->setTextColor(grey(0.2f));
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setFont(NSContorlUtility::systemFont(13));
    return field;
}

QNPopUpButton* MyCommonView::popupButtonWithRect(const QRectF& rect) {
    auto* popup = new QNPopUpButton(rect);
    popup->cell().bordered = false;
    popup->setPreferredEdge(1);
    popup->cell().textAlignment = 0;
    return popup;
}

QNStateButton* MyCommonView::imageButtonWithRect(const QRectF& rect, const QString& title) {
    auto* b = new QNStateButton(rect);
    b->setTitle(title);
    b->setImagePosition(QNBaseButton::NSImageOnly);
    return b;
}

MyStateButton* MyCommonView::hoverButtonWithRect(const QRectF& rect, const QString& title) {
    return pill(rect, title, kFlat);
}

MyStateButton* MyCommonView::normalButtonWithRect(const QRectF& rect, const QString& title) {
    return pill(rect, title, kBlue);
}

MyStateButton* MyCommonView::defualtButtonWithRect(const QRectF& rect, const QString& title) {
    return pill(rect, title, kBlue);
}

MyStateButton* MyCommonView::callPhoneButtonWithRect(const QRectF& rect, const QString& title) {
    return pill(rect, title, kBlue);
}

MyStateButton* MyCommonView::cancelPhoneButtonWithRect(const QRectF& rect, const QString& title) {
    return pill(rect, title, kRed);
}

void MyCommonView::configCallPhoneButtonStyle(MyStateButton* button) {
    if (button) applyScheme(button, kBlue);
}

void MyCommonView::configCancelPhoneButtonStyle(MyStateButton* button) {
    if (button) applyScheme(button, kRed);
}

QNTableView* MyCommonView::scrollTableViewWithRect(const QRectF& rect, const QString& title) {
    auto* table = new QNTableView();
    table->setGeometry(nk::ui::toPixelRect(rect));
    table->setFrameShape(QFrame::NoFrame);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setShowGrid(false);
    table->setStyleSheet(QStringLiteral("QTableView { background: transparent; gridline-color: rgb(196, 194, 200); }"));
    table->viewport()->setAutoFillBackground(false);
    auto* model = new QStandardItemModel(0, 1, table);
    model->setHorizontalHeaderItem(0, new QStandardItem(title));
    model->horizontalHeaderItem(0)->setData(QStringLiteral("MainCell"), Qt::UserRole);
    model->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignCenter);
    table->setModel(model);
    table->setColumnWidth(0, int(rect.width()));
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return table;
}
