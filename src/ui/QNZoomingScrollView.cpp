/*
 * Scales a document widget inside a graphics view and ties the factor to a preset pop-up. Changes
 * go through setFactor, which stores the value, scales the view if there is a document, and emits
 * factorChanged. bind connects that signal to the pop-up and the pop-up back to setFactor; the
 * loop ends because an unchanged value emits nothing on either side.
 */
#include "QNZoomingScrollView.h"

#include "ui/QNViewGeometry.h"
#include "util/NSContorlUtility.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>

const QStringList& QNZoomingScrollView::labels() {
    // Entries pair by position with those in factors(): validateFactorPopUpButton reads both with
    // one index, so a preset must be added to both lists at the same place.
    static const QStringList l = {"10%", "25%", "50%", "75%", "100%", "125%", "150%", "200%", "400%", "800%"};
    return l;
}

const QList<float>& QNZoomingScrollView::factors() {
    static const QList<float> f = {0.1f, 0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 4.0f, 8.0f};
    return f;
}

QNZoomingScrollView::QNZoomingScrollView(const QRectF& frame, QWidget* parent) : QGraphicsView(parent) {
    setGeometry(nk::ui::toPixelRect(frame));
    setScene(new QGraphicsScene(this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFactor(0.5);
}

QWidget* QNZoomingScrollView::documentView() const { return m_proxy ? m_proxy->widget() : nullptr; }

void QNZoomingScrollView::setDocumentView(QWidget* view) {
    if (m_proxy) {
        scene()->removeItem(m_proxy);
        // removeItem hands the proxy back to the caller, so it must be deleted here. A proxy
        // destroys its embedded widget with it, so replacing the document ends the old one's life.
        delete m_proxy;
        m_proxy = nullptr;
    }
    if (view) m_proxy = scene()->addWidget(view);
}

void QNZoomingScrollView::setFactor(double f) {
    const bool changed = f != m_factor;
    // Stored before the signal, so slots that read factor() see the new value. Zero or a negative
    // factor is stored and announced too, but leaves the transform as it was.
    m_factor = f;
    if (documentView() && f > 0) setTransform(QTransform::fromScale(f, f));
    if (changed) emit factorChanged(f);
}

QSizeF QNZoomingScrollView::visibleDocumentSize() const {
    if (!documentView() || m_factor <= 0) return QSizeF();
    // A viewport 400 wide shows 800 document units at factor 0.5 and 200 at factor 2.
    return QSizeF(viewport()->width() / m_factor, viewport()->height() / m_factor);
}

void QNZoomingScrollView::validateFactorPopUpButton() {
    // A pop-up set by a client is kept as it is. The pointer is weak, so once the pop-up is
    // destroyed a new one can be made.
    if (m_popUp) return;
    auto* popUp = new QComboBox();
    QFont font = NSContorlUtility::systemFont(11);
    popUp->setFont(font);
    for (int i = 0; i < labels().size(); ++i) {
        const QString label = labels().at(i);
        // The translation table "QNZoomingScrollView" may rename a preset.
        const QString title = QCoreApplication::translate("QNZoomingScrollView", label.toUtf8().constData());
        popUp->addItem(title.isEmpty() ? label : title, double(factors().at(i)));
    }
    popUp->adjustSize();
    // Nothing is connected to the new pop-up yet, so this selection does not reach setFactor.
    popUp->setCurrentIndex(int(labels().indexOf(QStringLiteral("50%"))));
    m_popUp = popUp;
}

void QNZoomingScrollView::bind(const QString& name) {
    if (name != QLatin1String(QNZoomingScrollViewFactor)) return;
    validateFactorPopUpButton();
    // Old connections go first; otherwise a second bind would run each handler twice.
    unbind(name);
    m_binding << connect(m_popUp.data(), &QComboBox::currentIndexChanged, this, [this](int index) {
        // The factor comes from the item's data, not its title, so a client's own pop-up must
        // carry factors as item data. Items without data are ignored.
        const QVariant f = m_popUp->itemData(index);
        if (f.isValid()) setFactor(f.toDouble());
    });
    m_binding << connect(this, &QNZoomingScrollView::factorChanged, m_popUp.data(), [this](double f) {
        const int index = m_popUp->findData(f);
        // Choosing "75%" sets 0.75, whose signal finds index 3 already current, and the exchange
        // stops. A factor with no preset, such as 0.6, leaves the selection alone.
        if (index >= 0) m_popUp->setCurrentIndex(index);
    });
}

void QNZoomingScrollView::unbind(const QString& name) {
    if (name != QLatin1String(QNZoomingScrollViewFactor)) return;
    // The handlers are lambdas, so they can be disconnected singly only through the stored
    // connection handles.
    for (const auto& c : m_binding) disconnect(c);
    m_binding.clear();
}
