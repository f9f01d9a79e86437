/*
 * Creates views by class name from a table of factories and runs viewDidLoad once per controller.
 * The constructors and setView all lead to runViewDidLoad, with m_loaded telling them whether it
 * has already run.
 */
#include "QNCoreViewController.h"

#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "ui/QNBaseView.h"
#include "ui/QNView.h"


QNCoreViewController::QNCoreViewController(QNView* view) {
    setView(view);
    if (!m_loaded) runViewDidLoad();
}

QNCoreViewController::QNCoreViewController(const QString& viewClassName, const QRectF& frame)
    : m_viewClassName(viewClassName) {
    setView(createView(viewClassName, frame));
    if (!m_loaded) runViewDidLoad();
}

QNCoreViewController::~QNCoreViewController() {
    LQSDK_LOG(QStringLiteral("%1 is dealloc").arg(QLatin1String(metaObject()->className())));
}

QHash<QString, QNCoreViewController::ViewFactory>& QNCoreViewController::viewClasses() {
    static QHash<QString, ViewFactory> classes{
        {QStringLiteral("QNView"), [](const QRectF& frame) { return new QNView(frame); }},
        {QStringLiteral("QNBaseView"), [](const QRectF& frame) -> QNView* { return new QNBaseView(frame); }},
    };
    return classes;
}

void QNCoreViewController::registerViewClass(const QString& name, ViewFactory factory) {
    // A name already in the table gets the new factory, the built-in names included.
    viewClasses().insert(name, std::move(factory));
}

QNView* QNCoreViewController::createView(const QString& name, const QRectF& frame) {
    const auto it = viewClasses().constFind(name);
    return it == viewClasses().constEnd() ? nullptr : (*it)(frame);
}

void QNCoreViewController::setView(QNView* view) {
    // A later call only swaps the weak pointer: the previous view is not deleted and viewDidLoad
    // does not run again.
    m_view = view;
    if (view && !m_loaded) runViewDidLoad();
}

void QNCoreViewController::runViewDidLoad() {
    // Set before the call, so a setView made inside viewDidLoad does not start it a second time.
    m_loaded = true;
    nk::MainDispatcher::runAndWait([this]() { viewDidLoad(); });
}
