#pragma once
// The warnings (and other banners) the dialogs show, recorded in order
// instead of drawn: install it as the AnchoredBannerCalls.

#include "center/AnchoredBannerCalls.h"

#include <QStringList>

class RecordingBanners : public AnchoredBannerCalls {
public:
    QStringList messages;
    QObject* showDismissAlertMessage(const QString& message, quint32, quint32, QObject*, float) override {
        messages << message;
        return nullptr;
    }
};
