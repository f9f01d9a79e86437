#pragma once
// The application's version: the one the application object was given, or
// else the project's version of this build. Main thread in practice.

#include <QString>

namespace nk {

QString applicationVersion();

}  // namespace nk
