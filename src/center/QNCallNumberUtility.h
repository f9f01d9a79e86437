#pragma once
// Whether a typed telephone number is one the conference can call (five
// ICU patterns, tried in order), the number to dial for it, and the anchored
// banners of the dialogs. Main thread only.

#include <QString>
#include <QtGlobal>

class QObject;

class QNCallNumberUtility {
public:
    // The operator's five-digit service prefix (a build setting).
    static QString serviceNumberPrefix();

    // False for a missing or empty text.
    static bool validateCallNumber(const QString& number);
    static bool numberIsKorvel(const QString& number);
    static bool numberIsMobile(const QString& number);
    static bool numberIsTelphone(const QString& number);
    // Also accepts a number with an extension.
    static bool numberIsTelphone2(const QString& number);
    static bool numberIsInterPhone(const QString& number);
    // What is dialled for a typed number: every decimal digit of any script
    // as its ASCII digit, every "-" removed, anything else kept.
    static QString dialableNumber(const QString& number);

    static void showDismissAlertView(const QString& message, QObject* control);
    static void showDismissWarningView(const QString& message, QObject* control);
    // Colours 0xAARRGGBB.
    static void showDismissAlertView(const QString& message, quint32 textColor, quint32 backgroundColor,
                                     QObject* control);
};
