#pragma once
// Receiver of a VLInitHelper fetch. Both operations are optional (empty by
// default) and are called on the main thread, at most once per fetch.

#include "bridge/VLWeakTarget.h"

#include <QString>
#include <QtGlobal>

class VLInitHelper;

class VLInitHelperDelegate : public VLWeakTarget {
public:
    // broacastInitHelper:didReceiveResult: the key=value launch text is ready.
    virtual void didReceiveResult(VLInitHelper* helper, const QString& launchText) {
        Q_UNUSED(helper);
        Q_UNUSED(launchText);
    }
    // broacastInitHelper:didFailwithError: the fetch failed with this code.
    virtual void didFailwithError(VLInitHelper* helper, quint64 code) {
        Q_UNUSED(helper);
        Q_UNUSED(code);
    }
};
