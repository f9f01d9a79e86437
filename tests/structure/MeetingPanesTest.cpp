// The panes of the meeting layer are told what they need of their window:
// no file of src/meeting outside its window folder finds the main meeting
// window for itself, neither through a lookup (the event dispatch's
// meetingView(), its meeting window controller, the registry's meeting key)
// nor by a cast to one of the window folder's classes or the dispatch's
// handles on the window; the window hands each pane its context
// (meeting/shared/QNPaneContext.h). And nothing in src/meeting calls an
// operation by its name as text: no QMetaObject::invokeMethod with a name,
// no SLOT()/SIGNAL(), no selector call of the dispatch helper.

#include "SourceTree.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

using namespace nk::structure;

namespace {

const QString kWindowFolder = QStringLiteral("src/meeting/window/");

// The classes and structs the window folder's headers declare.
QStringList windowClasses() {
    QStringList names;
    static const QRegularExpression declared(QStringLiteral("^\\s*(?:class|struct)\\s+(\\w+)(?:\\s+final)?\\s*[:{]"),
                                             QRegularExpression::MultilineOption);
    for (const QString& path : cppFiles(kWindowFolder)) {
        if (!path.endsWith(QLatin1String(".h"))) continue;
        for (auto it = declared.globalMatch(blankComments(readText(path))); it.hasNext();) names << it.next().captured(1);
    }
    return names;
}

// What stands for the window in a cast: its classes and the event
// dispatch's handles on it.
QStringList windowTypes(const QStringList& classes) {
    return classes + QStringList{QStringLiteral("MeetingWindowControllerCalls"), QStringLiteral("MeetingContentViewCalls"),
                                 QStringLiteral("MeetingViewControllerCalls"), QStringLiteral("MeetingWindowViewCalls")};
}

struct Finding {
    int line;
    QString what;
};

QList<Finding> matches(const QString& code, const QList<QRegularExpression>& patterns) {
    QList<Finding> out;
    for (const QRegularExpression& pattern : patterns)
        for (auto it = pattern.globalMatch(code); it.hasNext();) {
            const auto m = it.next();
            out << Finding{lineAt(code, m.capturedStart()), m.captured(0).simplified()};
        }
    return out;
}

// The places in `text` (C++, comments included) that find the main meeting
// window: a lookup, or a cast to one of `types`.
QList<Finding> windowLookups(const QString& text, const QStringList& types) {
    const QList<QRegularExpression> patterns{
        QRegularExpression(QStringLiteral("\\b(?:meetingView|meetingViewController|mainMeetingWindowController)\\s*\\(")),
        QRegularExpression(QStringLiteral("\\bmeetingWindowController\\b")),
        QRegularExpression(QStringLiteral("\\bregistrykeys::kMeeting\\b")),
        QRegularExpression(QStringLiteral("\\b(?:dynamic_cast|qobject_cast|static_cast|reinterpret_cast)\\s*<\\s*(?:const\\s+)?(?:%1)\\b")
                               .arg(types.join(u'|'))),
    };
    return matches(blankComments(text), patterns);
}

// The places in `text` that call an operation by its name as text.
QList<Finding> callsByName(const QString& text) {
    const QList<QRegularExpression> patterns{
        QRegularExpression(QStringLiteral("\\b(?:SLOT|SIGNAL)\\s*\\(")),
        // invokeMethod(target, "name", ...) or a name held in a byte array.
        QRegularExpression(QStringLiteral("\\binvokeMethod\\s*\\(\\s*[^,;]+,\\s*(?:\"|[\\w.>-]+\\s*\\.\\s*(?:constData|data)\\s*\\(|qPrintable\\b|QByteArray\\b)")),
        QRegularExpression(QStringLiteral("\\b(?:callSelectorInThread|performSelectorOnThread|indexOfMethod|indexOfSlot|indexOfSignal|connectSlotsByName)\\b")),
    };
    return matches(blankComments(text), patterns);
}

}  // namespace

TEST(MeetingPanes, TheCheckFindsEveryWayOfFindingTheWindowAndOfCallingByName) {
    const QStringList types = windowTypes({QStringLiteral("QNMeetingWindowView2"), QStringLiteral("QNMeetingViewController")});
    const struct {
        const char* code;
        int lookups;
        int byName;
    } cases[] = {
        {"auto* v = dynamic_cast<QNMeetingWindowView2*>(QNMeetingDelegate::sharedInstance()->meetingView());", 2, 0},
        {"for (auto* w = this; w; w = w->parentWidget()) view = qobject_cast<const QNMeetingWindowView2*>(w);", 1, 0},
        {"MeetingWindowViewCalls* view = MeetingDispatchCalls::current().meetingView();", 1, 0},
        {"auto* c = dynamic_cast<MeetingWindowControllerCalls*>(d->meetingWindowController.data());", 2, 0},
        {"QWidget* w = d->windowForKey(QString::fromLatin1(nk::registrykeys::kMeeting));", 1, 0},
        {"static_cast < QNMeetingViewController * >(o)", 1, 0},
        {"QMetaObject::invokeMethod(view, \"layoutAllSubviews\", Qt::QueuedConnection);", 0, 1},
        {"QMetaObject::invokeMethod(view, name.constData(), Qt::DirectConnection);", 0, 1},
        {"connect(button, SIGNAL(clicked()), this, SLOT(press()));", 0, 2},
        {"help->callSelectorInThread(\"handle\", target, thread, value);", 0, 1},
        // Told, not found; closures are no names.
        {"const qint64 region = m_paneContext.windowState().regionInViewFullScreen();", 0, 0},
        {"QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);", 0, 0},
        {"connect(button, &QNBaseButton::clicked, this, &QNView::press);", 0, 0},
        {"auto* list = qobject_cast<QNMeetingWindowView2Like*>(w); // meetingView()", 0, 0},
        {"m_leftMeetingViewer = nullptr;", 0, 0},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(windowLookups(code, types).size(), c.lookups) << c.code;
        EXPECT_EQ(callsByName(code).size(), c.byName) << c.code;
    }
}

TEST(MeetingPanes, NoPaneFindsItsWindowAndNothingCallsByName) {
    const QStringList classes = windowClasses();
    ASSERT_TRUE(classes.contains(QStringLiteral("QNMeetingWindowView2"))) << "the window folder's classes were not found";
    const QStringList types = windowTypes(classes);
    const QStringList files = cppFiles(QStringLiteral("src/meeting"));
    ASSERT_GT(files.size(), 100) << "the meeting layer's files were not found";
    for (const QString& path : files) {
        const QString text = readText(path);
        if (!path.startsWith(kWindowFolder))
            for (const Finding& f : windowLookups(text, types))
                ADD_FAILURE() << path.toStdString() << ":" << f.line << " finds the meeting window: " << f.what.toStdString()
                              << " (the window tells its panes what they need, QNPaneContext)";
        for (const Finding& f : callsByName(text))
            ADD_FAILURE() << path.toStdString() << ":" << f.line << " calls by name: " << f.what.toStdString();
    }
}
