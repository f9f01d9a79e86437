/*
 * Supports the usual sequence of a test: a PostRecorder is built before the action, drainEvents
 * then delivers what the action queued, and after that the recorded posts and the frames are
 * compared.
 */
#pragma once
// Shared pieces of the main meeting window's tests: a recorder of posted
// notifications, a main-loop drain, and rectangles compared with a small
// tolerance (frames are kept in floating point).

#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRectF>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <vector>

struct PostRecorder {
    struct Post {
        QString name;
        QVariantMap object;
    };
    // Each callback holds this and is registered under the address of context, which the
    // destructor uses to remove them before posts is gone.
    explicit PostRecorder(const QStringList& names) {
        for (const QString& name : names)
            nk::NotificationCenter::defaultCenter().addObserver(name, &context, [this](const nk::Notification& n) {
                posts.push_back({n.name, n.object.value_or(QVariantMap())});
            });
    }
    ~PostRecorder() { nk::NotificationCenter::defaultCenter().removeObserver(&context); }
    int count(const QString& name) const {
        int n = 0;
        for (const Post& p : posts) n += p.name == name;
        return n;
    }
    QObject context;
    std::vector<Post> posts;
};

inline void drainEvents() {
    // Handling an event can post another, hence several passes, limited to five so that endlessly
    // reposted work cannot hang a test. processEvents can leave objects waiting after deleteLater,
    // so the second call deletes them.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

inline ::testing::AssertionResult sameRect(const QRectF& actual, const QRectF& expected) {
    const double e = 1e-6;
    if (std::abs(actual.x() - expected.x()) < e && std::abs(actual.y() - expected.y()) < e &&
        std::abs(actual.width() - expected.width()) < e && std::abs(actual.height() - expected.height()) < e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ", " << actual.width() << ", "
                                         << actual.height() << ") instead of (" << expected.x() << ", "
                                         << expected.y() << ", " << expected.width() << ", " << expected.height()
                                         << ")";
}
