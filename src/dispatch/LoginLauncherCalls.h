#pragma once
// What the URL-scheme handler asks of the login window's view controller
// (QNLoginViewController, which implements it): start the launch-code join
// with a launch code. The registry answers the controller as
// loginBaseViewController. Main thread.

#include <QString>

class LoginLauncherCalls {
public:
    virtual ~LoginLauncherCalls() = default;
    virtual void loginButtonDidLauncher(const QString& code) = 0;
};
