#include "QNCoreViewController.h"

#include "platform/Log.h"
#include "ui/QNView.h"

QNCoreViewController::QNCoreViewController(QNView* view) { setView(view); }

QNCoreViewController::~QNCoreViewController() {
    LQSDK_LOG(QStringLiteral("%1 is dealloc").arg(QLatin1String(metaObject()->className())));
}

void QNCoreViewController::setView(QNView* view) {
    m_view = view;
    if (view && !m_loaded) {
        m_loaded = true;
        viewDidLoad();
    }
}

QString QNCoreViewController::viewClassName() const {
    return m_view ? QLatin1String(m_view->metaObject()->className()) : QString();
}
