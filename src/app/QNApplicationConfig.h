#pragma once
// Settings that must exist before anything reads them, the four message-notice
// switches and the chat input font. Main thread.

#include <QFont>
#include <QVariant>

class QNApplicationConfig {
public:
    static QNApplicationConfig& sharedInstance();

    // Seeds the notice switches ("1" where nothing is stored) and moves a
    // stored old default server address to the current default on port 443.
    void initlizeAllUserDefaultsConfigForKeyValues();

    // A switch is on when its value, read as an integer, is not 0; a missing
    // or unreadable value is off.
    bool isNotifUserSystem() const;
    bool isNotifUserHandup() const;
    bool isNotifChatPublic() const;
    bool isNotifChatPrivate() const;

    // Helvetica (or the font the system maps it to), neither bold nor
    // italic; the size is in pixels (rounded, at least 1), 12 unless the
    // size is above 0.
    static QFont chatInputFontOfSize(double size);

    // Resets the document tools' settings; nothing in the client calls it.
    void cleanAllParlonInfoWhenLogin(const QVariant& unused = QVariant());

    // The address a stored old default is recognised by (a setting).
    static QString oldDefaultServerIP();

private:
    QNApplicationConfig() = default;
};
